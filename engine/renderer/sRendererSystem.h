#pragma once
#include "engine/core/ScreenFit.h"
#include "engine/core/Vector2.h"
#include "engine/core/sSystemBase.h"
#include "engine/renderer/CoveredParts.h"
#include "engine/renderer/DrawPass.h"
#include "engine/renderer/DrawSubmission.h"
#include "engine/renderer/EntityDraws.h"
#include "engine/renderer/FrameDraws.h"
#include "engine/renderer/FrameLights.h"
#include "engine/renderer/GlStateCache.h"
#include "engine/renderer/InstanceBatches.h"
#include "engine/renderer/LightCachePass.h"
#include "engine/renderer/ProgramVariants.h"
#include "engine/renderer/RendererOptions.h"
#include "engine/renderer/ShowingParts.h"
#include "engine/renderer/SpriteTiles.h"
#include "engine/renderer/TextureSummaries.h"
#include "engine/renderer/WorldTargetPass.h"

class Renderer;

// The only system that draws. Every frame it sets up the camera, queues its members in layer
// order (then texture) as draws, and has them made with the one program "All" (or a variant of
// it), then plays the camera shake. It orders the frame and hands each step to a part with one job:
//   EntityDraws      each entity placed on the CPU and queued as draws (FrameDraws), all of a
//                    frame's vertices going to the GPU in one upload;
//   FrameLights      the lights and walls near the view, and the sets of them that reach each draw;
//   LightCachePass   the frame's light kept while lights, walls and view stay as they were;
//   WorldTargetPass  the world drawn through a smaller target on a large framebuffer;
//   SpriteTiles      large sprites drawn by the screen's tiles;
//   CoveredParts     the draws and parts of draws later opaque rectangles paint over, and the clear;
//   ShowingParts     quads held to where their pictures can show anything;
//   TextureSummaries what those steps know of each texture's texels;
//   DrawSubmission   the draws made, through the GL state cache (GlStateCache) and the program
//                    variants (ProgramVariants);
//   InstanceBatches  entities sharing a texture drawn with one instanced call.
// Where the draws go is one value per pass (DrawPass): the world, then what lies over it, made
// where the frame begins (see WorldTargetPass::Begin); the draws switch to the pass over the world
// in one place (BeginOverPass). Each draw is made with only what it needs, for software
// rasterisers, which pay for every instruction of a shader on every fragment; the picture is the
// same as drawing everything plainly (RendererOptions::drawPlainly).
class sRendererSystem : public sSystemBase
{
public:
    static constexpr const char* ClassName = "sRendererSystem";

    sRendererSystem();
    // Once, after the first scene has loaded, with the GL context current: meshes, fixed GL
    // state, the grid outline, the light buffers, the program and its uniforms, render kinds.
    void Init(Coordinator& coordinator) override;
    void Update(Coordinator& coordinator) override;
    // Deletes every GL object the renderer made.
    void Exit() override;

    // After a scene swap, a destruction pass or a hover: the light lists (all enabled lights
    // packed, no view test), the instanced batches, the wall segments, and the render kinds.
    void RefreshLightsAndBatches(Coordinator& coordinator);
    // The lights and walls near the view, packed up to the buffers' capacities.
    void UploadVisibleLights(Coordinator& coordinator);

    // The ways of drawing that tests and benchmarks turn off.
    RendererOptions options;
    // The scene's lights and those the last frame packed.
    const FrameLights& Lights() const { return lights; }
    // How many entities the last frame queued to draw (those in the view or not).
    std::size_t EntitiesQueued() const { return entityDraws.Queued(); }
    // What the last frame's lit draws did with the light cache (see LightCachePass::Use).
    LightCache::Use LightCacheUse() const { return lightCache.Use(); }
    // Whether the light cache's picture is held now.
    bool LightCacheHeld() const { return lightCache.Held(); }
    // How many tiles of the light cache the last frame drew.
    int LightCacheTilesDrawn() const { return lightCache.TilesDrawn(); }
    // How many pixels the last frame's draws left out where their pictures are clear.
    long long ClearPixelsLeftOut() const { return showing.ClearPixelsLeftOut(); }
    // The world target's size in the last frame that drew through it, or none when the last frame
    // drew the world straight into the framebuffer.
    WorldTarget::Size WorldTargetSize() const { return worldTarget.Size(); }
    // How many soft pictures the last frame drew into the world target.
    int SoftPicturesDrawnInTarget() const { return worldTarget.SoftPictures(); }

    // --- Camera shake: started from outside by setting all five ---------------------------------
    float shakeElapsed = 0.0f;
    float shakeDuration = 0.0f;
    float shakeMagnitude = 0.0f;
    float shakeRotation = 0.0f;
    Vector2 shakeOrigin;

private:
    void AssignRenderKinds(Coordinator& coordinator);
    // The GL state, programs and caches every frame starts from.
    void BeginFrame(Coordinator& coordinator);
    // The picture placed in the framebuffer measured this frame, and the camera's matrices.
    static void SetUpCamera(Coordinator& coordinator);
    // The pass of the framebuffer bound as the frame begins: its viewport and its tile grid.
    static DrawPass WindowPass();
    // Queues the draw queue's entities in the world's pass, and from the first drawn over the world
    // in the pass over it.
    void QueueDraws(Coordinator& coordinator, const std::vector<DrawEntry>& queue, const FramePasses& passes);
    // Queues the draw into the world target when it is a soft picture over the whole screen (see
    // RendererOptions::softPicturesInTarget); false (and nothing queued) otherwise.
    bool QueueSoftPictureInTarget(Coordinator& coordinator, Renderer& renderer, Entity entity, const FramePasses& passes);
    // The switch of the frame's draws to the pass over the world: the world's picture scaled onto
    // the framebuffer, and lit draws taking their light on its pixels.
    void BeginOverPass(Coordinator& coordinator, const FramePasses& passes, bool depthTested);
    // Shows the window's last frame when the frame loop leaves that to the renderer (see
    // WindowState::showLastFrame) and this frame is drawn into the window.
    static void ShowLastFrame(int drawFramebuffer);
    void PlayCameraShake(Coordinator& coordinator);

    bool initialised = false;
    GlStateCache gl;
    ProgramVariants programs;
    TextureSummaries textures;
    FrameDraws draws;
    FrameLights lights;
    LightCachePass lightCache;
    WorldTargetPass worldTarget;
    InstanceBatches batches;
    SpriteTiles tiles;
    CoveredParts covered;
    ShowingParts showing;
    EntityDraws entityDraws;
    DrawSubmission submission;
};
