/*
 * Runs the renderer's frame. Update sets up the camera, gathers every entity with a Renderer into
 * a draw queue and sorts it, packs the lights near the view, then turns each queued entity into
 * vertices appended to frameVertices and into runs (DrawRun) that share one state. Adjacent draws
 * with the same kind, state and pass join into one run, so one glDrawArrays covers many entities;
 * instanced batches are slotted in once the queue's layer reaches theirs. After the runs are built
 * the frame chooses between the depth test and the clear, uploads every vertex at once and submits
 * the runs, compositing the world target where the first run over the world begins. A cursor over
 * the letterbox bars is pulled out of the runs and drawn last across the whole framebuffer, and
 * the camera shake moves the camera's Transform for the next frame.
 */
#include "engine/components/Animation.h"
#include "engine/components/CameraView.h"
#include "engine/components/Font.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/EntityAtWork.h"
#include "engine/core/GameRandom.h"
#include "engine/core/Identifier.h"
#include "engine/core/ScreenElementPlace.h"
#include "engine/core/sBehaviourSystem.h"
#include "engine/platform/ResourceManager.h"
#include "engine/platform/native/FrameHeap.h"
#include "engine/platform/native/WindowState.h"
#include "engine/renderer/BufferUpload.h"
#include "engine/renderer/CameraMatrices.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/sFontSystem.h"
#include "engine/renderer/sRendererSystem.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The renderer's frame: camera, queue, lights, the frame's vertices and draws, and the camera
// shake.

namespace
{
// A binding no GL object has, so the first bind of a frame always happens.
constexpr std::uint32_t Unbound = 0xFFFFFFFFu;
// Values written to the program's Type uniform for world sprites, interface sprites and text (see
// QueueSprite and QueueText).
constexpr int TypeWorld = 2;
constexpr int TypeInterface = 5;
constexpr int TypeText = 6;
// Used by PlayCameraShake: a random value divided by ShakeHalfRange, minus one, gives the offset
// factor for x and y; ShakeRotationDivisor scales the third random value into the rotation.
constexpr float ShakeHalfRange = 16383.5f;
constexpr float ShakeRotationDivisor = 1877410.9f;
// The upper bound the shaken rotation is clamped to.
constexpr float FullTurn = 6.28319f;

// Looked up by name each time; null when no font system is registered, and every caller then skips
// the font uniforms or the text offset.
sFontSystem* FindFontSystem(Coordinator& coordinator)
{
    return dynamic_cast<sFontSystem*>(coordinator.SystemManager.FindSystemByName(TypeName<sFontSystem>()));
}

// The entity's behaviour, or null; never asserts when no behaviour system is registered.
IBehaviour* BehaviourOf(Coordinator& coordinator, Entity entity, std::shared_ptr<IBehaviour>& holder)
{
    // The coordinator's cached pointer is tried first; the system is searched by name only when it
    // is null.
    sBehaviourSystem* behaviours = coordinator.BehaviourSystem;
    if (behaviours == nullptr)
        behaviours =
            dynamic_cast<sBehaviourSystem*>(coordinator.SystemManager.FindSystemByName(TypeName<sBehaviourSystem>()));
    // GetBehaviour fills holder, a shared_ptr, so the raw pointer returned is only good while the
    // caller's holder lives.
    if (behaviours == nullptr || !behaviours->GetBehaviour(entity, holder))
        return nullptr;
    return holder.get();
}

// The picture is a 16:9 part of a measured framebuffer, with bars around it.
bool BarsShown(const ScreenFit& screen)
{
    // An unmeasured screen never counts as barred. E.g. a 1920x1080 picture in a 1920x1200
    // framebuffer differs in height, so bars are shown.
    return screen.measured && (screen.picture.width != screen.framebufferWidth ||
                               screen.picture.height != screen.framebufferHeight);
}

// Images, buttons and texts set to BindToCamera live in screen space: their behaviour, else null.
IBehaviour* BoundToCamera(Coordinator& coordinator, Entity entity, std::shared_ptr<IBehaviour>& holder)
{
    IBehaviour* behaviour = BehaviourOf(coordinator, entity, holder);
    // Only a behaviour that asks to be bound and is one of the game's screen element kinds counts;
    // a bound behaviour of kind None stands in the world.
    if (behaviour == nullptr || !behaviour->BindToCamera ||
        coordinator.Game().ScreenElementOf(*behaviour) == ScreenElementKind::None)
        return nullptr;
    return behaviour;
}

// Text follows the camera only for a camera-bound text behaviour; any other text, with or without
// a behaviour, stands in the world.
IBehaviour* TextBoundToCamera(Coordinator& coordinator, Entity entity, std::shared_ptr<IBehaviour>& holder)
{
    IBehaviour* behaviour = BehaviourOf(coordinator, entity, holder);
    // Only the Text kind qualifies here; a bound behaviour of any other kind leaves the text in
    // the world.
    if (behaviour == nullptr || !behaviour->BindToCamera ||
        coordinator.Game().ScreenElementOf(*behaviour) != ScreenElementKind::Text)
        return nullptr;
    return behaviour;
}
}

