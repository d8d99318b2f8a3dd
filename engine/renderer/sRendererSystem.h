#pragma once
#include "engine/core/ScreenFit.h"
#include "engine/core/Vector2.h"
#include "engine/core/sSystemBase.h"
#include "engine/platform/AssetRecords.h"
#include "engine/platform/ShaderProgram.h"
#include "engine/renderer/BuiltInMeshes.h"
#include "engine/renderer/DrawQueue.h"
#include "engine/renderer/DrawRun.h"
#include "engine/renderer/GlyphAtlas.h"
#include "engine/renderer/InstanceBatch.h"
#include "engine/renderer/LightCache.h"
#include "engine/renderer/LightPacking.h"
#include "engine/renderer/LightSets.h"
#include "engine/renderer/MeshRecord.h"
#include "engine/renderer/RendererUniforms.h"
#include "engine/renderer/ShowingTexels.h"
#include "engine/renderer/SpriteVertices.h"
#include "engine/renderer/TextureCoverage.h"
#include "engine/renderer/WorldTarget.h"

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

class Identifier;
class Renderer;
class Transform;

// The only system that draws. Every frame it sets up the camera, sorts its members by layer
// (then texture), uploads the lights and walls near the view, draws sprites, spritesheet frames,
// tiled textures, interface images and text with the one program "All", and plays the camera
// shake.
//
// Each entity's mesh is placed in the world on the CPU (positions through its model matrix,
// texture coordinates into its frame or tiles) and all of a frame's vertices go to the GPU in
// one upload; entities that follow one another with the same texture and the same uniform values
// are then drawn with one call. Every draw sets the uniforms of its own state, and the state cache
// follows the real GL bindings (vertex array, texture, sampler), so an entity is always drawn with
// its own mesh, texture, tiling, space and frame.
//
// Each draw is also made with only what it needs, for software rasterisers, which pay for every
// instruction of a shader on every fragment: a variant of "All" without the parts it cannot use,
// only the lights that reach it and the walls that can shadow them (see LightSets; a lit sprite
// over more than a tile of the screen is drawn tile by tile), no blend when it is opaque and
// over a tile, no depth test while draws come in layer order, no draw under a later opaque
// rectangle or where its picture is clear, and the clear instead of a first draw of one colour.
// While the frame's lights, walls and view stay as they were, its lit draws read their light from
// the light cache (see LightCache) instead of working it out. The picture is the same as drawing
// everything plainly (drawPlainly).
class sRendererSystem : public sSystemBase
{
public:
    static constexpr const char* ClassName = "sRendererSystem";
    // Lights and walls are kept when they lie this far outside the view.
    static constexpr float AmbientLightMargin = 200.0f;
    static constexpr float SpotLightMargin = 400.0f;
    static constexpr float WallMargin = 400.0f;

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

    // Instanced drawing of the entities that share one of instancedTextures (up to
    // InstanceBatch::MaxInstances each): the batch of that name is made or refreshed from them, and
    // drawn once the queue has reached its layer.
    void BuildInstanceBatch(Coordinator& coordinator, const std::set<Entity>& members, const std::string& textureName);
    void DrawInstanceBatch(Coordinator& coordinator, std::size_t index);
    std::set<Entity> EntitiesWithTexture(Coordinator& coordinator, const std::string& textureName);

    // --- Set up once ------------------------------------------------------------------------
    std::vector<MeshRecord> meshes;
    std::uint32_t gridVertexArray = 0;
    std::uint32_t gridVertexBuffer = 0;
    std::uint32_t gridElementBuffer = 0;
    int gridVertexCount = 0;
    std::uint32_t ambientLightBuffer = 0;
    std::uint32_t spotLightBuffer = 0;
    std::uint32_t wallBuffer = 0;
    std::uint32_t program = 0;
    RendererUniforms uniforms;

