/*
 * Tests DecodeAudioFile, which turns a sound file into interleaved stereo floats at 48000 Hz, or
 * returns false with an error naming the file. Each test writes its input through the fixture's
 * SoundFiles::Folder and decodes it, mostly through Decode. The cases cover exact copies, channel
 * doubling and resampling, how a loop's last frame differs from a one-shot's, lossy Ogg, and
 * refusals of damaged, cut-short and hostile files. For damaged files, AudioSystem::CreateSound is
 * checked to refuse them too.
 */
#include "engine/platform/audio/AudioDecoding.h"
#include "engine/platform/audio/AudioSystem.h"
#include "support/SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
struct DecoderTest : testing::Test
{
    SoundFiles::Folder folder;

    // A failed decode is a non-fatal failure that carries the decoder's message, and whatever the
    // vector holds is still returned, so the caller's size or content check also runs.
    std::vector<float> Decode(const std::string& path, bool loop = false)
    {
        std::vector<float> stereo;
        std::string error;
        EXPECT_TRUE(DecodeAudioFile(path, loop, stereo, error)) << error;
        return stereo;
    }
};

// Frames are interleaved, and every channel of a frame holds the same value at t = i / rate
// seconds; 4800 frames at 48000 Hz last 0.1 s, which is 44 cycles of 440 Hz.
std::vector<float> Sine(std::size_t frames, int channels, int rate, double hertz, float amplitude)
{
    std::vector<float> samples;
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        for (int c = 0; c < channels; ++c)
            samples.push_back(amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hertz * t)));
    }
    return samples;
}
}