void sRendererSystem::Update(Coordinator& coordinator)
{
    // When Ready() is false nothing is drawn, but the window's last frame is still shown, with the
    // window taken as the target.
    if (!Ready())
    {
        ShowLastFrame(0);
        return;
    }
    // Runs before anything binds: it resets the records of the bound program, vertex array,
    // texture and sampler, so the first binds of this frame reach GL.
    BeginFrame();
    drawingLevel = coordinator.Game().LevelLoaded();
    // Kept for Variant, CoversATileOfTheScreen and the other helpers that take no coordinator;
    // while it is null they set no camera uniforms and find no large draws.
    frameCoordinator = &coordinator;
    SetUpCamera(coordinator);

    // maxLayer grows as BuildRuns walks the sorted queue, and QueueDueBatches compares it with
    // each batch's depth, so every batch must start the frame undrawn.
    maxLayer = 0.0f;
    cursorRuns.clear();
    for (InstanceBatch& batch : batches)
        batch.drawn = false;
    BuildDrawQueue(coordinator);
    // Sorted before BuildRuns: joining runs, slotting in batches and leaving out the depth test
    // all rely on draws arriving in layer order.
    SortDrawQueue(drawQueue);
    // The lights are packed before the light sets begin, as Begin is handed the packed blocks and
    // their counts.
    UploadVisibleLights(coordinator);
    lightSets.Begin(ambientBlock, ambientCount, spotBlock, spotCount, wallBlock, wallCount);
    // The viewport SetUpCamera placed, kept for OpaqueRunsFillScreen and the tile grid.
    glGetIntegerv(GL_VIEWPORT, viewport);
    tileGridY = 0;
    GLint drawFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    frameFramebuffer = drawFramebuffer;
    // Offscreen targets count the tile grid from their bottom edge; the window offsets it by the
    // remainder of its height, e.g. a height of 1080 with tiles of 64 pixels gives 1080 % 64 = 56.
    if (drawFramebuffer == 0 && WindowState::window != nullptr)
    {
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(WindowState::window, &width, &height);
        tileGridY = height % TilePixels;
    }
    BeginWorldTarget(coordinator);

    // The base program's camera uniforms; each variant sets its own copy the first time Variant
    // hands it out in a frame.
    uniforms.SetMat3(Uniform::CamMtxWorldToNDC, coordinator.WorldViewProjection.m);
    uniforms.SetMat3(Uniform::CamUIMtxWorldToNDC, coordinator.ScreenViewProjection.m);
    ComputeLattice(coordinator);
    uniforms.SetMat3(Uniform::LatticeToWorld, latticeToWorld);
    uniforms.SetIVec2(Uniform::PixelToLattice, pixelToLattice[0], pixelToLattice[1]);
    if (const sFontSystem* fonts = FindFontSystem(coordinator))
    {
        uniforms.SetMat4(Uniform::ScreenProjection, fonts->screenProjection);
        uniforms.SetMat4(Uniform::WorldProjection, fonts->worldProjection);
    }
    // Judged before the runs are built, because QueueSprite reads lightCacheUse to mark lit world
    // draws as cachedLight.
    ConsiderLightCache();
    BuildRuns(coordinator);
    // Follows BuildRuns, which has marked the draws that read the cache by now.
    QueueLightCache();
    // Sorted by layer, every draw lies on or above everything drawn before it: the depth test
    // would pass every fragment. It is kept (and its buffer cleared) only when a batch can be
    // drawn out of that order or a layer is not a number.
    depthTested = drawPlainly ||
                  std::any_of(runs.begin(), runs.end(), [](const DrawRun& run) { return run.kind == DrawRun::Batch; }) ||
                  std::any_of(drawQueue.begin(), drawQueue.end(),
                              [](const DrawEntry& entry) { return std::isnan(entry.renderer->layer); });
    // Hidden draws are skipped only without the depth test, where what covers what follows from
    // the order of drawing alone.
    if (!depthTested)
        SkipHiddenRuns(coordinator);
    JoinTiles();
    // Shown before this frame's clear, and only when the frame is drawn into the window.
    ShowLastFrame(drawFramebuffer);
    if (depthTested)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    else
    {
        glDisable(GL_DEPTH_TEST);
        // When the first run is a solid picture filling the screen, the clear colour is set to it
        // and the run is emptied (count 0), so SubmitRuns skips it.
        const bool clearPaintsFirstRun = ClearWithFirstRun(coordinator);
        if (clearPaintsFirstRun)
            runs.front().count = 0;
        // The clear is left out only when opaque runs paint every tile; with the first run folded
        // into the clear it is always made.
        if (clearPaintsFirstRun || !OpaqueRunsFillScreen(coordinator))
            glClear(GL_COLOR_BUFFER_BIT);
        CutCoveredParts(coordinator);
    }
    ShrinkToShowingParts(coordinator);
    SubmitRuns(coordinator);
    // Drawn after every run, with the whole framebuffer as viewport, so the cursor shows over the
    // bars and the picture alike.
    DrawCursorOverBars(coordinator);
    lightCache.EndFrame(lightCacheRead);
    // Shading starts on what is left of the frame now, not at the swap.
    glFlush();
    // Played after the draws, so the shaken camera position is what the next frame's SetUpCamera
    // reads.
    PlayCameraShake(coordinator);
}

void sRendererSystem::ShowLastFrame(int drawFramebuffer)
{
    // A draw framebuffer of 0 is the window's default one; a frame drawn into any other
    // framebuffer shows nothing here.
    if (WindowState::showLastFrame != nullptr && WindowState::window != nullptr && drawFramebuffer == 0)
        WindowState::showLastFrame(WindowState::window);
}