    // --- Scene data, rebuilt by RefreshLightsAndBatches ---------------------------------------
    // Texture names drawn as instanced batches; nothing fills it in this game.
    std::vector<std::string> instancedTextures;
    // Draws every frame the plain way: each draw with the whole "All" program (lighting a world
    // sprite at the point under each pixel, as every lit draw does), the frame's whole lights and
    // walls, blending and the depth test, no light cache, and no clear standing in for a first draw.
    // The picture is the same either way; tests compare the two.
    bool drawPlainly = false;
    // Whether lit draws may read the light cache; off, they work their light out every frame and
    // draw otherwise as tailored. The picture is the same either way; tests compare the two.
    bool useLightCache = true;
    // Whether a framebuffer of many more pixels than the reference picture has the world drawn
    // through the world target (see WorldTarget); off, it is drawn straight into the framebuffer,
    // as on smaller ones.
    bool useWorldTarget = true;
    // Whether, through the world target, a soft picture over the whole screen that comes before
    // every other draw over the world (a vignette: a camera-bound picture magnified at least twice
    // on the target) is drawn into the target with the world and scaled with it; off, it is drawn
    // at the framebuffer's own size like every draw over the world. Its picture is the same to the
    // eye (a picture magnified that much shows nothing as fine as the target's pixels, and its quad's
    // edges lie beyond the screen's, or across its very corners while the camera shakes), not to
    // the bit.
    bool softPicturesInTarget = true;
    // Whether a draw partly under later opaque rectangles is drawn only where they leave it
    // showing (see CutCoveredParts); off, it is drawn whole. The picture is the same either way.
    bool cutCoveredParts = true;
    // Whether a draw of one quad whose picture is clear in parts is held (by a scissor) to the
    // pixels where its picture can show anything (see ShrinkToShowingParts); off, it is drawn
    // over all of its quad (or its tile). The picture is the same either way.
    bool shrinkToShowingParts = true;
    std::vector<InstanceBatch> batches;
    std::vector<Entity> spotLights;
    std::vector<Entity> ambientLights;

    // --- Per frame ----------------------------------------------------------------------------
    std::vector<DrawEntry> drawQueue;
    float maxLayer = 0.0f;
    AmbientLightBlock ambientBlock;
    SpotLightBlock spotBlock;
    WallBlock wallBlock;
    int ambientCount = 0;
    int spotCount = 0;
    int wallCount = 0;

    // What the last frame's lit draws did with the light cache: worked out their own light (None),
    // drew the cache and read it (Draw), or read it as it was (Read).
    LightCache::Use LightCacheUse() const { return lightCacheRead ? lightCacheUse : LightCache::Use::None; }
    // Whether the light cache's picture is held now.
    bool LightCacheHeld() const { return lightCache.Texture() != 0; }
    // How many tiles of the light cache the last frame drew.
    int LightCacheTilesDrawn() const
    {
        return LightCacheUse() == LightCache::Use::Draw ? static_cast<int>(cacheTiles.size()) : 0;
    }

    // How many pixels the last frame's draws left out where their pictures are clear (see
    // ShrinkToShowingParts).
    long long ClearPixelsLeftOut() const { return clearPixelsLeftOut; }

    // The world target's size in the last frame that drew through it, or none when the last frame
    // drew the world straight into the framebuffer.
    WorldTarget::Size WorldTargetSize() const { return worldTargetOn ? worldTarget.Current() : WorldTarget::Size{}; }
    // How many soft pictures the last frame drew into the world target (see softPicturesInTarget).
    int SoftPicturesDrawnInTarget() const { return worldTargetOn ? softPicturesQueued : 0; }

