#include "engine/core/Coordinator.h"
#include "engine/platform/WindowState.h"
#include "engine/renderer/TextureReadback.h"
#include "engine/renderer/sRendererSystem.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstring>

// The kept picture of the frame's leading draws (see GroundPicture): which runs lead the frame,
// what they depend on, and the copies of the picture to and from the framebuffer.

namespace
{
// A run that may lead the frame into the picture: a sprite draw of the world's picture (not over
// it) that works out no light of its own, since its light set's lights are not looked at here.
bool LeadingRun(const DrawRun& run)
{
    return run.kind == DrawRun::Sprites && !run.overWorld && (!run.state.Lit() || run.state.cachedLight);
}

// Where more stale boxes than this are to be drawn again, the leading runs are drawn whole.
constexpr std::size_t MostBoxesDrawnAgain = 16;

// Whether the framebuffer's colour is 8 bits a channel of unsigned normalised values, not
// multisampled, and copied as stored (an sRGB one while no sRGB conversion is on, as the renderer
// draws): copied into an RGBA8 picture and back, every bit comes back.
bool KeepableColour(std::uint32_t framebuffer)
{
    const GLenum attachment = framebuffer == 0 ? GL_BACK_LEFT : GL_COLOR_ATTACHMENT0;
    auto parameter = [&](GLenum name) {
        GLint value = 0;
        glGetNamedFramebufferAttachmentParameteriv(framebuffer, attachment, name, &value);
        return value;
    };
    GLint samples = 0;
    glGetNamedFramebufferParameteriv(framebuffer, GL_SAMPLES, &samples);
    const GLint alpha = parameter(GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
    return samples == 0 && parameter(GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
           parameter(GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 && parameter(GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8 &&
           (alpha == 0 || alpha == 8) && parameter(GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE) == GL_UNSIGNED_NORMALIZED &&
           (parameter(GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING) == GL_LINEAR || glIsEnabled(GL_FRAMEBUFFER_SRGB) == GL_FALSE);
}

// The runs from `first` to `end` copied with their vertices one after another.
void StoreRuns(const std::vector<DrawRun>& runs, std::size_t end, const std::vector<float>& vertices,
               std::vector<DrawRun>& into, std::vector<float>& intoVertices)
{
    into.clear();
    intoVertices.clear();
    for (std::size_t i = 0; i < end && i < runs.size(); ++i)
    {
        DrawRun run = runs[i];
        const auto from = vertices.begin() + static_cast<std::ptrdiff_t>(4 * run.first);
        run.first = static_cast<int>(intoVertices.size() / 4);
        if (run.count > 0)
            intoVertices.insert(intoVertices.end(), from, from + static_cast<std::ptrdiff_t>(4 * run.count));
        into.push_back(run);
    }
}
}

bool sRendererSystem::SameGroundRun(const DrawRun& run, const DrawRun& other, const std::vector<float>& otherVertices,
                                    int otherFirst) const
{
    if (run.kind != other.kind || run.count != other.count || run.scissored != other.scissored ||
        run.overWorld != other.overWorld || !(run.state == other.state))
        return false;
    if (run.scissored && !std::equal(std::begin(run.scissor), std::end(run.scissor), std::begin(other.scissor)))
        return false;
    if (run.count <= 0)
        return true;
    const std::size_t floats = static_cast<std::size_t>(4 * run.count);
    // To the bit: the same vertices are rasterised alike.
    return std::memcmp(&frameVertices[static_cast<std::size_t>(4 * run.first)],
                       &otherVertices[static_cast<std::size_t>(4 * otherFirst)], floats * sizeof(float)) == 0;
}

void sRendererSystem::BuildGroundKey(const Coordinator& coordinator, bool cleared)
{
    // Everything besides the runs themselves that sets the pixels they leave: the framebuffer and
    // its size, the viewport and the rasteriser's grid, the clear, the camera (with its shake),
    // the lattice and where the light cache is read.
    groundKey.clear();
    int width = 0;
    int height = 0;
    if (frameFramebuffer == 0 && WindowState::window != nullptr)
        glfwGetFramebufferSize(WindowState::window, &width, &height);
    else
        FramebufferColourSize(static_cast<std::uint32_t>(frameFramebuffer), width, height);
    groundKey.insert(groundKey.end(), {static_cast<float>(frameFramebuffer), static_cast<float>(width),
                                       static_cast<float>(height), worldTargetOn ? 1.0f : 0.0f,
                                       static_cast<float>(tileGridY), cleared ? 1.0f : 0.0f});
    for (int value : viewport)
        groundKey.push_back(static_cast<float>(value));
    if (cleared)
    {
        float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
        groundKey.insert(groundKey.end(), std::begin(colour), std::end(colour));
    }
    groundKey.insert(groundKey.end(), std::begin(coordinator.WorldViewProjection.m), std::end(coordinator.WorldViewProjection.m));
    groundKey.insert(groundKey.end(), std::begin(coordinator.ScreenViewProjection.m), std::end(coordinator.ScreenViewProjection.m));
    groundKey.insert(groundKey.end(), std::begin(latticeToWorld), std::end(latticeToWorld));
    groundKey.insert(groundKey.end(), {static_cast<float>(pixelToLattice[0]), static_cast<float>(pixelToLattice[1]),
                                       lightCacheRead ? 1.0f : 0.0f});
    if (lightCacheRead)
        groundKey.insert(groundKey.end(), {static_cast<float>(pixelToLattice[0] - lightCache.BaseX()),
                                           static_cast<float>(pixelToLattice[1] - lightCache.BaseY()),
                                           static_cast<float>(lightCache.Width()), static_cast<float>(lightCache.Height())});
}

void sRendererSystem::NoteGroundRuns()
{
    builtGroundRuns.clear();
    if (!keepGround || drawPlainly)
        return;
    for (const DrawRun& run : runs)
    {
        if (!LeadingRun(run))
            break;
        builtGroundRuns.push_back(run);
    }
}

long long sRendererSystem::GroundArea(const Coordinator& coordinator, std::size_t count) const
{
    long long area = 0;
    for (std::size_t i = 0; i < count && i < builtGroundRuns.size(); ++i)
    {
        const DrawRun& run = builtGroundRuns[i];
        float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (run.scissored)
        {
            box[0] = static_cast<float>(run.scissor[0]);
            box[1] = static_cast<float>(run.scissor[1]);
            box[2] = static_cast<float>(run.scissor[0] + run.scissor[2]);
            box[3] = static_cast<float>(run.scissor[1] + run.scissor[3]);
        }
        else
        {
            const PixelBox drawn = PixelBoxOf(run.first, run.count,
                                              run.state.bindToCamera != 0 ? coordinator.ScreenViewProjection
                                                                          : coordinator.WorldViewProjection);
            box[0] = drawn.minX;
            box[1] = drawn.minY;
            box[2] = drawn.maxX;
            box[3] = drawn.maxY;
        }
        const float width = std::min(box[2], static_cast<float>(viewport[0] + viewport[2])) -
                            std::max(box[0], static_cast<float>(viewport[0]));
        const float height = std::min(box[3], static_cast<float>(viewport[1] + viewport[3])) -
                             std::max(box[1], static_cast<float>(viewport[1]));
        if (width > 0.0f && height > 0.0f)
            area += static_cast<long long>(width) * static_cast<long long>(height);
    }
    return area;
}

void sRendererSystem::PlanGround(const Coordinator& coordinator, bool cleared)
{
    groundPutBack = false;
    groundKeep = false;
    groundRunsEnd = 0;
    groundBackBoxes.clear();
    groundKeepBoxes.clear();
    const std::size_t leading = depthTested ? 0 : builtGroundRuns.size();
    if (leading == 0)
    {
        groundHeld = false;
        groundStillFrames = 0;
        lastGroundKey.clear();
        lastGroundRuns.clear();
        groundPicture.EndFrame(false);
        return;
    }
    BuildGroundKey(coordinator, cleared);
    // How many of the leading runs draw what the last frame's did, and for how many frames in a
    // row the frame has begun so (the runs that stayed the same all along).
    std::size_t same = 0;
    if (groundKey == lastGroundKey)
        while (same < leading && same < lastGroundRuns.size() &&
               SameGroundRun(builtGroundRuns[same], lastGroundRuns[same], lastGroundVertices, lastGroundRuns[same].first))
            ++same;
    if (same > 0)
    {
        groundStillRuns = groundStillFrames == 0 ? same : std::min(groundStillRuns, same);
        ++groundStillFrames;
    }
    else
        groundStillFrames = 0;
    lastGroundKey = groundKey;
    StoreRuns(builtGroundRuns, leading, frameVertices, lastGroundRuns, lastGroundVertices);

    // The picture holds this frame's leading runs where no tile of the light cache under them has
    // been drawn again since it was kept.
    // (A sprite drawn tile by tile is in it whole or not at all: the runs that follow the kept ones
    // draw other vertices.)
    auto splitsSprite = [&](std::size_t count) {
        return count > 0 && count < leading && builtGroundRuns[count].first == builtGroundRuns[count - 1].first;
    };
    bool held = groundHeld && groundKey == keptGroundKey && leading >= keptGroundRuns.size() &&
                !splitsSprite(keptGroundRuns.size());
    bool readsCache = false;
    for (std::size_t i = 0; held && i < keptGroundRuns.size(); ++i)
    {
        held = SameGroundRun(builtGroundRuns[i], keptGroundRuns[i], keptGroundVertices, keptGroundRuns[i].first);
        readsCache = readsCache || builtGroundRuns[i].state.cachedLight;
    }
    if (held && readsCache)
    {
        constexpr int Tile = LightCache::Tile;
        for (const CacheTile& tile : cacheTiles)
            groundPicture.Stale((static_cast<std::int64_t>(tile.slot[0]) * Tile + tile.texelToLattice[0]) / Tile,
                                (static_cast<std::int64_t>(tile.slot[1]) * Tile + tile.texelToLattice[1]) / Tile);
        groundPicture.Boxes(false, groundKeepBoxes);
        held = groundKeepBoxes.size() <= MostBoxesDrawnAgain;
    }
    groundHeld = held;
    std::size_t kept = keptGroundRuns.size();
    if (!held)
    {
        // Kept once the leading runs have stayed the same a few frames (after those that did), and
        // only where they paint at least as many pixels as the picture copies back.
        groundKeepBoxes.clear();
        while (splitsSprite(groundStillRuns))
            --groundStillRuns;
        if (groundStillFrames < GroundPicture::StillFramesBeforeKeeping || groundStillRuns == 0 ||
            GroundArea(coordinator, groundStillRuns) < static_cast<long long>(viewport[2]) * viewport[3] ||
            !KeepableColour(static_cast<std::uint32_t>(frameFramebuffer)) || !groundPicture.Target(viewport[2], viewport[3]))
        {
            groundPicture.EndFrame(false);
            return;
        }
        StoreRuns(builtGroundRuns, groundStillRuns, frameVertices, keptGroundRuns, keptGroundVertices);
        keptGroundKey = groundKey;
        groundPicture.LayOut(viewport, pixelToLattice[0], pixelToLattice[1]);
        groundKeepBoxes.push_back({viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]});
        kept = keptGroundRuns.size();
        groundHeld = true;
    }
    else
    {
        groundPicture.Boxes(true, groundBackBoxes);
        groundPutBack = true;
    }
    // The kept runs as built, drawn whole where the picture is kept anew (everywhere, or its stale
    // boxes: each run within its own scissor), stand for the frame's runs made of them (those of
    // their vertices, after the clear, leaving out and cutting); then come the frame's others.
    int vertexEnd = 0;
    for (std::size_t i = 0; i < kept; ++i)
        vertexEnd = std::max(vertexEnd, builtGroundRuns[i].first + builtGroundRuns[i].count);
    groundRuns.clear();
    for (std::size_t i = 0; i < kept; ++i)
    {
        const DrawRun& run = builtGroundRuns[i];
        const GroundPicture::Box drawn =
            run.scissored ? GroundPicture::Box{run.scissor[0], run.scissor[1], run.scissor[0] + run.scissor[2],
                                               run.scissor[1] + run.scissor[3]}
                          : GroundPicture::Box{viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]};
        for (const GroundPicture::Box& box : groundKeepBoxes)
        {
            const GroundPicture::Box part{std::max(drawn[0], box[0]), std::max(drawn[1], box[1]), std::min(drawn[2], box[2]),
                                          std::min(drawn[3], box[3])};
            if (part[0] >= part[2] || part[1] >= part[3])
                continue;
            DrawRun piece = run;
            // A run drawn everywhere needs no scissor.
            piece.scissored = run.scissored || groundPutBack;
            piece.scissor[0] = part[0];
            piece.scissor[1] = part[1];
            piece.scissor[2] = part[2] - part[0];
            piece.scissor[3] = part[3] - part[1];
            groundRuns.push_back(piece);
        }
    }
    groundRunsEnd = groundRuns.size();
    std::size_t after = 0;
    while (after < runs.size() && runs[after].kind == DrawRun::Sprites && runs[after].first < vertexEnd)
        ++after;
    groundRuns.insert(groundRuns.end(), runs.begin() + static_cast<std::ptrdiff_t>(after), runs.end());
    runs.swap(groundRuns);
    groundKeep = !groundKeepBoxes.empty();
    groundPicture.KeepAll();
    groundPicture.EndFrame(true);
}

void sRendererSystem::PutGroundBack()
{
    if (!groundPutBack)
        return;
    // Pixel for pixel: the picture's texel (x, y) is the viewport's pixel (x, y).
    for (const GroundPicture::Box& box : groundBackBoxes)
        glBlitNamedFramebuffer(groundPicture.Framebuffer(), static_cast<GLuint>(frameFramebuffer), box[0] - viewport[0],
                               box[1] - viewport[1], box[2] - viewport[0], box[3] - viewport[1], box[0], box[1], box[2],
                               box[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void sRendererSystem::KeepGround()
{
    if (!groundKeep)
        return;
    for (const GroundPicture::Box& box : groundKeepBoxes)
        glBlitNamedFramebuffer(static_cast<GLuint>(frameFramebuffer), groundPicture.Framebuffer(), box[0], box[1], box[2],
                               box[3], box[0] - viewport[0], box[1] - viewport[1], box[2] - viewport[0],
                               box[3] - viewport[1], GL_COLOR_BUFFER_BIT, GL_NEAREST);
    groundKeep = false;
}