void sRendererSystem::BeginFrame()
{
    KeepHeapForFrames();
    // Anything may have touched the GL state since the last frame; the caches start afresh.
    if (uniforms.Program() != 0)
        glUseProgram(uniforms.Program());
    // Matches GL after the glUseProgram above; with a base program of 0, usedProgram is 0 and
    // UseProgram binds the first nonzero program it is given.
    usedProgram = uniforms.Program();
    uniforms.Forget();
    for (ProgramVariant& variant : variants)
        variant.uniforms.Forget();
    // A new frame number makes Variant set each variant's camera uniforms again on its first use
    // this frame.
    ++frameNumber;
    // Recorded as on, so SetBlending(true) makes no GL call and only the first SetBlending(false)
    // reaches GL.
    blending = true;
    boundVertexArray = Unbound;
    boundTexture = Unbound;
    boundSampler = Unbound;
    // Forgotten so that SpriteTexture looks each still texture up again this frame instead of
    // using a handle from the last.
    lastTextureName.clear();
    lastTexture = 0;
    ApplyFixedState();
    glActiveTexture(GL_TEXTURE0);
    BindFrameLights();
}

void sRendererSystem::SetUpCamera(Coordinator& coordinator)
{
    // Without a camera Transform the view is unrotated.
    const Transform* view = CameraTransform(coordinator);
    camera = CameraPosition(coordinator);
    const float rotation = view != nullptr ? view->rotation : 0.0f;
    const ScreenFit& screen = coordinator.Screen;
    // The picture is placed in the framebuffer measured this frame; without a measured one the
    // caller's viewport stands.
    if (screen.measured)
        glViewport(screen.picture.x, screen.picture.y, screen.picture.width, screen.picture.height);
    // The aspect comes from the screen fit; e.g. a ViewHeight of 10 at 16:9 gives view half sizes
    // of about 8.89 by 5 below.
    coordinator.AspectRatio = screen.Aspect();
    const CameraMatrices matrices = ComputeCameraMatrices(camera, rotation, coordinator.ViewHeight, coordinator.AspectRatio,
                                                          screen.InterfaceWidth(), screen.InterfaceHeight());
    coordinator.CameraRotation = matrices.rotation;
    coordinator.ViewMatrix = matrices.view;
    coordinator.WorldProjection = matrices.worldScale;
    coordinator.WorldViewProjection = matrices.worldToScreen;
    coordinator.ScreenViewProjection = matrices.interfaceToScreen;
    // QueueEntity tests world sprites against these; camera-bound elements are tested against the
    // interface's half sizes instead.
    viewHalfWidth = coordinator.ViewHeight * coordinator.AspectRatio * 0.5f;
    viewHalfHeight = coordinator.ViewHeight * 0.5f;
}

void sRendererSystem::BuildDrawQueue(Coordinator& coordinator)
{
    drawQueue.clear();
    // Room for every entity the system holds; those without a Renderer are skipped.
    drawQueue.reserve(entities.size());
    cComponentContainer<Renderer>& renderers = coordinator.ComponentManager.GetContainer<Renderer>();
    cComponentContainer<Identifier>& identifiers = coordinator.ComponentManager.GetContainer<Identifier>();
    for (Entity entity : entities)
    {
        Renderer* renderer = renderers.Find(entity);
        if (renderer == nullptr)
            continue;
        // Joined after the last refresh (shown later): its kind is read now, or a text would be
        // drawn as an empty sprite.
        if (!renderer->renderKindAssigned)
            if (const Identifier* identifier = identifiers.Find(entity))
                AssignRenderKind(*renderer, *identifier);
        // An entity whose texture is drawn by an instanced batch never enters the queue; its batch
        // draws it in one instanced call.
        if (!instancedTextures.empty() &&
            std::find(instancedTextures.begin(), instancedTextures.end(), renderer->textureName) !=
                instancedTextures.end())
            continue;
        drawQueue.push_back({renderer, entity});
    }
}

void sRendererSystem::BuildRuns(Coordinator& coordinator)
{
    // Both are rebuilt from nothing each frame; a run's first and count index vertices of four
    // floats each in frameVertices.
    frameVertices.clear();
    runs.clear();
    for (const DrawEntry& entry : drawQueue)
    {
        Renderer& renderer = *entry.renderer;
        maxLayer = std::max(maxLayer, renderer.layer);
        // A tint flash counts down by DeltaTime; on the first frame it is at or below zero the
        // base tint is copied back and the flash ends. It only ticks for entities in the draw
        // queue.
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
        // Checked only until the queue is over the world: the first entity drawn over it (the
        // cursor or a camera-bound element) either goes into the world target as a soft picture or
        // switches the queue to the pass over the world.
        if (worldTargetOn && !queueingOverWorld && DrawnOverWorld(coordinator, renderer, entry.entity))
        {
            // A soft picture taken into the world target is queued there and the entity is done,
            // with the batches due by its layer queued after it.
            if (QueueSoftPictureInTarget(coordinator, renderer, entry.entity))
            {
                QueueDueBatches();
                continue;
            }
            QueueOverWorld();
        }
        // QueueEntity returns false for a sprite without a Transform or outside the view; batches
        // are slotted in only after an entity that was queued.
        if (QueueEntity(coordinator, renderer, entry.entity))
            QueueDueBatches();
    }
    // The world's own steps after the queue (the light cache, the skipping of hidden draws, the
    // clear) work in the world target.
    if (queueingOverWorld)
    {
        queueingOverWorld = false;
        UseViewport(worldViewport);
        tileGridY = 0;
    }
}