    // --- Camera shake: started from outside by setting all five ---------------------------------
    float shakeElapsed = 0.0f;
    float shakeDuration = 0.0f;
    float shakeMagnitude = 0.0f;
    float shakeRotation = 0.0f;
    Vector2 shakeOrigin;

private:
    bool Ready() const { return initialised; }
    void CreateGridOutline(Coordinator& coordinator);
    void CreateLightBuffers();
    void CreateStream();
    void ApplyFixedState();
    void AssignRenderKinds(Coordinator& coordinator);
    static void AssignRenderKind(Renderer& renderer, const Identifier& identifier);
    void PackAllLights(Coordinator& coordinator);
    void UploadAmbientLights();
    void UploadSpotLights();
    void UploadWalls();
    void SetLightCounts();

    // Frame steps.
    void BeginFrame();
    void SetUpCamera(Coordinator& coordinator);
    void BuildDrawQueue(Coordinator& coordinator);
    // The queue becomes the frame's vertices and draws; then the draws are made.
    void BuildRuns(Coordinator& coordinator);
    bool QueueEntity(Coordinator& coordinator, Renderer& renderer, Entity entity);
    // A camera-bound sprite is drawn where its placement puts it (see PlaceScreenElement).
    void QueueSprite(Coordinator& coordinator, Renderer& renderer, Entity entity, const Transform& transform,
                     bool boundToCamera, const ScreenPlacement& placement);
    void QueueText(Coordinator& coordinator, const Renderer& renderer, Entity entity);
    // The cursor over a picture with bars is queued apart (never culled to the picture), and drawn
    // after everything else with the whole framebuffer as its viewport, so it shows over the bars.
    void QueueCursorOverBars(Coordinator& coordinator, Renderer& renderer, Entity entity, const Transform& transform);
    void DrawCursorOverBars(Coordinator& coordinator);
    // Moves the screen text whose vertices start at this vertex as its placement moves its middle.
    void AnchorText(int firstVertex, const ScreenPlacement& placement);
    void QueueDueBatches();
    void AddRun(DrawRun::Kind kind, const DrawState& state, int first, int count);
    void SubmitRuns(Coordinator& coordinator);
    // Shows the window's last frame when the frame loop leaves that to the renderer (see
    // WindowState::showLastFrame) and this frame is drawn into the window.
    void ShowLastFrame(int drawFramebuffer);
    void ApplySpriteState(const DrawState& state, RendererUniforms& to);
    void ApplyTextState(const DrawState& state, RendererUniforms& to);
    // The program a draw of that state is made with, made current, and its uniforms.
    RendererUniforms& UseProgramFor(DrawRun::Kind kind, const DrawState& state);
    void UseProgram(RendererUniforms& program);
    // The variant of "All" for a draw (see ProgramVariant), built on its first use.
    RendererUniforms& Variant(int key);
    void SetBlending(bool on);
    // Whether a texture's every texel is fully opaque (looked at once per texture).
    bool TextureOpaque(std::uint32_t texture);
    // Whether a sprite covers a tile's worth of the screen or more: enough for the choice of
    // blending to matter.
    bool CoversATileOfTheScreen(const Matrix3& toWorld, int modelID, bool boundToCamera, float viewHeight) const;
    struct TextureOpacity;
    const TextureOpacity& OpacityOf(std::uint32_t texture);
    // A box in window pixels.
    struct PixelBox
    {
        float minX = std::numeric_limits<float>::max();
        float minY = std::numeric_limits<float>::max();
        float maxX = std::numeric_limits<float>::lowest();
        float maxY = std::numeric_limits<float>::lowest();
    };
    // Drops the draws (or a large sprite's tiles) that a later opaque rectangle paints over whole.
    void SkipHiddenRuns(Coordinator& coordinator);
    // Walking the runs from the last back: the opaque rectangles of the runs after the one looked
    // at (coverRectangles), and the tiled sprite being passed, whose tiles paint its rectangle
    // together once all of them are passed.
    struct CoverWalk
    {
        int tiledSprite = -1;
        bool tiledSpriteCovers = false;
        PixelBox tiledCover;
    };
    // Before a run is looked at: a tiled sprite whose tiles are all passed joins the covers.
    void PassCoversBefore(const DrawRun& run, const Matrix3& toDevice, CoverWalk& walk);
    // After a run drawn whole is looked at: its opaque rectangles (each of its quads that is one)
    // join the covers.
    void AddCoverOf(const DrawRun& run, const Matrix3& toDevice);
    // Draws partly under later opaque rectangles are cut (by scissors) to the parts left showing.
    void CutCoveredParts(Coordinator& coordinator);
    // Whether the draw paints every pixel of a screen-aligned box with an opaque picture, and the box.
    bool OpaqueRectangle(const DrawRun& run, const Matrix3& toDevice, PixelBox& box);
    // Whether the draw is one quad on a screen-aligned rectangle at full opacity, and the box.
    bool ScreenAlignedQuad(const DrawRun& run, const Matrix3& toDevice, PixelBox& box);
    // Whether such a quad, its picture opaque only in part, samples nothing but the picture's opaque
    // core over a box of pixels (see OpaqueCoreOf), and that box.
    bool OpaqueCoreRectangle(const DrawRun& run, const Matrix3& toDevice, PixelBox& box);
    // The largest rectangle of fully opaque texels of a texture as x0, y0, x1, y1 (texels x0 to
    // x1 - 1 and y0 to y1 - 1, rows from the bottom), looked at once per texture of at most 512 by
    // 512 texels; empty without one.
    std::array<int, 4> OpaqueCoreOf(std::uint32_t texture);
    // Where a vertex of the frame lands in window pixels, and the box of a stretch of them.
    void PixelOf(int vertex, const Matrix3& toDevice, float& px, float& py) const;
    PixelBox PixelBoxOf(int first, int count, const Matrix3& toDevice) const;
    // Draws of one quad with a picture clear in parts are held to the box of pixels where it can
    // show anything: every fragment outside would be discarded as fully transparent.
    void ShrinkToShowingParts(Coordinator& coordinator);
    // Which texels of the draw's picture can show anything, when some cannot and the draw samples
    // it plainly (looked at once per texture of at most MostShowingTexels); else null.
    const ShowingTexels* ShowingOf(const DrawState& state);
    // Whether the point lies strictly inside the triangle of the three corners (either winding).
    static bool InsideTriangle(const Vector2* corners, float x, float y);
    // When the frame's first draw fills the whole screen with one colour, the clear does it.
    bool ClearWithFirstRun(Coordinator& coordinator);
    // Whether the frame's opaque draws paint every pixel of the screen, so that it needs no clear.
    bool OpaqueRunsFillScreen(Coordinator& coordinator);
    // A sprite's draw (a lit one's with the set of lights for its extent), or one draw per screen
    // tile of it, leaving out the tiles where its picture shows nothing.
    void QueueTiledSprite(const DrawState& state, int first, int count, const Matrix3& toDevice);
    // Where the draw's picture shows anything, when it has parts that show nothing and the draw
    // samples it plainly (looked at once per texture); else null.
    const TextureCoverage* CoverageOf(const DrawState& state);
    // The texel coordinates over the quad of the frame's vertices as a x + b y + c (u, then v).
    bool TexelMapping(int first, int count, int width, int height, float toTexels[6]) const;
    // Drops the runs left undrawn and joins neighbouring tiles of a sprite that have the same set.
    void JoinTiles();
    // The start of the rasteriser's tile holding the pixel row or column `from`, on a grid of
    // tiles that starts at `origin` (see tileGridY).
    static int TileGridStart(int from, int origin);
    void BindLightSet(int id);
    // The lattice of world points where lit world draws take their light, for this frame's camera
    // and viewport (see latticeToWorld and pixelToLattice).
    void ComputeLattice(const Coordinator& coordinator);
    // The world point of a lattice index (not necessarily whole).
    void LatticeToWorld(double x, double y, float& worldX, float& worldY) const;
    // A region of the world grown by what lies between a fragment and its lattice point.
    LightSets::Region LatticeSlack(const LightSets::Region& region) const;
    // Keeps what the shader reads of a light just packed, with its entity (see frameLights).
    void RecordPackedLight(Entity entity, bool spot, int index);
    // Whether this frame's lit world draws read the light cache, and whether it is drawn first.
    void ConsiderLightCache();
    // The key of the lattice and the walls the cache's tiles are lit with (see ConsiderLightCache).
    void BuildLightKey();
    // The lights (as they were or are now) that changed since the last frame lit as the cache's
    // tiles, into changedLights; false when the lights that stayed come in another order.
    bool FindChangedLights();
    // The region of the world that a tile of the cache lights.
    LightSets::Region CacheTileRegion(std::int64_t latticeX, std::int64_t latticeY) const;
    // When the cache is drawn this frame and a draw reads it: its tiles, their light sets and the
    // quad they are drawn from.
    void QueueLightCache();
    // The light pass into the cache, then the cache at its texture unit for the draws.
    void DrawLightCache();
    // The frame's whole lights and walls at the shader's storage bindings.
    void BindFrameLights();
    // The light counts of the draw's set (or of the frame) on the program in use.
    void SetLightCountsOn(const DrawState& state);
    void PlayCameraShake(Coordinator& coordinator);
    // The world target (see WorldTarget), where the framebuffer is large: the world's draws go to
    // the target, and from the first draw that lies over the world (a camera-bound element or the
    // cursor, see DrawnOverWorld) every later draw goes to the framebuffer at its own size, after
    // the world's picture is scaled onto it, so that the layers still come in their order.
    // BeginWorldTarget binds the target when this frame uses it; QueueOverWorld has the draws queued
    // from then on made for the framebuffer; CompositeWorld scales the world onto the framebuffer and
    // makes it the one drawn into.
    void BeginWorldTarget(Coordinator& coordinator);
    bool DrawnOverWorld(Coordinator& coordinator, const Renderer& renderer, Entity entity);
    void QueueOverWorld();
    // Queues the draw into the target when it is a soft picture over the whole screen (see
    // softPicturesInTarget), and then has the draws after it made over the world; false (and nothing
    // queued) otherwise.
    bool QueueSoftPictureInTarget(Coordinator& coordinator, Renderer& renderer, Entity entity);
    // How far into the screen from each of its corners a soft picture's edge may show, as a share
    // of the screen's longer side.
    static constexpr float CornerShare = 0.02f;
    void CompositeWorld(Coordinator& coordinator);
    // A box of framebuffer pixels that a draw over the world paints whole, as the box of the target's
    // pixels that show nowhere else once scaled (a pixel less on every side, for the filter).
    PixelBox OverWorldBoxInTarget(const PixelBox& box) const;
    void UseViewport(const int (&from)[4]);
    // The texture of a sprite: its spritesheet frame (filling in how the frame is sampled) when
    // it is animated and its clip has a sheet, else its own texture; 0 when it has none to show.
    std::uint32_t SpriteTexture(Coordinator& coordinator, Renderer& renderer, Entity entity, DrawState& state,
                                UvTransform& uv);
    const GlyphAtlas& AtlasOf(Coordinator& coordinator, const std::string& face);

