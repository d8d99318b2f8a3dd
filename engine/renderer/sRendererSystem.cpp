/*
 * Drives each frame of drawing. Update sets up the camera, queues entities and decides whether
 * depth testing is needed, then skips, cuts or shrinks covered runs and submits them. With the
 * world target on, world draws go to the offscreen target until the first draw over the world;
 * then BeginOverPass scales the target onto the framebuffer and moves the light lattice to the
 * framebuffer's viewport. Before Init, Update only shows the last frame.
 */
#include "engine/renderer/sRendererSystem.h"
#include "engine/core/Identifier.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/EntityAtWork.h"
#include "engine/core/GameRandom.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/os/window/WindowState.h"
#include "engine/os/memory/FrameHeap.h"
#include "engine/renderer/CameraMatrices.h"
#include "engine/components/CameraView.h"
#include "engine/renderer/sFontSystem.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float ShakeHalfRange = 16383.5f;
constexpr float ShakeRotationDivisor = 1877410.9f;
constexpr float FullTurn = 6.28319f;

// Looked up by name on each call. Without an sFontSystem, no text projections are uploaded and no
// shake offset is handed on.
sFontSystem* FindFontSystem(Coordinator& coordinator)
{
    return dynamic_cast<sFontSystem*>(coordinator.SystemManager.FindSystemByName(TypeName<sFontSystem>()));
}
}

// The parts share draws, textures, lights, lightCache and options by reference, so runs queued by
// one part are seen by the others in the same frame.
sRendererSystem::sRendererSystem()
    : tiles(draws, lights, textures), covered(draws, textures), showing(draws, textures),
      entityDraws(draws, tiles, textures, lightCache, options),
      submission(draws, gl, programs, lights, lightCache, batches, options)
{
}

// --- Set-up ---------------------------------------------------------------------------------------

void sRendererSystem::Init(Coordinator& coordinator)
{
    entityDraws.CreateMeshes();
    batches.CreateMeshes(coordinator);
    GlStateCache::ApplyFixedState();
    lights.Create();
    submission.Create();
    gl.Create();

    // The shader named "All" is made current only when it exists and is linked, but programs takes
    // it either way.
    const ShaderProgram all = coordinator.ResourceManager.GetShaderProgram("All");
    if (all.handle != 0 && all.linked)
        glUseProgram(all.handle);
    programs.UseAll(all);

    glActiveTexture(GL_TEXTURE0);
    lights.BindFrameLights();
    initialised = true;
    // Known before the first frame, for the systems that run before the renderer in it.
    coordinator.AspectRatio = coordinator.Screen.Aspect();
    AssignRenderKinds(coordinator);
}

void sRendererSystem::Exit()
{
    // Exit without Init, or a second Exit, does nothing.
    if (!initialised)
        return;
    batches.Release();
    lights.Release();
    submission.Release();
    entityDraws.Release();
    worldTarget.Release();
    gl.Release();
    programs.Release();
    lightCache.Release();
    initialised = false;
}

void sRendererSystem::AssignRenderKinds(Coordinator& coordinator)
{
    cComponentContainer<Renderer>& renderers = coordinator.ComponentManager.GetContainer<Renderer>();
    cComponentContainer<Identifier>& identifiers = coordinator.ComponentManager.GetContainer<Identifier>();
    for (Entity entity : entities)
    {
        Renderer* renderer = renderers.Find(entity);
        const Identifier* identifier = identifiers.Find(entity);
        if (renderer != nullptr && identifier != nullptr)
            EntityDraws::AssignRenderKind(*renderer, *identifier);
    }
}

void sRendererSystem::RefreshLightsAndBatches(Coordinator& coordinator)
{
    lights.Refresh(coordinator, programs.All());
    batches.Refresh(coordinator, entities);
    AssignRenderKinds(coordinator);
}

void sRendererSystem::UploadVisibleLights(Coordinator& coordinator)
{
    lights.PackNearView(coordinator, programs.All());
}

// --- The frame ------------------------------------------------------------------------------------

