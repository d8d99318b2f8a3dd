#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/EngineTypes.h"
#include "engine/platform/assets/AssetRecords.h"
#include "engine/renderer/BuiltInMeshes.h"
#include "engine/renderer/DrawPass.h"
#include "engine/renderer/DrawQueue.h"
#include "engine/renderer/FrameDraws.h"
#include "engine/renderer/GlyphAtlas.h"
#include "engine/renderer/RendererOptions.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class Coordinator;
class Identifier;
class InstanceBatches;
class LightCachePass;
class Renderer;
struct ScreenFit;
struct ScreenPlacement;
class SpriteTiles;
class TextureSummaries;
class Transform;
struct UvTransform;

// Turns the frame's entities into draws: each entity's mesh placed in the world on the CPU
// (positions through its model matrix, texture coordinates into its frame or tiles), a text's
// glyphs laid out, a camera-bound element placed by its anchoring, and the draw's state (its
// texture, uniforms, whether it blends and reads the light cache) queued in the frame's draws.
class EntityDraws
{
public:
    EntityDraws(FrameDraws& draws, SpriteTiles& tiles, TextureSummaries& textures, LightCachePass& lightCache,
                const RendererOptions& options);

    // The client-side meshes, to place sprites with.
    void CreateMeshes();
    // Deletes the glyph atlases.
    void Release();
    // Reads what an entity is drawn as from its tags: an interface picture, a text, or a world
    // sprite (animated or not).
    static void AssignRenderKind(Renderer& renderer, const Identifier& identifier);

    // The frame's camera (set up already), and whether the frame draws a level being played.
    void BeginFrame(Coordinator& coordinator);
    // The entities to draw, in layer order (those left to instanced batches out).
    const std::vector<DrawEntry>& Queue(Coordinator& coordinator, const std::set<Entity>& entities,
                                        const InstanceBatches& batches);
    // How many entities the last frame queued.
    std::size_t Queued() const { return queue.size(); }
    // Whether an entity is drawn over the world: the cursor, or a camera-bound element.
    bool DrawnOverWorld(Coordinator& coordinator, const Renderer& renderer, Entity entity);
    // Queues the entity's draw in `pass`; false when it has nothing to draw (no transform, or
    // outside the view). The cursor over a picture with bars goes to the cursor's own draws.
    bool QueueEntity(Coordinator& coordinator, Renderer& renderer, Entity entity, const DrawPass& pass);
    // Whether this frame draws a level being played: the pictures it draws are kept loaded across
    // the menus up to the next level (see ImageResidency).
    bool DrawingLevel() const { return drawingLevel; }

private:
    // A camera-bound sprite is drawn where its placement puts it (see PlaceScreenElement).
    void QueueSprite(Coordinator& coordinator, Renderer& renderer, Entity entity, const Transform& transform,
                     bool boundToCamera, const ScreenPlacement& placement, const DrawPass& pass);
    void QueueText(Coordinator& coordinator, const Renderer& renderer, Entity entity, const DrawPass& pass);
    // The cursor over a picture with bars is queued apart (never culled to the picture), and drawn
    // after everything else with the whole framebuffer as its viewport, so it shows over the bars.
    void QueueCursorOverBars(Coordinator& coordinator, Renderer& renderer, Entity entity, const Transform& transform,
                             const DrawPass& pass);
    // Moves the screen text whose vertices start at this vertex as its placement moves its middle.
    void AnchorText(int firstVertex, const ScreenPlacement& placement);
    // The texture of a sprite: its spritesheet frame (filling in how the frame is sampled) when
    // it is animated and its clip has a sheet, else its own texture; 0 when it has none to show.
    std::uint32_t SpriteTexture(Coordinator& coordinator, Renderer& renderer, Entity entity, DrawState& state,
                                UvTransform& uv);
    const GlyphAtlas& AtlasOf(Coordinator& coordinator, const std::string& face);
    // Whether a sprite covers a tile's worth of the screen or more: enough for the choice of
    // blending to matter.
    static bool CoversATileOfTheScreen(const ScreenFit& screen, const Matrix3& toWorld, int modelID, bool boundToCamera,
                                       float viewHeight);

    FrameDraws& draws;
    SpriteTiles& tiles;
    TextureSummaries& textures;
    LightCachePass& lightCache;
    const RendererOptions& options;
    std::vector<MeshGeometry> geometry;
    std::map<std::string, GlyphAtlas> atlases;
    std::vector<DrawEntry> queue;
    // Last texture looked up by name this frame.
    std::string lastTextureName;
    std::uint32_t lastTexture = 0;
    bool drawingLevel = false;
    SpritesheetKey sheetKey;
    Vector2 camera;
    float viewHalfWidth = 0.0f;
    float viewHalfHeight = 0.0f;
};