    // GL bindings, each skipped while it is already in place.
    void BindVertexArray(std::uint32_t vertexArray);
    void BindTexture(std::uint32_t texture);
    void BindSampler(bool repeat);

    bool initialised = false;
    // "All" built again without the parts a draw cannot use: text alone, unlit sprites, and lit
    // sprites with or without ambient lights, spot lights and walls. A software rasteriser runs
    // every instruction of a shader for every fragment, so each draw takes the smallest. Built at
    // first use; one that fails to build leaves its draws to "All".
    struct ProgramVariant
    {
        ShaderProgram program;
        RendererUniforms uniforms;
        bool tried = false;
        // The frame whose camera the program's uniforms hold.
        std::uint32_t frame = 0;
    };
    // Text is one variant; sprites are 2 x (light) + (picks spritesheet frames ? 1 : 0), where
    // light is 0 unlit, else 1 + (ambient lights ? 1 : 0) + (spot lights ? 2 : 0) + (walls ? 4 : 0).
    // A lit sprite reading the light cache is VariantCached + (picks frames ? 1 : 0). The light
    // pass draws the cache. The whole program, lighting as the variants do (see PIXEL_LIGHT in
    // "All"), draws plainly and draws a lit sprite without a light set.
    static constexpr int VariantCached = 18;
    static constexpr int VariantText = 20;
    static constexpr int VariantLightPass = 21;
    static constexpr int VariantWhole = 22;
    static constexpr int VariantCount = 23;
    std::array<ProgramVariant, VariantCount> variants;
    std::uint32_t frameNumber = 0;
    Coordinator* frameCoordinator = nullptr;
    std::uint32_t usedProgram = 0;
    bool blending = true;
    // Draws come in ascending layers, so the depth test passes every fragment and is left out,
    // unless an instanced batch may be drawn after a higher layer or a layer is not a number.
    bool depthTested = true;
    struct TextureOpacity
    {
        int width = 0;
        int height = 0;
        bool opaque = false;
        // Every texel the same (and opaque): its colour, as stored.
        bool solid = false;
        unsigned char colour[4] = {0, 0, 0, 0};
    };
    std::map<std::uint32_t, TextureOpacity> textureOpacity;
    std::map<std::uint32_t, TextureCoverage> textureCoverage;
    static constexpr int MostShowingTexels = 1024 * 1024;
    std::map<std::uint32_t, ShowingTexels> textureShowing;
    long long clearPixelsLeftOut = 0;
    // Each texture's width, height and opaque core (see OpaqueCoreOf).
    std::map<std::uint32_t, std::array<int, 6>> textureCores;
    // What lights each lit draw: a set per sprite, or per screen tile of a large one.
    LightSets lightSets;
    int boundLightSet = -1;
    // The frame's light kept while it stays the same; what it depends on (see ConsiderLightCache),
    // what this frame does with it, and whether one of its draws reads it.
    LightCache lightCache;
    std::vector<float> lightKey;
    // What the shader reads of a light, with its entity: position (and a spot light's direction),
    // colour, intensity and radius, as packed.
    struct PackedLight
    {
        Entity entity = 0;
        bool spot = false;
        std::array<float, 12> values{};
        LightSets::Reach Reach() const;
    };
    // This frame's lights in the order packed, and those the cache's tiles were last brought up
    // to date with (the last frame lit for the key its tiles hold, whatever frames with other
    // keys came after); the lights that changed in between (each as it was and as it is), whose
    // tiles are drawn again; the walls, sorted, for the key.
    std::vector<PackedLight> frameLights;
    std::vector<PackedLight> cachedLights;
    std::vector<LightSets::Reach> changedLights;
    std::vector<WallSegment> sortedWalls;
    // The lighting system's walls this frame, all of them (null without a lighting system).
    const std::vector<WallSegment>* frameOccluders = nullptr;
    LightCache::Use lightCacheUse = LightCache::Use::None;
    bool lightCacheRead = false;
    // The light pass's tiles, each with its place in the cache and the lattice and its light set,
    // in the order they are drawn, and where their quads (six of the frame's vertices each) start.
    struct CacheTile
    {
        // Its slot in the cache (see LightCache).
        int slot[2] = {0, 0};
        // Added to a texel of the tile, the lattice index it holds.
        int texelToLattice[2] = {0, 0};
        int lightSet = -1;
    };
    std::vector<CacheTile> cacheTiles;
    int cacheQuadFirst = 0;
    // The lattice (see LightCache): column-major, a lattice index (x, y, 1) to its point of the
    // world, one point a pixel at this frame's zoom and turn and a point on the world's origin
    // (uLatticeToWorld); and the lattice index of window pixel (0, 0), so that pixel (x, y) takes
    // its light at index (x, y) plus this (uPixelToLattice). Not valid for a camera that shows
    // nothing or stands too far out for the lattice's indices.
    float latticeToWorld[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int pixelToLattice[2] = {0, 0};
    bool latticeValid = false;
    // The world target, whether this frame draws through it, whether the draws being queued lie over
    // the world, and whether the world's picture is on the framebuffer yet; the target's viewport,
    // and the framebuffer's own viewport, tile grid and binding.
    WorldTarget worldTarget;
    bool worldTargetOn = false;
    bool queueingOverWorld = false;
    bool worldComposited = false;
    int softPicturesQueued = 0;
    int worldViewport[4] = {0, 0, 0, 0};
    int windowViewport[4] = {0, 0, 0, 0};
    int windowTileGridY = 0;
    int windowFramebuffer = 0;
    // The framebuffer the frame is drawn into.
    int frameFramebuffer = 0;
    int viewport[4] = {0, 0, 0, 0};
    // Where a row of the rasteriser's tiles starts, in the frame's window coordinates: a software
    // rasteriser bins the framebuffer in tiles of 64 pixels from its first row in memory, which
    // for the window is its top row (the window's y runs upward), for a texture its bottom one.
    int tileGridY = 0;
    // The side of a tile in pixels, the rasteriser's own.
    static constexpr int TilePixels = 64;
    // Draws between flushes within a frame (see SubmitRuns).
    static constexpr int DrawsPerFlush = 128;
    int drawsSinceFlush = 0;
    // Which cells of the screen the opaque draws paint whole (see OpaqueRunsFillScreen).
    std::vector<unsigned char> filledCells;
    // The opaque rectangles of the draws after the one being looked at (see SkipHiddenRuns).
    std::vector<PixelBox> coverRectangles;
    // The runs cut to their showing parts, and the parts of the one being cut (see CutCoveredParts).
    std::vector<DrawRun> cutRuns;
    std::vector<PixelBox> largestCovers;
    std::vector<std::array<int, 4>> showingParts;
    std::vector<std::array<int, 4>> partsLeft;
    // While joining tiles: the runs that end where the row being joined begins, those the row
    // reaches up, and the row's own runs.
    std::vector<std::size_t> reachingRow;
    std::vector<std::size_t> touchedRow;
    std::vector<DrawRun> rowRuns;
    RendererUniforms* currentUniforms = nullptr;
    std::uint32_t boundVertexArray = 0;
    std::uint32_t boundTexture = 0;
    std::uint32_t boundSampler = 0;
    // Samplers for plain (clamped) and tiled (repeated) drawing; they override the textures'
    // own wrap, so tiling one entity never changes how another samples the same texture.
    std::uint32_t clampSampler = 0;
    std::uint32_t repeatSampler = 0;
    // The frame's vertices (x, y, u, v) in one stream buffer, read as positions and texture
    // coordinates by sprites and as text vertices by text.
    std::uint32_t streamBuffer = 0;
    std::size_t streamCapacity = 0;
    std::uint32_t spriteStream = 0;
    std::uint32_t textStream = 0;
    std::vector<float> frameVertices;
    std::vector<DrawRun> runs;
    // The game's cursor while the picture has bars: drawn last, over the whole framebuffer.
    std::vector<DrawRun> cursorRuns;
    // The meshes' client-side data, to place them on the CPU.
    std::vector<MeshGeometry> geometry;
    std::map<std::string, GlyphAtlas> atlases;
    // Last texture looked up by name this frame.
    std::string lastTextureName;
    std::uint32_t lastTexture = 0;
    // Whether this frame draws a level being played (a scene with game logic): the pictures it
    // draws are kept loaded across the menus up to the next level (see ImageResidency).
    bool drawingLevel = false;
    SpritesheetKey sheetKey;
    Vector2 camera;
    float viewHalfWidth = 0.0f;
    float viewHalfHeight = 0.0f;
};