bool sRendererSystem::DrawnOverWorld(Coordinator& coordinator, const Renderer& renderer, Entity entity)
{
    // Entity 0 is never taken as the cursor, so a CursorEntity of 0 puts nothing over the world.
    if (entity == coordinator.CursorEntity && entity != 0)
        return true;
    std::shared_ptr<IBehaviour> holder;
    // Render kind 2 is text (QueueEntity sends it to QueueText) and is judged by the text rule;
    // every other kind by the screen element rule.
    return renderer.renderKind == 2 ? TextBoundToCamera(coordinator, entity, holder) != nullptr
                                    : BoundToCamera(coordinator, entity, holder) != nullptr;
}

bool sRendererSystem::QueueEntity(Coordinator& coordinator, Renderer& renderer, Entity entity)
{
    if (renderer.renderKind == 2)
    {
        // Texts need no Transform here; QueueText places them from their Font and the camera.
        QueueText(coordinator, renderer, entity);
        return true;
    }
    const Transform* transform = coordinator.GetComponent<Transform>(entity);
    if (transform == nullptr)
        return false;
    // The cursor leaves the picture only when bars show; otherwise it is queued as a plain sprite.
    if (entity == coordinator.CursorEntity && entity != 0 && BarsShown(coordinator.Screen))
    {
        QueueCursorOverBars(coordinator, renderer, entity, *transform);
        return true;
    }
    std::shared_ptr<IBehaviour> holder;
    const IBehaviour* element = BoundToCamera(coordinator, entity, holder);
    const bool bound = element != nullptr;
    // A camera-bound element is drawn over the reference layout as the picture shows it,
    // whatever the zoom, placed by its anchoring where the picture is not 16:9.
    const ScreenFit& screen = coordinator.Screen;
    // Bound elements are culled against the interface's half sizes, every other sprite against the
    // view's.
    const float halfWidth = bound ? screen.InterfaceWidth() * 0.5f : viewHalfWidth;
    const float halfHeight = bound ? screen.InterfaceHeight() * 0.5f : viewHalfHeight;
    const ScreenPlacement placement = bound ? ScreenElementPlacement(coordinator, *element) : ScreenPlacement{};
    const Vector2 offset =
        placement.Place({transform->position.x - camera.x, transform->position.y - camera.y});
    const Vector2 shown = {camera.x + offset.x, camera.y + offset.y};
    // Culled at the placed position with the stretched scale, so the test matches where
    // QueueSprite will draw the sprite.
    if (OutsideView(shown, transform->rotation, renderer.scaleX * placement.stretch.x,
                    renderer.scaleY * placement.stretch.y, camera, halfWidth, halfHeight))
        return false;
    QueueSprite(coordinator, renderer, entity, *transform, bound, placement);
    return true;
}

void sRendererSystem::QueueCursorOverBars(Coordinator& coordinator, Renderer& renderer, Entity entity,
                                          const Transform& transform)
{
    // The run count, the last run's count and the vertex count before the cursor are kept to tell
    // what QueueSprite adds: new runs, or vertices joined onto the last run.
    const std::size_t runsBefore = runs.size();
    const int lastCountBefore = runs.empty() ? 0 : runs.back().count;
    const int firstVertex = static_cast<int>(frameVertices.size() / 4);
    QueueSprite(coordinator, renderer, entity, transform, false, ScreenPlacement{});
    // Taken out of the frame's runs, even where it joined the last one.
    if (runs.size() == runsBefore && !runs.empty() && runs.back().count != lastCountBefore)
    {
        // Joined case: a copy of the last run keeps only the cursor's vertices from firstVertex,
        // and the last run returns to its former count. E.g. a last run growing from 12 to 18
        // vertices keeps 12 and gives the cursor a run of 6 from its old end.
        DrawRun cursor = runs.back();
        cursor.first = firstVertex;
        cursor.count = runs.back().count - lastCountBefore;
        runs.back().count = lastCountBefore;
        cursorRuns.push_back(cursor);
        return;
    }
    // Otherwise every run added since runsBefore moves to cursorRuns; when QueueSprite added
    // nothing, nothing moves.
    cursorRuns.insert(cursorRuns.end(), runs.begin() + static_cast<std::ptrdiff_t>(runsBefore), runs.end());
    runs.resize(runsBefore);
}

