/*
 * Turns entities into vertices and draw runs in the frame's draws. BeginFrame must run first: it
 * stores the camera, the view's half extents and the level flag, and clears the one-entry texture
 * cache that QueueEntity and its helpers then read. Queue collects entities that have a Renderer,
 * reading their render kind on first sight, skips those whose texture an instanced batch draws,
 * and sorts the rest. QueueEntity sends each entity down one of three paths: text laid out from a
 * glyph atlas, the cursor split into its own runs when bars show, or a culled and placed sprite
 * whose mesh is transformed on the CPU and handed to the sprite tiles or added as a run.
 */
#include "engine/renderer/EntityDraws.h"
#include "engine/components/Animation.h"
#include "engine/components/Font.h"
#include "engine/core/Identifier.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/sBehaviourSystem.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/components/CameraView.h"
#include "engine/renderer/InstanceBatches.h"
#include "engine/renderer/LightCachePass.h"
#include "engine/core/ScreenElementPlace.h"
#include "engine/renderer/SpriteTiles.h"
#include "engine/renderer/SpriteVertices.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/TextureSummaries.h"

#include <algorithm>

namespace
{
// Matched exactly against an Identifier's tags in AssignRenderKind.
const std::string InterfaceTag = "UI";
const std::string ButtonTag = "UIBUTTON";
const std::string ImageTag = "IMAGE";
const std::string TextTag = "TEXT";
const std::string AnimatedTag = "ANIMATED";

// Values written to DrawState::type: a world sprite, an interface sprite (render kind 1) and a
// text.
constexpr int TypeWorld = 2;
constexpr int TypeInterface = 5;
constexpr int TypeText = 6;

// The entity's behaviour, or null; never asserts when no behaviour system is registered.
IBehaviour* BehaviourOf(Coordinator& coordinator, Entity entity, std::shared_ptr<IBehaviour>& holder)
{
    // The coordinator's stored pointer is used first; otherwise the system is looked up by type
    // name, and dynamic_cast gives null if the system found is of another type.
    sBehaviourSystem* behaviours = coordinator.BehaviourSystem;
    if (behaviours == nullptr)
        behaviours =
            dynamic_cast<sBehaviourSystem*>(coordinator.SystemManager.FindSystemByName(TypeName<sBehaviourSystem>()));
    // The returned raw pointer is owned through `holder`, so it is valid only while the caller
    // keeps that shared_ptr alive.
    if (behaviours == nullptr || !behaviours->GetBehaviour(entity, holder))
        return nullptr;
    return holder.get();
}

// The picture is a 16:9 part of a measured framebuffer, with bars around it.
bool BarsShown(const ScreenFit& screen)
{
    // An unmeasured screen never counts as barred. For example, a 1920x1080 picture in a 1920x1200
    // framebuffer gives true, and a picture equal to the framebuffer gives false.
    return screen.measured && (screen.picture.width != screen.framebufferWidth ||
                               screen.picture.height != screen.framebufferHeight);
}

// Images, buttons and texts set to BindToCamera live in screen space: their behaviour, else null.
IBehaviour* BoundToCamera(Coordinator& coordinator, Entity entity, std::shared_ptr<IBehaviour>& holder)
{
    // Any screen element kind except None passes here, Text included, so a camera-bound text
    // behaviour also counts as bound for a sprite.
    IBehaviour* behaviour = BehaviourOf(coordinator, entity, holder);
    if (behaviour == nullptr || !behaviour->BindToCamera ||
        coordinator.Game().ScreenElementOf(*behaviour) == ScreenElementKind::None)
        return nullptr;
    return behaviour;
}

// Text follows the camera only for a camera-bound text behaviour; any other text, with or without
// a behaviour, stands in the world.
IBehaviour* TextBoundToCamera(Coordinator& coordinator, Entity entity, std::shared_ptr<IBehaviour>& holder)
{
    // Unlike BoundToCamera, this passes only the Text kind. An image or button behaviour on a text
    // entity therefore leaves that text in the world.
    IBehaviour* behaviour = BehaviourOf(coordinator, entity, holder);
    if (behaviour == nullptr || !behaviour->BindToCamera ||
        coordinator.Game().ScreenElementOf(*behaviour) != ScreenElementKind::Text)
        return nullptr;
    return behaviour;
}
}