void sRendererSystem::Update(Coordinator& coordinator)
{
    // Before Init nothing is drawn; the last frame is shown on the default framebuffer.
    if (!initialised)
    {
        ShowLastFrame(0);
        return;
    }
    BeginFrame(coordinator);
    SetUpCamera(coordinator);
    entityDraws.BeginFrame(coordinator);
    batches.BeginFrame();
    const std::vector<DrawEntry>& queue = entityDraws.Queue(coordinator, entities, batches);
    UploadVisibleLights(coordinator);
    lights.BeginSets();

    // Reads the viewport and draw framebuffer bound at this point, including SetUpCamera's
    // glViewport when the screen was measured.
    const DrawPass window = WindowPass();
    const FramePasses passes = worldTarget.Begin(coordinator.Screen, window, options.useWorldTarget);
    RendererUniforms& all = programs.All();
    all.SetMat3(Uniform::CamMtxWorldToNDC, coordinator.WorldViewProjection.m);
    all.SetMat3(Uniform::CamUIMtxWorldToNDC, coordinator.ScreenViewProjection.m);
    // The lattice follows the world pass's viewport, which is the target's when the world draws
    // through it.
    lights.UseLattice(LightLattice::For(coordinator.WorldViewProjection, passes.world.viewport), all);
    if (const sFontSystem* fonts = FindFontSystem(coordinator))
    {
        all.SetMat4(Uniform::ScreenProjection, fonts->screenProjection);
        all.SetMat4(Uniform::WorldProjection, fonts->worldProjection);
    }
    lightCache.Consider(lights, passes.world, !options.drawPlainly && options.useLightCache, programs);
    QueueDraws(coordinator, queue, passes);
    lightCache.QueueTiles(lights, draws);

    // Sorted by layer, every draw lies on or above everything drawn before it: the depth test
    // would pass every fragment. It is kept (and its buffer cleared) only when a batch can be
    // drawn out of that order or a layer is not a number.
    const bool depthTested =
        options.drawPlainly ||
        std::any_of(draws.runs.begin(), draws.runs.end(), [](const DrawRun& run) { return run.kind == DrawRun::Batch; }) ||
        std::any_of(queue.begin(), queue.end(), [](const DrawEntry& entry) { return std::isnan(entry.renderer->layer); });
    const FrameSpaces spaces{coordinator.WorldViewProjection, coordinator.ScreenViewProjection};
    // Skipping hidden draws relies on layer order alone, so it runs only without the depth test.
    if (!depthTested)
        covered.SkipHidden(spaces, passes);
    tiles.Join();
    ShowLastFrame(window.framebuffer);
    // The clear acts on the framebuffer Begin left bound: the target when drawing through it,
    // otherwise the window's framebuffer.
    if (depthTested)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    else
    {
        glDisable(GL_DEPTH_TEST);
        // When the clear alone paints what the first run would, that run's count is zeroed so it
        // draws nothing, and the clear becomes required.
        const bool clearPaintsFirstRun = covered.ClearPaintsFirstRun(spaces);
        if (clearPaintsFirstRun)
            draws.runs.front().count = 0;
        // Otherwise the colour clear is skipped only when opaque runs cover the whole world
        // viewport.
        if (clearPaintsFirstRun || !covered.OpaqueRunsFillScreen(spaces, passes.world))
            glClear(GL_COLOR_BUFFER_BIT);
        if (options.cutCoveredParts)
            covered.Cut(spaces, passes);
    }
    if (options.shrinkToShowingParts && !options.drawPlainly)
        showing.Shrink(spaces, passes);
    else
        showing.LeaveAll();
    // (The switch is held by one reference, so that handing it on allocates nothing.)
    struct
    {
        sRendererSystem& system;
        Coordinator& coordinator;
        const FramePasses& passes;
        bool depthTested;
        bool begun = false;
    } overPass{*this, coordinator, passes, depthTested};
    // The over pass begins exactly once. Either Submit calls this at the first draw over the
    // world, or, when drawing through the target with nothing over the world, it runs after Submit
    // so the world is still composited.
    const auto beginOverPass = [&overPass] {
        overPass.begun = true;
        overPass.system.BeginOverPass(overPass.coordinator, overPass.passes, overPass.depthTested);
    };
    submission.Submit(coordinator, entityDraws.DrawingLevel(), passes.world, beginOverPass);
    if (passes.throughTarget && !overPass.begun)
        beginOverPass();
    lightCache.EndFrame();
    lights.EndDraws(all);
    submission.DrawCursorOverBars(coordinator);
    // Shading starts on what is left of the frame now, not at the swap.
    glFlush();
    // The shake moves the camera after drawing, so its new position takes effect when SetUpCamera
    // runs next frame.
    PlayCameraShake(coordinator);
}