void sRendererSystem::DrawCursorOverBars(Coordinator& coordinator)
{
    if (cursorRuns.empty())
        return;
    const ScreenFit& screen = coordinator.Screen;
    const float fw = static_cast<float>(screen.framebufferWidth);
    const float fh = static_cast<float>(screen.framebufferHeight);
    // The picture's clip space taken into the whole framebuffer's.
    const float sx = static_cast<float>(screen.picture.width) / fw;
    const float sy = static_cast<float>(screen.picture.height) / fh;
    const float tx = (2.0f * static_cast<float>(screen.picture.x) + static_cast<float>(screen.picture.width) - fw) / fw;
    const float ty = (2.0f * static_cast<float>(screen.picture.y) + static_cast<float>(screen.picture.height) - fh) / fh;
    const Matrix3& toPicture = coordinator.WorldViewProjection;
    Matrix3 toWindow = toPicture;
    // Each column's x and y rows become s times themselves plus t times that column's w, which
    // applies the scale and shift after the camera's matrix.
    for (int column = 0; column < 3; ++column)
    {
        const float w = toPicture.m[3 * column + 2];
        toWindow.m[3 * column] = sx * toPicture.m[3 * column] + tx * w;
        toWindow.m[3 * column + 1] = sy * toPicture.m[3 * column + 1] + ty * w;
    }
    // Neither the picture's viewport nor a scissor may hold the cursor back from the bars; the
    // picture's viewport is set back once the cursor is drawn.
    glViewport(0, 0, screen.framebufferWidth, screen.framebufferHeight);
    glDisable(GL_SCISSOR_TEST);
    for (const DrawRun& run : cursorRuns)
    {
        if (run.kind != DrawRun::Sprites || run.count <= 0)
            continue;
        // Each cursor run sets its own program and state, as it draws after SubmitRuns has left
        // them as they were for the last run.
        RendererUniforms& chosen = UseProgramFor(run.kind, run.state);
        ApplySpriteState(run.state, chosen);
        // The camera matrix is swapped for this draw only and set back to the picture's after it,
        // so the variant's uniforms stay right for later draws.
        chosen.SetMat3(Uniform::CamMtxWorldToNDC, toWindow.m);
        BindVertexArray(spriteStream);
        SetBlending(run.state.blend);
        BindTexture(run.state.texture);
        BindSampler(run.state.repeat);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        chosen.SetMat3(Uniform::CamMtxWorldToNDC, toPicture.m);
    }
    glViewport(screen.picture.x, screen.picture.y, screen.picture.width, screen.picture.height);
}

void sRendererSystem::QueueSprite(Coordinator& coordinator, Renderer& renderer, Entity entity,
                                  const Transform& transform, bool boundToCamera, const ScreenPlacement& placement)
{
    // A sprite without a texture name adds neither vertices nor a run.
    if (renderer.textureName.empty())
        return;
    // Scene data is checked when read; a mesh id set later by code is still not trusted.
    if (renderer.modelID < 0 || static_cast<std::size_t>(renderer.modelID) >= geometry.size())
        return;
    DrawState state;
    UvTransform uv;
    state.texture = SpriteTexture(coordinator, renderer, entity, state, uv);
    // A texture of 0 (none found) draws nothing.
    if (state.texture == 0)
        return;
    // Render kind 1 is drawn as interface; every other sprite kind as world.
    state.type = renderer.renderKind == 1 ? TypeInterface : TypeWorld;
    state.bindToCamera = boundToCamera ? 1 : 0;
    state.opacity = renderer.opacity;
    state.lightingFactor = renderer.lightingFactor;
    state.ignoreLighting = renderer.ignoreLighting ? 1 : 0;
    // The light cache holds the light of the world target's pixels, if there is one.
    state.cachedLight = lightCacheUse != LightCache::Use::None && state.Lit() && !boundToCamera && !queueingOverWorld;
    // Stays true once any draw of the frame reads the cache; SubmitRuns then unbinds texture unit
    // 1 after the runs.
    lightCacheRead = lightCacheRead || state.cachedLight;
    state.depth = renderer.layer;
    std::copy(std::begin(renderer.tint), std::end(renderer.tint), state.tint);
    state.repeat = renderer.tileMode;
    // An animated tiled sprite repeats within its frame in the shader; a still one only scales its
    // UVs under a repeating sampler. E.g. tile sizes 3 by 2 make the UVs span 3 by 2, so the
    // picture repeats three times across and twice up.
    if (renderer.tileMode)
    {
        if (state.animation > 0.5f)
        {
            // Tiles repeat within the frame: the shader does that.
            state.tileEnabled = 1;
            state.tileSize[0] = renderer.tileSizeX;
            state.tileSize[1] = renderer.tileSizeY;
        }
        else
        {
            uv.scaleU *= renderer.tileSizeX;
            uv.scaleV *= renderer.tileSizeY;
        }
    }

    // The mesh's -1 to 1 extent becomes the half sizes, then the model matrix places it.
    Matrix3 toWorld = transform.modelMatrix;
    // Columns 0 and 1 of the model matrix are the mesh's x and y axes; scaling them sizes the mesh
    // about its own centre.
    for (int row = 0; row < 3; ++row)
    {
        toWorld.m[row] *= renderer.scaleX;
        toWorld.m[3 + row] *= renderer.scaleY;
    }
    // E.g. a stretch x of 2 doubles the axes' x parts and the centre's x distance from the camera,
    // and then the shift is added.
    if (placement.Moves())
    {
        // Stretched about the camera (the reference view's centre), then shifted.
        toWorld.m[0] *= placement.stretch.x;
        toWorld.m[3] *= placement.stretch.x;
        toWorld.m[1] *= placement.stretch.y;
        toWorld.m[4] *= placement.stretch.y;
        toWorld.m[6] = camera.x + (toWorld.m[6] - camera.x) * placement.stretch.x + placement.shift.x;
        toWorld.m[7] = camera.y + (toWorld.m[7] - camera.y) * placement.stretch.y + placement.shift.y;
    }
    // A draw of a fully opaque picture at full opacity covers what lies below exactly as its
    // blend would: it is drawn without one. (Draws smaller than a tile are not worth looking at.)
    const bool large = CoversATileOfTheScreen(toWorld, renderer.modelID, boundToCamera, coordinator.ViewHeight);
    // Blending is dropped only for a large, fully opaque picture at full opacity; drawPlainly
    // always blends.
    state.blend = drawPlainly || !(renderer.opacity == 1.0f && large && TextureOpaque(state.texture));
    const MeshGeometry& mesh = geometry[static_cast<std::size_t>(renderer.modelID)];
    // first counts the vertices already in frameVertices; AppendMeshTriangles adds the mesh's
    // triangles in world units, with the index count FillIndexCount gives for fillPercent.
    const int first = static_cast<int>(frameVertices.size() / 4);
    const int count = AppendMeshTriangles(mesh, FillIndexCount(static_cast<int>(mesh.indices.size()), renderer.fillPercent),
                                          toWorld, uv, frameVertices);
    // Sprites that appended vertices go to QueueTiledSprite with the matrix to device space for
    // their binding; drawn plainly or empty, AddRun takes them and drops a count of zero.
    if (count > 0 && !drawPlainly)
        QueueTiledSprite(state, first, count, boundToCamera ? coordinator.ScreenViewProjection : coordinator.WorldViewProjection);
    else
        AddRun(DrawRun::Sprites, state, first, count);
}