// Holds references only, so every object passed in must outlive this one.
EntityDraws::EntityDraws(FrameDraws& draws, SpriteTiles& tiles, TextureSummaries& textures, LightCachePass& lightCache,
                         const RendererOptions& options)
    : draws(draws), tiles(tiles), textures(textures), lightCache(lightCache), options(options)
{
}

void EntityDraws::CreateMeshes()
{
    // A mesh's position in `geometry` is its mesh id, and QueueSprite indexes `geometry` by
    // renderer.modelID on that basis.
    for (int i = 0; i < BuiltInMeshCount; ++i)
        geometry.push_back(BuiltInMeshGeometry(i));
}

void EntityDraws::Release()
{
    // Each atlas frees its own resources before the map drops it. AtlasOf builds a new one on the
    // next text that needs that face.
    for (auto& entry : atlases)
        entry.second.Release();
    atlases.clear();
}

void EntityDraws::BeginFrame(Coordinator& coordinator)
{
    // Read once per frame; SpriteTexture passes it on when it picks the texture to draw.
    drawingLevel = coordinator.Game().LevelLoaded();
    // Cleared so the one-entry name cache never carries a texture over from an earlier frame.
    lastTextureName.clear();
    lastTexture = 0;
    camera = CameraPosition(coordinator);
    // For example, ViewHeight 10 with aspect 16/9 gives half extents of about 8.89 by 5, which
    // culling uses for world sprites.
    viewHalfWidth = coordinator.ViewHeight * coordinator.AspectRatio * 0.5f;
    viewHalfHeight = coordinator.ViewHeight * 0.5f;
}

void EntityDraws::AssignRenderKind(Renderer& renderer, const Identifier& identifier)
{
    // Set before the tags are read, so an entity with no matching tag keeps its default kind and
    // is not looked at again.
    renderer.renderKindAssigned = true;
    for (const std::string& tag : identifier.tags)
    {
        // The first interface or text tag decides and returns. ANIMATED does not return, so tags
        // {ANIMATED, TEXT} leave kind 2 with `animated` still true.
        if (tag == InterfaceTag || tag == ButtonTag || tag == ImageTag)
        {
            renderer.renderKind = 1;
            return;
        }
        if (tag == TextTag)
        {
            renderer.renderKind = 2;
            return;
        }
        if (tag == AnimatedTag)
        {
            renderer.renderKind = 0;
            renderer.animated = true;
        }
    }
}

const std::vector<DrawEntry>& EntityDraws::Queue(Coordinator& coordinator, const std::set<Entity>& entities,
                                                 const InstanceBatches& batches)
{
    // The member vector is reused each frame, which keeps its capacity; the returned reference is
    // valid until the next call.
    queue.clear();
    queue.reserve(entities.size());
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
        // Entities whose texture is drawn by an instanced batch are left out of the queue
        // entirely.
        if (batches.Batched(renderer->textureName))
            continue;
        queue.push_back({renderer, entity});
    }
    // Sorted into layer order before any entity is queued for drawing.
    SortDrawQueue(queue);
    return queue;
}

bool EntityDraws::DrawnOverWorld(Coordinator& coordinator, const Renderer& renderer, Entity entity)
{
    // Entity 0 is never taken for the cursor, even when CursorEntity is 0.
    if (entity == coordinator.CursorEntity && entity != 0)
        return true;
    std::shared_ptr<IBehaviour> holder;
    // Texts use the stricter text-only test, matching how QueueText decides whether a text follows
    // the camera.
    return renderer.renderKind == 2 ? TextBoundToCamera(coordinator, entity, holder) != nullptr
                                    : BoundToCamera(coordinator, entity, holder) != nullptr;
}