void sRendererSystem::BeginFrame(Coordinator& coordinator)
{
    KeepHeapForFrames();
    // Anything may have touched the GL state since the last frame; the caches start afresh.
    gl.Forget(programs.All());
    programs.BeginFrame(coordinator, lights.Lattice());
    GlStateCache::ApplyFixedState();
    glActiveTexture(GL_TEXTURE0);
    lights.BindFrameLights();
}

void sRendererSystem::SetUpCamera(Coordinator& coordinator)
{
    const Transform* view = CameraTransform(coordinator);
    const Vector2 camera = CameraPosition(coordinator);
    // Without a camera Transform the view is unrotated; the position comes from CameraPosition
    // either way.
    const float rotation = view != nullptr ? view->rotation : 0.0f;
    const ScreenFit& screen = coordinator.Screen;
    // The picture is placed in the framebuffer measured this frame; without a measured one the
    // caller's viewport stands.
    if (screen.measured)
        glViewport(screen.picture.x, screen.picture.y, screen.picture.width, screen.picture.height);
    coordinator.AspectRatio = screen.Aspect();
    const CameraMatrices matrices = ComputeCameraMatrices(camera, rotation, coordinator.ViewHeight, coordinator.AspectRatio,
                                                          screen.InterfaceWidth(), screen.InterfaceHeight());
    coordinator.CameraRotation = matrices.rotation;
    coordinator.ViewMatrix = matrices.view;
    coordinator.WorldProjection = matrices.worldScale;
    coordinator.WorldViewProjection = matrices.worldToScreen;
    coordinator.ScreenViewProjection = matrices.interfaceToScreen;
}

DrawPass sRendererSystem::WindowPass()
{
    DrawPass window;
    glGetIntegerv(GL_VIEWPORT, window.viewport);
    GLint drawFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    window.framebuffer = drawFramebuffer;
    if (drawFramebuffer == 0 && WindowState::window != nullptr)
    {
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(WindowState::window, &width, &height);
        // On the default framebuffer the tile grid's offset is the height's remainder over
        // TilePixels: a height of 1000 with 64-pixel tiles gives 40.
        window.tileGridY = height % DrawPass::TilePixels;
    }
    return window;
}

void sRendererSystem::QueueDraws(Coordinator& coordinator, const std::vector<DrawEntry>& queue, const FramePasses& passes)
{
    draws.Clear();
    // maxLayer starts at 0, so negative layers never lower it. After each queued draw, the highest
    // layer so far goes to batches.QueueDue.
    float maxLayer = 0.0f;
    const DrawPass* pass = &passes.world;
    for (const DrawEntry& entry : queue)
    {
        Renderer& renderer = *entry.renderer;
        maxLayer = std::max(maxLayer, renderer.layer);
        // A flash counts down by frame time and is ended on the first frame that finds it at 0 or
        // below. With 0.05 left and 0.033 per frame, it goes to 0.017, then -0.016, and the tint
        // is restored on the third frame.
        if (renderer.tintFlashActive)
        {
            if (renderer.tintFlashTime > 0.0f)
            {
                renderer.tintFlashTime -= coordinator.DeltaTime;
            }
            else
            {
                renderer.tintFlashActive = false;
                std::copy(std::begin(renderer.baseTint), std::end(renderer.baseTint), renderer.tint);
            }
        }
        // Names the entity should its texture or font be missing.
        EntityAtWork mark(coordinator, entry.entity);
        // Only the first draw over the world switches passes; once pass is the over pass, this
        // check is skipped.
        if (passes.throughTarget && !pass->overWorld && entityDraws.DrawnOverWorld(coordinator, renderer, entry.entity))
        {
            const bool soft = QueueSoftPictureInTarget(coordinator, renderer, entry.entity, passes);
            pass = &passes.over;
            // The soft picture is already queued into the world pass, so only due batches are
            // added; later draws still go to the over pass.
            if (soft)
            {
                batches.QueueDue(maxLayer, draws, pass->overWorld);
                continue;
            }
        }
        if (entityDraws.QueueEntity(coordinator, renderer, entry.entity, *pass))
            batches.QueueDue(maxLayer, draws, pass->overWorld);
    }
}