std::uint32_t sRendererSystem::SpriteTexture(Coordinator& coordinator, Renderer& renderer, Entity entity,
                                             DrawState& state, UvTransform& uv)
{
    ResourceManager& resources = coordinator.ResourceManager;
    // Animated sprites take their frame from the spritesheet of the animation's tag and state; a
    // frameIndex out of range is pulled to the last frame, written back to the Animation.
    if (renderer.animated)
    {
        if (Animation* animation = coordinator.GetComponent<Animation>(entity))
        {
            sheetKey.first = animation->AnimationTag;
            sheetKey.second = animation->StateNameText();
            const SpritesheetResult* sheet = resources.GetSpritesheet(sheetKey, animation->frameIndex,
                                                                      animation->finished, animation->HoldState);
            if (sheet->found)
            {
                const int frames = static_cast<int>(sheet->data.frames.size());
                if (animation->frameIndex < 0 || animation->frameIndex >= frames)
                    animation->frameIndex = frames - 1;
                const FrameRect& frame = sheet->data.frames[static_cast<std::size_t>(animation->frameIndex)];
                if (frame.width > 0.0f && frame.height > 0.0f)
                {
                    // Frame sizes as fractions of the sheet, and its columns; e.g. 64-pixel frames
                    // on a 512-pixel-wide sheet give a width of 0.125 and 8 columns.
                    const float frameWidth = frame.width / sheet->data.ssWidth;
                    const float frameHeight = frame.height / sheet->data.ssHeight;
                    const float columns = sheet->data.ssWidth / frame.width;
                    // Tiled animated sprites hand the frame to the shader; others bake it into
                    // their UVs, with columns rounded to the nearest and at least 1.
                    if (renderer.tileMode)
                    {
                        state.animation = 1.0f;
                        state.frameIndex = animation->frameIndex;
                        state.sheet[0] = frameWidth;
                        state.sheet[1] = frameHeight;
                        state.sheet[2] = columns;
                    }
                    else
                    {
                        uv = SheetFrame(animation->frameIndex, frameWidth, frameHeight,
                                        std::max(static_cast<int>(columns + 0.5f), 1));
                    }
                    return sheet->texture;
                }
            }
        }
        // No sheet for the current clip: the sprite's own picture when there is one, rather than
        // whatever sheet was drawn before it.
        const auto own = resources.Textures().find(renderer.textureName);
        return own == resources.Textures().end() ? 0 : resources.TextureToDraw(own->second.texture, drawingLevel);
    }
    // Still sprites reuse the last looked-up texture while names repeat, which the queue's order
    // by texture within a layer makes common.
    if (renderer.textureName != lastTextureName)
    {
        // TextureToDraw is handed drawingLevel, read as the frame began.
        lastTexture = resources.TextureToDraw(resources.GetTexture(renderer.textureName).texture, drawingLevel);
        lastTextureName = renderer.textureName;
    }
    return lastTexture;
}

void sRendererSystem::QueueText(Coordinator& coordinator, const Renderer& renderer, Entity entity)
{
    // A text without a Font component draws nothing.
    const Font* font = coordinator.GetComponent<Font>(entity);
    if (font == nullptr)
        return;
    const FontInfo& face = coordinator.ResourceManager.GetFont(font->type);
    // Built once per font type and then kept (see AtlasOf).
    const GlyphAtlas& atlas = AtlasOf(coordinator, font->type);
    DrawState state;
    state.texture = atlas.Texture();
    state.type = TypeText;
    state.depth = renderer.layer;
    std::copy(std::begin(font->color), std::end(font->color), state.textColour);
    std::shared_ptr<IBehaviour> holder;
    const IBehaviour* element = TextBoundToCamera(coordinator, entity, holder);
    // 1 marks the text as camera-bound for the shader.
    state.fontType = element != nullptr ? 1 : 0;

    // Screen positions are in the reference layout's units, whatever the window's pixels.
    const Vector2 origin = TextOrigin(*font, camera, ReferenceViewWidth, ReferenceViewHeight);
    Vector2 pen;
    const int first = static_cast<int>(frameVertices.size() / 4);
    // Six vertices of four floats: two triangles per glyph.
    float quad[24];
    for (char character : font->message)
    {
        const auto found = face.glyphs.find(character);
        GlyphAtlas::Region region;
        // A character the font has no glyph for is left out.
        if (found == face.glyphs.end() || !atlas.Find(character, region))
            continue;
        const Glyph& glyph = found->second;
        GlyphQuad(glyph, origin, pen, font->xScale, font->yScale, quad);
        for (int v = 0; v < 6; ++v)
        {
            // GlyphQuad's UVs run 0 to 1 over the glyph and are mapped into its atlas region; e.g.
            // a region at u 0.5 of width 0.25 takes u 1 to 0.75.
            quad[4 * v + 2] = region.u + quad[4 * v + 2] * region.width;
            quad[4 * v + 3] = region.v + quad[4 * v + 3] * region.height;
        }
        frameVertices.insert(frameVertices.end(), std::begin(quad), std::end(quad));
        AdvancePen(glyph, *font, pen);
    }
    // Camera-bound texts are moved as a whole once all their vertices are laid out.
    if (element != nullptr)
        AnchorText(first, ScreenElementPlacement(coordinator, *element));
    // A message with no drawable glyph gives a count of 0, which AddRun drops.
    AddRun(DrawRun::Text, state, first, static_cast<int>(frameVertices.size() / 4) - first);
}