bool EntityDraws::QueueEntity(Coordinator& coordinator, Renderer& renderer, Entity entity, const DrawPass& pass)
{
    // Texts skip the transform lookup and culling, and always report that they queued a draw.
    if (renderer.renderKind == 2)
    {
        QueueText(coordinator, renderer, entity, pass);
        return true;
    }
    const Transform* transform = coordinator.GetComponent<Transform>(entity);
    if (transform == nullptr)
        return false;
    // The cursor over bars is never culled, because it may sit over the bars outside the picture.
    if (entity == coordinator.CursorEntity && entity != 0 && BarsShown(coordinator.Screen))
    {
        QueueCursorOverBars(coordinator, renderer, entity, *transform, pass);
        return true;
    }
    std::shared_ptr<IBehaviour> holder;
    const IBehaviour* element = BoundToCamera(coordinator, entity, holder);
    const bool bound = element != nullptr;
    // A camera-bound element is drawn over the reference layout as the picture shows it,
    // whatever the zoom, placed by its anchoring where the picture is not 16:9.
    const ScreenFit& screen = coordinator.Screen;
    // Camera-bound elements are culled against the interface's extent, whatever the zoom; other
    // sprites are culled against the view's extent.
    const float halfWidth = bound ? screen.InterfaceWidth() * 0.5f : viewHalfWidth;
    const float halfHeight = bound ? screen.InterfaceHeight() * 0.5f : viewHalfHeight;
    const ScreenPlacement placement = bound ? ScreenElementPlacement(coordinator, *element) : ScreenPlacement{};
    // The position is made relative to the camera, placed, and then made absolute again, so
    // culling tests where the sprite will actually be drawn.
    const Vector2 offset =
        placement.Place({transform->position.x - camera.x, transform->position.y - camera.y});
    const Vector2 shown = {camera.x + offset.x, camera.y + offset.y};
    // The scales are multiplied by the placement's stretch, so a stretched element is culled at
    // its drawn size.
    if (OutsideView(shown, transform->rotation, renderer.scaleX * placement.stretch.x,
                    renderer.scaleY * placement.stretch.y, camera, halfWidth, halfHeight))
        return false;
    QueueSprite(coordinator, renderer, entity, *transform, bound, placement, pass);
    return true;
}

void EntityDraws::QueueCursorOverBars(Coordinator& coordinator, Renderer& renderer, Entity entity,
                                      const Transform& transform, const DrawPass& pass)
{
    // The run count, the last run's count and the vertex count are recorded so that whatever
    // QueueSprite adds can be found afterwards.
    const std::size_t runsBefore = draws.runs.size();
    const int lastCountBefore = draws.runs.empty() ? 0 : draws.runs.back().count;
    const int firstVertex = draws.VertexCount();
    QueueSprite(coordinator, renderer, entity, transform, false, ScreenPlacement{}, pass);
    // Taken out of the frame's draws.runs, even where it joined the last one.
    if (draws.runs.size() == runsBefore && !draws.runs.empty() && draws.runs.back().count != lastCountBefore)
    {
        // The cursor's vertices were merged into the last run (same number of runs, larger count).
        // A copy of that run is cut down to them, and the shared run shrinks back. For example, if
        // the count went from 30 to 36, the cursor run starts at firstVertex with 6 vertices and
        // the last run returns to 30.
        DrawRun cursor = draws.runs.back();
        cursor.first = firstVertex;
        cursor.count = draws.runs.back().count - lastCountBefore;
        draws.runs.back().count = lastCountBefore;
        draws.cursorRuns.push_back(cursor);
        return;
    }
    // Otherwise every run added after runsBefore moves to cursorRuns. If nothing was drawn, the
    // range is empty and nothing changes.
    draws.cursorRuns.insert(draws.cursorRuns.end(), draws.runs.begin() + static_cast<std::ptrdiff_t>(runsBefore), draws.runs.end());
    draws.runs.resize(runsBefore);
}