bool sRendererSystem::QueueSoftPictureInTarget(Coordinator& coordinator, Renderer& renderer, Entity entity,
                                               const FramePasses& passes)
{
    // Only the draw that would start the draws over the world, and only a picture (not a text,
    // nor the cursor).
    if (!options.softPicturesInTarget || renderer.renderKind == 2 || (entity == coordinator.CursorEntity && entity != 0))
        return false;
    // Sizes and the last run's count are saved so that a draw that is not a soft picture can be
    // taken back exactly.
    const std::size_t runsBefore = draws.runs.size();
    const std::size_t verticesBefore = draws.vertices.size();
    // (A run the draw joined is given back its own count.)
    const int lastCountBefore = draws.runs.empty() ? 0 : draws.runs.back().count;
    const int first = draws.VertexCount();
    // The draw is queued into the world pass first and tested afterwards; it stays only if
    // TakeSoftPicture accepts it.
    if (entityDraws.QueueEntity(coordinator, renderer, entity, passes.world) &&
        worldTarget.TakeSoftPicture(draws, runsBefore, first, passes.world, coordinator.ScreenViewProjection))
        return true;
    // Rolling back leaves draws as it was, so the caller can queue the same entity into the over
    // pass.
    draws.runs.resize(runsBefore);
    if (!draws.runs.empty())
        draws.runs.back().count = lastCountBefore;
    draws.vertices.resize(verticesBefore);
    return false;
}

void sRendererSystem::BeginOverPass(Coordinator& coordinator, const FramePasses& passes, bool depthTested)
{
    // After the composite the framebuffer's viewport is bound, so the lattice is rebuilt for it.
    worldTarget.Composite(coordinator.Screen, passes, depthTested);
    // A lit world draw over the world takes its light on the framebuffer's own pixels (it reads
    // no light cache, which holds the target's).
    lights.UseLattice(LightLattice::For(coordinator.WorldViewProjection, passes.over.viewport), programs.All());
    programs.CameraChanged();
}

void sRendererSystem::ShowLastFrame(int drawFramebuffer)
{
    if (WindowState::showLastFrame != nullptr && WindowState::window != nullptr && drawFramebuffer == 0)
        WindowState::showLastFrame(WindowState::window);
}

void sRendererSystem::PlayCameraShake(Coordinator& coordinator)
{
    Transform* view = CameraTransform(coordinator);
    Vector2 textOffset;
    // While shaking, the camera moves each frame from shakeOrigin by random amounts scaled by
    // shakeMagnitude and the time left, so the reach shrinks toward the end.
    if (shakeElapsed < shakeDuration)
    {
        const float left = shakeDuration - shakeElapsed;
        const float r1 = static_cast<float>(GameRandom());
        const float r2 = static_cast<float>(GameRandom());
        const float r3 = static_cast<float>(GameRandom());
        const float x = shakeOrigin.x + left * (r1 / ShakeHalfRange - 1.0f) * shakeMagnitude;
        const float y = shakeOrigin.y + left * (r2 / ShakeHalfRange - 1.0f) * shakeMagnitude;
        if (view != nullptr)
        {
            view->previousPosition = view->position;
            view->position = {x, y};
            view->rotation = std::clamp(r3 / ShakeRotationDivisor * shakeRotation, 0.0f, FullTurn);
        }
        // Ten times the displacement: a camera moved by (0.3, -0.1) shifts text projections by (3,
        // -1).
        textOffset = {10.0f * (x - shakeOrigin.x), 10.0f * (y - shakeOrigin.y)};
        shakeElapsed += coordinator.DeltaTime;
    }
    else if (shakeElapsed != 0.0f && shakeDuration != 0.0f)
    {
        // The shake has just ended: the camera goes back where it started.
        if (view != nullptr)
        {
            view->previousPosition = view->position;
            view->position = shakeOrigin;
            view->rotation = 0.0f;
        }
        // Both are reset to 0, so this branch runs once per shake and later frames take the rest
        // branch.
        shakeElapsed = 0.0f;
        shakeDuration = 0.0f;
    }
    else if (view != nullptr)
    {
        // At rest the camera never turns.
        view->rotation = 0.0f;
    }
    // The offset is written every frame, so it returns to (0, 0) when no shake is running.
    if (sFontSystem* fonts = FindFontSystem(coordinator))
        fonts->textOffset = textOffset;
}