const GlyphAtlas& sRendererSystem::AtlasOf(Coordinator& coordinator, const std::string& face)
{
    auto found = atlases.find(face);
    if (found != atlases.end())
        return found->second;
    // The entry is made first and built in place; later calls find it and never build it again.
    GlyphAtlas& atlas = atlases[face];
    atlas.Build(coordinator.ResourceManager.GetFont(face));
    return atlas;
}

void sRendererSystem::QueueDueBatches()
{
    // Each batch whose depth is at or below the highest layer queued so far goes in once, in batch
    // order; drawn keeps later entities from queueing it again. E.g. after a sprite at layer 2, of
    // batches at depths 1 and 3 only the first is queued.
    for (std::size_t i = 0; i < batches.size(); ++i)
    {
        if (!batches[i].drawn && maxLayer >= batches[i].depth)
        {
            DrawRun run;
            run.kind = DrawRun::Batch;
            run.batch = static_cast<int>(i);
            // A batch takes the pass the queue is in at that moment.
            run.overWorld = queueingOverWorld;
            runs.push_back(run);
            batches[i].drawn = true;
        }
    }
}

void sRendererSystem::AddRun(DrawRun::Kind kind, const DrawState& state, int first, int count)
{
    if (count <= 0)
        return;
    if (!runs.empty())
    {
        DrawRun& last = runs.back();
        // A draw joins the last run only when it continues that run's vertices with the same kind,
        // state and pass and the run has no scissor; e.g. a run of 6 from vertex 0 and a draw of 6
        // from vertex 6 become one run of 12.
        if (last.kind == kind && !last.scissored && last.first + last.count == first && last.state == state &&
            last.overWorld == queueingOverWorld)
        {
            last.count += count;
            return;
        }
    }
    DrawRun run;
    run.kind = kind;
    run.state = state;
    run.first = first;
    run.count = count;
    run.overWorld = queueingOverWorld;
    runs.push_back(run);
}

void sRendererSystem::SubmitRuns(Coordinator& coordinator)
{
    // With nothing to draw, the world target is still composited onto the framebuffer when it is
    // on.
    if (runs.empty() && cursorRuns.empty())
    {
        if (worldTargetOn)
            CompositeWorld(coordinator);
        return;
    }
    // One upload for the whole frame, into storage kept from frame to frame.
    UploadGrowing(streamBuffer, streamCapacity, frameVertices.data(), frameVertices.size() * sizeof(float));
    lightSets.Upload();
    // -1 makes BindLightSet bind the first set any run asks for.
    boundLightSet = -1;
    DrawLightCache();
    bool scissoring = false;
    for (const DrawRun& run : runs)
    {
        // The first run over the world composites the world target first, with the scissor turned
        // off for it.
        if (run.overWorld && !worldComposited)
        {
            if (scissoring)
                glDisable(GL_SCISSOR_TEST);
            scissoring = false;
            CompositeWorld(coordinator);
        }
        // A run the clear has painted already, or one a later draw paints over.
        if (run.kind != DrawRun::Batch && run.count == 0)
            continue;
        switch (run.kind)
        {
        case DrawRun::Sprites:
            ApplySpriteState(run.state, UseProgramFor(run.kind, run.state));
            BindVertexArray(spriteStream);
            break;
        case DrawRun::Text:
            ApplyTextState(run.state, UseProgramFor(run.kind, run.state));
            BindVertexArray(textStream);
            break;
        // Batches take the base program with blending on and draw themselves; the per-run state
        // below is not applied to them.
        case DrawRun::Batch:
            UseProgram(uniforms);
            SetBlending(true);
            DrawInstanceBatch(coordinator, static_cast<std::size_t>(run.batch));
            continue;
        }
        SetBlending(run.state.blend);
        if (run.state.lightSet >= 0)
            BindLightSet(run.state.lightSet);
        // Uncached lit sprites get the light counts of their set, or the whole frame's when they
        // have none.
        if (run.state.Lit() && !run.state.cachedLight && run.kind == DrawRun::Sprites)
            SetLightCountsOn(run.state);
        if (run.scissored != scissoring)
        {
            if (run.scissored)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
            scissoring = run.scissored;
        }
        // Set for every scissored run, as each may carry its own box.
        if (run.scissored)
            glScissor(run.scissor[0], run.scissor[1], run.scissor[2], run.scissor[3]);
        BindTexture(run.state.texture);
        BindSampler(run.state.repeat);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        // A software rasteriser shades nothing until the commands are flushed: every so many
        // draws it is handed what it has, and shades those while the rest are being set up.
        if (++drawsSinceFlush == DrawsPerFlush)
        {
            glFlush();
            drawsSinceFlush = 0;
        }
    }
    if (scissoring)
        glDisable(GL_SCISSOR_TEST);
    // When no run was over the world, the world target is composited after the last run.
    if (worldTargetOn && !worldComposited)
        CompositeWorld(coordinator);
    // Texture unit 1 is left empty after a frame in which any draw read the light cache.
    if (lightCacheRead)
        glBindTextureUnit(1, 0);
    // The whole frame's lights at their bindings again, as anything drawing after the frame
    // expects them.
    if (boundLightSet >= 0)
    {
        BindFrameLights();
        SetLightCounts();
        boundLightSet = -1;
    }
}