void EntityDraws::QueueSprite(Coordinator& coordinator, Renderer& renderer, Entity entity, const Transform& transform,
                              bool boundToCamera, const ScreenPlacement& placement, const DrawPass& pass)
{
    if (renderer.textureName.empty())
        return;
    // Scene data is checked when read; a mesh id set later by code is still not trusted.
    if (renderer.modelID < 0 || static_cast<std::size_t>(renderer.modelID) >= geometry.size())
        return;
    // Filled partly by SpriteTexture: the animation fields read below are set only for an
    // animated, tiled sprite.
    DrawState state;
    UvTransform uv;
    state.texture = SpriteTexture(coordinator, renderer, entity, state, uv);
    if (state.texture == 0)
        return;
    // Render kind 1 gives an interface sprite; any other kind is drawn as a world sprite.
    state.type = renderer.renderKind == 1 ? TypeInterface : TypeWorld;
    state.bindToCamera = boundToCamera ? 1 : 0;
    state.opacity = renderer.opacity;
    state.lightingFactor = renderer.lightingFactor;
    state.ignoreLighting = renderer.ignoreLighting ? 1 : 0;
    // The light cache holds the light of the world target's pixels, if there is one.
    state.cachedLight = lightCache.Reads(state.Lit() && !boundToCamera && !pass.overWorld);
    state.depth = renderer.layer;
    std::copy(std::begin(renderer.tint), std::end(renderer.tint), state.tint);
    state.repeat = renderer.tileMode;
    if (renderer.tileMode)
    {
        // An animated, tiled sprite lets the shader repeat tiles inside its frame. Otherwise the
        // texture coordinates are scaled: a tile size of 3 by 2 multiplies u by 3 and v by 2.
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
    // Entries m[0..2] are the x axis and m[3..5] the y axis (m[6] and m[7] are the translation),
    // so this scales the mesh's local axes before the placement.
    for (int row = 0; row < 3; ++row)
    {
        toWorld.m[row] *= renderer.scaleX;
        toWorld.m[3 + row] *= renderer.scaleY;
    }
    if (placement.Moves())
    {
        // Stretched about the camera (the reference view's centre), then shifted.
        toWorld.m[0] *= placement.stretch.x;
        toWorld.m[3] *= placement.stretch.x;
        toWorld.m[1] *= placement.stretch.y;
        toWorld.m[4] *= placement.stretch.y;
        // For example, camera.x 10, m[6] 12, stretch 1.5 and shift 0.5 give 10 + 3 + 0.5 = 13.5.
        toWorld.m[6] = camera.x + (toWorld.m[6] - camera.x) * placement.stretch.x + placement.shift.x;
        toWorld.m[7] = camera.y + (toWorld.m[7] - camera.y) * placement.stretch.y + placement.shift.y;
    }
    // A draw of a fully opaque picture at full opacity covers what lies below exactly as its
    // blend would: it is drawn without one. (Draws smaller than a tile are not worth looking at.)
    const bool large = CoversATileOfTheScreen(coordinator.Screen, toWorld, renderer.modelID, boundToCamera, coordinator.ViewHeight);
    // drawPlainly always forces blending on. Otherwise blending is dropped only for a large draw
    // at opacity exactly 1 with a texture marked opaque.
    state.blend = options.drawPlainly || !(renderer.opacity == 1.0f && large && textures.Opaque(state.texture));
    const MeshGeometry& mesh = geometry[static_cast<std::size_t>(renderer.modelID)];
    const int first = draws.VertexCount();
    // FillIndexCount trims the mesh's index count by fillPercent. The triangles are appended to
    // draws.vertices already in world or screen space.
    const int count = AppendMeshTriangles(mesh, FillIndexCount(static_cast<int>(mesh.indices.size()), renderer.fillPercent),
                                          toWorld, uv, draws.vertices);
    // A draw that produced vertices goes to the sprite tiles with the view-projection of its
    // space; plain mode, or an empty draw, is added as a run directly.
    if (count > 0 && !options.drawPlainly)
        tiles.Queue(state, first, count, boundToCamera ? coordinator.ScreenViewProjection : coordinator.WorldViewProjection,
                    pass);
    else
        draws.AddRun(DrawRun::Sprites, state, first, count, pass.overWorld);
}

std::uint32_t EntityDraws::SpriteTexture(Coordinator& coordinator, Renderer& renderer, Entity entity, DrawState& state,
                                         UvTransform& uv)
{
    ResourceManager& resources = coordinator.ResourceManager;
    if (renderer.animated)
    {
        if (Animation* animation = coordinator.GetComponent<Animation>(entity))
        {
            // sheetKey is a member filled in place on each call.
            sheetKey.first = animation->AnimationTag;
            sheetKey.second = animation->StateNameText();
            const SpritesheetResult* sheet = resources.GetSpritesheet(sheetKey, animation->frameIndex,
                                                                      animation->finished, animation->HoldState);
            if (sheet->found)
            {
                const int frames = static_cast<int>(sheet->data.frames.size());
                // An out-of-range frame index is clamped to the last frame and written back to the
                // Animation component.
                if (animation->frameIndex < 0 || animation->frameIndex >= frames)
                    animation->frameIndex = frames - 1;
                const FrameRect& frame = sheet->data.frames[static_cast<std::size_t>(animation->frameIndex)];
                if (frame.width > 0.0f && frame.height > 0.0f)
                {
                    // For example, a 512x256 sheet with 128x128 frames gives a frame size of 0.25
                    // by 0.5 and 4 columns.
                    const float frameWidth = frame.width / sheet->data.ssWidth;
                    const float frameHeight = frame.height / sheet->data.ssHeight;
                    const float columns = sheet->data.ssWidth / frame.width;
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
                        // The column count is rounded to the nearest whole number and kept at
                        // least 1, so 3.9 becomes 4.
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
    // A one-entry cache: consecutive sprites with the same texture name share a single lookup.
    if (renderer.textureName != lastTextureName)
    {
        lastTexture = resources.TextureToDraw(resources.GetTexture(renderer.textureName).texture, drawingLevel);
        lastTextureName = renderer.textureName;
    }
    return lastTexture;
}

void EntityDraws::QueueText(Coordinator& coordinator, const Renderer& renderer, Entity entity, const DrawPass& pass)
{
    // A text without a Font draws nothing, yet QueueEntity still reports it as queued.
    const Font* font = coordinator.GetComponent<Font>(entity);
    if (font == nullptr)
        return;
    const FontInfo& face = coordinator.ResourceManager.GetFont(font->type);
    const GlyphAtlas& atlas = AtlasOf(coordinator, font->type);
    DrawState state;
    state.texture = atlas.Texture();
    state.type = TypeText;
    state.depth = renderer.layer;
    std::copy(std::begin(font->color), std::end(font->color), state.textColour);
    std::shared_ptr<IBehaviour> holder;
    const IBehaviour* element = TextBoundToCamera(coordinator, entity, holder);
    // fontType tells the text program whether the glyphs sit in screen space (1) or in the world
    // (0).
    state.fontType = element != nullptr ? 1 : 0;

    // Screen positions are in the reference layout's units, whatever the window's pixels.
    const Vector2 origin = TextOrigin(*font, camera, ReferenceViewWidth, ReferenceViewHeight);
    Vector2 pen;
    const int first = draws.VertexCount();
    // Six vertices of four floats each (x, y, u, v): two triangles per glyph.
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
            // The glyph's 0 to 1 coordinates are mapped into its atlas region. For example, region
            // u 0.5 with width 0.25 maps 1 to 0.75.
            quad[4 * v + 2] = region.u + quad[4 * v + 2] * region.width;
            quad[4 * v + 3] = region.v + quad[4 * v + 3] * region.height;
        }
        draws.vertices.insert(draws.vertices.end(), std::begin(quad), std::end(quad));
        AdvancePen(glyph, *font, pen);
    }
    if (element != nullptr)
        AnchorText(first, ScreenElementPlacement(coordinator, *element));
    // A run is added even when no glyph was laid out, in which case its count is 0.
    draws.AddRun(DrawRun::Text, state, first, draws.VertexCount() - first, pass.overWorld);
}

const GlyphAtlas& EntityDraws::AtlasOf(Coordinator& coordinator, const std::string& face)
{
    // Built once per face, on first use. References into the std::map stay valid as other faces
    // are inserted.
    auto found = atlases.find(face);
    if (found != atlases.end())
        return found->second;
    GlyphAtlas& atlas = atlases[face];
    atlas.Build(coordinator.ResourceManager.GetFont(face));
    return atlas;
}

void EntityDraws::AnchorText(int firstVertex, const ScreenPlacement& placement)
{
    // A screen text moves as a whole, by as much as its placement moves its middle: its letters
    // are never stretched.
    const std::size_t begin = static_cast<std::size_t>(firstVertex) * 4;
    if (begin >= draws.vertices.size() || !placement.Moves())
        return;
    float minX = draws.vertices[begin];
    float maxX = minX;
    float minY = draws.vertices[begin + 1];
    float maxY = minY;
    for (std::size_t i = begin; i < draws.vertices.size(); i += 4)
    {
        minX = std::min(minX, draws.vertices[i]);
        maxX = std::max(maxX, draws.vertices[i]);
        minY = std::min(minY, draws.vertices[i + 1]);
        maxY = std::max(maxY, draws.vertices[i + 1]);
    }
    // The middle of the text's bounding box, relative to the camera, is the point placed, so the
    // whole text shifts without being stretched.
    const Vector2 middle = {(minX + maxX) * 0.5f - camera.x, (minY + maxY) * 0.5f - camera.y};
    const Vector2 placed = placement.Place(middle);
    const Vector2 shift = {placed.x - middle.x, placed.y - middle.y};
    for (std::size_t i = begin; i < draws.vertices.size(); i += 4)
    {
        draws.vertices[i] += shift.x;
        draws.vertices[i + 1] += shift.y;
    }
}

bool EntityDraws::CoversATileOfTheScreen(const ScreenFit& screen, const Matrix3& toWorld, int modelID, bool boundToCamera,
                                         float viewHeight)
{
    // Only the two-triangle square is worth it: its area is four units of its mesh.
    if (modelID != 1)
        return false;
    // The determinant of the linear part gives the area scale, and the mesh's -1 to 1 square has
    // area 4. For example, scales of 2 and 3 give an area of 24.
    const float meshArea = 4.0f * std::abs(toWorld.m[0] * toWorld.m[4] - toWorld.m[1] * toWorld.m[3]);
    const float screenPixels = static_cast<float>(screen.picture.width) * static_cast<float>(screen.picture.height);
    const float visibleArea = boundToCamera ? screen.InterfaceWidth() * screen.InterfaceHeight()
                                            : viewHeight * viewHeight * screen.Aspect();
    // Compares the sprite's share of the visible area times the picture's pixels with one tile's
    // pixels, without dividing. For example, area 24 of a visible 160 on a 1920x1080 picture
    // covers about 311040 pixels.
    return meshArea * screenPixels >= static_cast<float>(DrawPass::TilePixels * DrawPass::TilePixels) * visibleArea;
}
