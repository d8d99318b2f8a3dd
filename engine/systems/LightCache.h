#pragma once
#include <cstdint>
#include <vector>

// The light of a frame that is lit as the one before it, kept from one frame to the next. Lit
// world sprites add up, at every fragment, the light of every lamp that reaches it past the walls;
// when neither the lights, the walls nor the view have changed since the last frame, that light is
// the same at every pixel as it was then. The cache keeps it in a picture of the window, one 32-bit
// texel a pixel (base lighting left out, packed as the shader packs the light it works out, so
// that either way it is the same to the last bit). It is drawn once the frame's lighting has
// stayed the same for a few frames in a row, and the lit draws then read their pixel's light from
// it. Lighting that keeps changing never draws it, and a cache left unread for a while is given
// back.
//
// What a frame's light depends on is given as its key: every number that can change it.
class LightCache
{
public:
    enum class Use
    {
        // The lit draws work out their own light.
        None,
        // The cache is to be drawn this frame (see Drawn), then read.
        Draw,
        // The cache holds this frame's light: it is read.
        Read
    };

    // Once a frame, with the frame's key.
    Use Consider(const std::vector<float>& key);
    // The cache has been drawn for the key Consider last saw.
    void Drawn();
    // Once a frame, after its draws: whether they read the cache. One left unread for a while is
    // given back.
    void EndFrame(bool read);

    // With the GL context current: the picture and its framebuffer of at least this size, made
    // or made again as needed. False (and never again true) where the picture cannot be drawn into.
    bool Target(int width, int height);
    std::uint32_t Texture() const { return texture; }
    std::uint32_t Framebuffer() const { return framebuffer; }
    void Release();

    // Frames lit alike, in a row, before the cache is drawn: a moment's stillness in a busy scene
    // is not worth a pass over the whole view.
    static constexpr int StillFramesBeforeDrawing = 8;
    // Frames left unread before the picture is given back.
    static constexpr int IdleFramesBeforeRelease = 120;

private:
    std::vector<float> previousKey;
    std::vector<float> drawnKey;
    int stillFrames = 0;
    bool drawn = false;
    bool unusable = false;
    int idleFrames = 0;
    std::uint32_t texture = 0;
    std::uint32_t framebuffer = 0;
    int width = 0;
    int height = 0;
};