void sRendererSystem::ApplySpriteState(const DrawState& state, RendererUniforms& to)
{
    // The vertices are in world units already.
    static const Matrix3 identity;
    to.SetInt(Uniform::Type, state.type);
    to.SetInt(Uniform::BindToCam, state.bindToCamera);
    to.SetFloat(Uniform::Opacity, state.opacity);
    to.SetFloat(Uniform::BaseLighting, state.lightingFactor);
    to.SetInt(Uniform::IgnoreLighting, state.ignoreLighting);
    to.SetFloat(Uniform::Depth, state.depth);
    to.SetVec3(Uniform::Tint, state.tint);
    to.SetMat3(Uniform::VaoToWorld, identity.m);
    to.SetVec3(Uniform::Color, 0.0f, 0.0f, 0.0f);
    to.SetFloat(Uniform::TextureLoaded, 1.0f);
    to.SetFloat(Uniform::Animation, state.animation);
    // Frame index and sheet data are set only for animated draws.
    if (state.animation > 0.5f)
    {
        to.SetInt(Uniform::Index, state.frameIndex);
        to.SetVec3(Uniform::SpriteSheetData, state.sheet);
    }
    to.SetInt(Uniform::TileEnabled, state.tileEnabled);
    if (state.tileEnabled != 0)
        to.SetVec2(Uniform::TileSize, state.tileSize[0], state.tileSize[1]);
}

void sRendererSystem::ApplyTextState(const DrawState& state, RendererUniforms& to)
{
    to.SetInt(Uniform::Type, state.type);
    to.SetFloat(Uniform::Depth, state.depth);
    to.SetVec3(Uniform::TextColor, state.textColour);
    to.SetInt(Uniform::FontType, state.fontType);
}

void sRendererSystem::PlayCameraShake(Coordinator& coordinator)
{
    Transform* view = CameraTransform(coordinator);
    Vector2 textOffset;
    // While shaking, the camera sits at the origin plus a random offset scaled by the time left;
    // e.g. with 0.5 s left, magnitude 2 and a factor of 0.5, x moves by 0.5.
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
            // The third random value scaled by shakeRotation, clamped to 0 through FullTurn.
            view->rotation = std::clamp(r3 / ShakeRotationDivisor * shakeRotation, 0.0f, FullTurn);
        }
        // Text moves ten times the camera's offset.
        textOffset = {10.0f * (x - shakeOrigin.x), 10.0f * (y - shakeOrigin.y)};
        // Elapsed time advances after the position is set, so the first shaken frame uses the
        // whole duration.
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
        // Both back to 0, so this branch and the shaking one stay off until a new shake is set.
        shakeElapsed = 0.0f;
        shakeDuration = 0.0f;
    }
    else if (view != nullptr)
    {
        // At rest the camera never turns.
        view->rotation = 0.0f;
    }
    // Passed every frame, zero when no shake runs, so a text offset never outlives its shake.
    if (sFontSystem* fonts = FindFontSystem(coordinator))
        fonts->textOffset = textOffset;
}

void sRendererSystem::AnchorText(int firstVertex, const ScreenPlacement& placement)
{
    // A screen text moves as a whole, by as much as its placement moves its middle: its letters
    // are never stretched.
    const std::size_t begin = static_cast<std::size_t>(firstVertex) * 4;
    // Nothing moves when the text laid no vertices or its placement does not move.
    if (begin >= frameVertices.size() || !placement.Moves())
        return;
    float minX = frameVertices[begin];
    float maxX = minX;
    float minY = frameVertices[begin + 1];
    float maxY = minY;
    for (std::size_t i = begin; i < frameVertices.size(); i += 4)
    {
        minX = std::min(minX, frameVertices[i]);
        maxX = std::max(maxX, frameVertices[i]);
        minY = std::min(minY, frameVertices[i + 1]);
        maxY = std::max(maxY, frameVertices[i + 1]);
    }
    // Taken relative to the camera, as Place works on offsets from it (see QueueEntity).
    const Vector2 middle = {(minX + maxX) * 0.5f - camera.x, (minY + maxY) * 0.5f - camera.y};
    const Vector2 placed = placement.Place(middle);
    const Vector2 shift = {placed.x - middle.x, placed.y - middle.y};
    for (std::size_t i = begin; i < frameVertices.size(); i += 4)
    {
        frameVertices[i] += shift.x;
        frameVertices[i + 1] += shift.y;
    }
}