TEST_F(DecoderTest, StereoWavAtOutputRateIsReadExactly)
{
    const std::vector<float> written = {0.5f, -0.5f, 0.25f, -0.25f, 0.125f, 1.0f};
    const std::string path = folder.Write("a.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, written);
    // Float samples, already stereo at 48000 Hz, need no conversion, so the three frames must come
    // back bit for bit.
    EXPECT_EQ(Decode(path), written);
}

TEST_F(DecoderTest, MonoIsDoubledAndHalfRateIsInterpolated)
{
    // 24 kHz mono 16-bit: every source frame becomes two output frames, the second halfway to
    // the next source frame.
    const std::string path = folder.Write("m.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 24000, {0.5f, 0.25f, -0.5f});
    // Source frames are 0.5, 0.25 and -0.5, and each output value is written to both channels; the
    // midpoints are (0.5+0.25)/2 = 0.375 and (0.25-0.5)/2 = -0.125, and the last source frame has
    // no successor.
    EXPECT_EQ(Decode(path, false),
              (std::vector<float>{0.5f, 0.5f, 0.375f, 0.375f, 0.25f, 0.25f, -0.125f, -0.125f, -0.5f, -0.5f,
                                  -0.5f, -0.5f}))
        << "a one-shot holds its last frame";
    // The loop's final midpoint is taken towards the first frame: (-0.5+0.5)/2 = 0.0.
    EXPECT_EQ(Decode(path, true),
              (std::vector<float>{0.5f, 0.5f, 0.375f, 0.375f, 0.25f, 0.25f, -0.125f, -0.125f, -0.5f, -0.5f, 0.0f,
                                  0.0f}))
        << "a loop leans its last frame towards its first";
}

TEST_F(DecoderTest, OtherRatesAndChannelCountsReachTheOutputFormat)
{
    struct Case
    {
        int rate;
        int channels;
        std::size_t frames;
        std::size_t expectedFrames;
    };
    // Expected frames are frames × 48000 / rate: 2205 × 48000 / 22050 = 4800, 960 × 48000 / 96000
    // = 480, and a single 8000 Hz frame becomes 6.
    for (const Case& c : {Case{44100, 2, 44100, 48000}, Case{22050, 1, 2205, 4800}, Case{96000, 4, 960, 480},
                          Case{8000, 1, 1, 6}})
    {
        SCOPED_TRACE(c.rate);
        // A constant input shows that any interpolation or channel folding that averages its
        // inputs leaves the value unchanged, so every output must equal 0.25 exactly.
        std::vector<float> samples(c.frames * static_cast<std::size_t>(c.channels), 0.25f);
        const std::string rate = std::to_string(c.rate);
        const std::string path = folder.Write("r" + rate + ".wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                                              c.channels, c.rate, samples);
        const std::vector<float> stereo = Decode(path);
        ASSERT_EQ(stereo.size(), c.expectedFrames * 2);
        for (float value : stereo)
            ASSERT_EQ(value, 0.25f) << "a constant stays constant through resampling";
    }
}

TEST_F(DecoderTest, OggVorbisDecodesToTheSameTone)
{
    const std::vector<float> tone = Sine(4800, 2, 48000, 440.0, 0.5f);
    const std::string path = folder.Write("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 48000, tone);
    const std::vector<float> stereo = Decode(path, true);
    ASSERT_EQ(stereo.size(), tone.size());
    // Lossy, but close to the written tone in the middle of the file.
    double error = 0.0;
    // Interleaved values 1000 to 7999 of 9600 are compared, leaving the file's first and last
    // stretches out.
    for (std::size_t i = 1000; i < 8000; ++i)
        error = std::max(error, static_cast<double>(std::fabs(stereo[i] - tone[i])));
    EXPECT_LT(error, 0.05);
}

TEST_F(DecoderTest, DamagedOrMissingFilesFailClearly)
{
    struct Case
    {
        const char* name;
        std::string path;
    };
    // Three of the files have a plausible start (a RIFF/WAVE tag, an OggS tag) and then fail; one
    // is empty, one path does not exist, and one is the folder itself.
    const std::vector<Case> cases = {
        {"garbage", folder.WriteBytes("garbage.wav", "RIFF\x10\x00\x00\x00WAVEjunkjunkjunk")},
        {"empty", folder.WriteBytes("empty.ogg", "")},
        {"text", folder.WriteBytes("text.ogg", "OggS but not really an ogg stream")},
        {"missing", folder.PathOf("missing.wav")},
        {"folder", folder.PathOf("")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The vector is prefilled so that a failed decode that touches it would show.
        std::vector<float> stereo = {1.0f};
        std::string error;
        EXPECT_FALSE(DecodeAudioFile(c.path, false, stereo, error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_EQ(stereo, std::vector<float>{1.0f}) << "nothing is written on failure";

        auto audio = AudioSystem::Create(1, AudioOutputMode::Manual);
        std::string reason;
        EXPECT_EQ(audio->CreateSound(c.path, false, reason), nullptr);
        EXPECT_FALSE(reason.empty());
    }
}

// A file cut short (a copy that stopped midway) would play as a shorter sound without a word.
TEST_F(DecoderTest, AFileCutShortIsRefusedNamingItOnce)
{
    const std::string wav =
        folder.Write("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, std::vector<float>(2000 * 2, 0.5f));
    const std::string ogg = folder.Write("long.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 48000,
                                         Sine(48000, 2, 48000, 440.0, 0.5f));
    // Whole, both decode.
    EXPECT_EQ(Decode(wav).size(), 4000u);
    EXPECT_FALSE(Decode(ogg).empty());
    const auto size = [](const std::string& path) { return std::filesystem::file_size(path); };
    const std::uintmax_t oggSize = size(ogg);

    struct Case
    {
        const char* name;
        std::string path;
        std::uintmax_t keep;
        const char* reason;
    };
    // The WAV header is 44 bytes and each 16-bit stereo frame is 4 bytes, so 100 frames keep 444
    // bytes of the 44 + 2000 × 4 = 8044 the header promises.
    const Case cases[] = {
        {"a WAV after 100 of its 2000 frames", wav, 44 + 100 * 4, "it holds 444 bytes of the 8044 its header promises"},
        // Each cut is shorter than the one before (the same file is cut again).
        {"an Ogg without its last page", ogg, oggSize - 1, "is cut short"},
        {"an Ogg halfway", ogg, oggSize / 2, "is cut short"},
        {"an Ogg within its first pages", ogg, 200, "its last page ends past the end of the file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::resize_file(c.path, c.keep);
        std::vector<float> stereo;
        std::string error;
        EXPECT_FALSE(DecodeAudioFile(c.path, false, stereo, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The first and last occurrences of the path coincide, so it appears no more than once.
        EXPECT_EQ(error.find(c.path), error.rfind(c.path)) << "named once: " << error;
    }
}

namespace
{
// Writes the low byte first; 48000 (0xBB80) becomes 0x80, 0xBB, 0x00, 0x00.
std::string LittleEndian(std::uint32_t value, int bytes)
{
    std::string text;
    for (int i = 0; i < bytes; ++i)
        text.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return text;
}

// A 16-bit stereo 48 kHz WAV header whose data chunk claims `dataBytes`, followed by `data`.
std::string WavClaiming(std::uint32_t dataBytes, const std::string& data)
{
    // The RIFF size counts the data actually present, while the data chunk states dataBytes; the
    // fmt chunk is PCM (1), 2 channels, 48000 Hz, 192000 bytes a second (48000 × 4) and 4-byte
    // frames of 16 bits.
    return "RIFF" + LittleEndian(36 + static_cast<std::uint32_t>(data.size()), 4) + "WAVEfmt " + LittleEndian(16, 4) +
           LittleEndian(1, 2) + LittleEndian(2, 2) + LittleEndian(48000, 4) + LittleEndian(192000, 4) +
           LittleEndian(4, 2) + LittleEndian(16, 2) + "data" + LittleEndian(dataBytes, 4) + data;
}
}

TEST_F(DecoderTest, HostileFilesFailWithTheirReasonInsteadOfGrowingWithoutBound)
{
    struct Case
    {
        const char* name;
        std::string path;
        const char* reason;
    };
    const std::vector<Case> cases = {
        // Resampled to the output rate, one frame a second would become hours of audio.
        {"1 Hz", folder.Write("slow.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 1, std::vector<float>(60, 0.5f)),
         "sample rate 1 Hz is below 8000 Hz"},
        {"7999 Hz", folder.Write("low.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 7999, std::vector<float>(60, 0.5f)),
         "below 8000 Hz"},
        {"billions of frames claimed, none there", folder.WriteBytes("claims.wav", WavClaiming(0xFFFFFFF0u, "")),
         "holds no sound frames"},
        {"no frames", folder.Write("none.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, {}), "holds no sound frames"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<float> stereo;
        std::string error;
        EXPECT_FALSE(DecodeAudioFile(c.path, false, stereo, error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The lowest accepted rate still decodes, and a few frames after a header claiming billions
    // are all there is.
    EXPECT_EQ(Decode(folder.Write("floor.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, std::vector<float>(80, 0.5f)))
                  .size(),
              480u * 2);
    // 40 bytes are 10 frames of 4 bytes, and at the output rate they give 20 floats, whatever the
    // header claims.
    EXPECT_EQ(Decode(folder.WriteBytes("few.wav", WavClaiming(0xFFFFFFF0u, std::string(4 * 10, '\x01')))).size(), 20u);
}
