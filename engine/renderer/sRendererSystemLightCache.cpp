#include "engine/core/Coordinator.h"
#include "engine/renderer/sRendererSystem.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// The light cache: which frames read it, the light pass that draws its missing tiles, and the
// lattice of world points where every lit world draw takes its light (which the cache and the
// draws that work their light out agree on to the last bit).

void sRendererSystem::ComputeLattice(const Coordinator& coordinator)
{
    // A pixel to device coordinates through the viewport, then back through the camera: the
    // camera's matrix is a turn, a scale and a shift, (a c tx, b d ty) by rows.
    const float* toDevice = coordinator.WorldViewProjection.m;
    const double a = toDevice[0];
    const double b = toDevice[1];
    const double c = toDevice[3];
    const double d = toDevice[4];
    const double determinant = a * d - b * c;
    // Device x = sx px + ox, device y = sy py + oy.
    const double sx = 2.0 / std::max(viewport[2], 1);
    const double sy = 2.0 / std::max(viewport[3], 1);
    const double ox = -1.0 - sx * viewport[0] - toDevice[6];
    const double oy = -1.0 - sy * viewport[1] - toDevice[7];
    // A pixel p lies at the world point L p + t, with L = (camera turn and scale)^-1 diag(sx, sy);
    // in lattice steps that is p + L^-1 t = p + (ox / sx, oy / sy). Lattice point q stands at
    // L (q + 1/2), so the middle of pixel (0, 0), at (1/2, 1/2), is nearest the index
    // floor(shift + 1/2); a camera whose pixels' middles fall on the lattice (one standing on
    // whole pixels) lights each pixel at its very middle.
    const double shiftX = std::floor(ox / sx + 0.5);
    const double shiftY = std::floor(oy / sy + 0.5);
    // Beyond this the lattice's indices are not all whole floats, nor is the world's place useful.
    constexpr double Farthest = 1 << 22;
    latticeValid = viewport[2] > 0 && viewport[3] > 0 && determinant != 0.0 && std::isfinite(determinant) &&
                   std::abs(shiftX) < Farthest && std::abs(shiftY) < Farthest;
    std::fill(std::begin(latticeToWorld), std::end(latticeToWorld), 0.0f);
    latticeToWorld[8] = 1.0f;
    pixelToLattice[0] = 0;
    pixelToLattice[1] = 0;
    if (!latticeValid)
        return;
    // The inverse of (a c, b d) is (d -c, -b a) / determinant.
    const double columns[4] = {d / determinant * sx, -b / determinant * sx, -c / determinant * sy, a / determinant * sy};
    latticeToWorld[0] = static_cast<float>(columns[0]);
    latticeToWorld[1] = static_cast<float>(columns[1]);
    latticeToWorld[3] = static_cast<float>(columns[2]);
    latticeToWorld[4] = static_cast<float>(columns[3]);
    pixelToLattice[0] = static_cast<int>(shiftX);
    pixelToLattice[1] = static_cast<int>(shiftY);
}

void sRendererSystem::LatticeToWorld(double x, double y, float& worldX, float& worldY) const
{
    worldX = static_cast<float>(latticeToWorld[0] * (x + 0.5) + latticeToWorld[3] * (y + 0.5));
    worldY = static_cast<float>(latticeToWorld[1] * (x + 0.5) + latticeToWorld[4] * (y + 0.5));
}

LightSets::Region sRendererSystem::LatticeSlack(const LightSets::Region& region) const
{
    // A fragment takes its light at the lattice point nearest its middle: up to half a lattice
    // step away on each axis, from anywhere on its pixel. A step is taken whole, for rounding.
    const float slackX = std::abs(latticeToWorld[0]) + std::abs(latticeToWorld[3]);
    const float slackY = std::abs(latticeToWorld[1]) + std::abs(latticeToWorld[4]);
    return {region.minX - slackX, region.minY - slackY, region.maxX + slackX, region.maxY + slackY};
}

void sRendererSystem::RecordPackedLight(Entity entity, bool spot, int index)
{
    const auto i = static_cast<std::size_t>(index);
    PackedLight light;
    light.entity = entity;
    light.spot = spot;
    const float* place = spot ? &spotBlock.positionsAndDirections[4 * i] : &ambientBlock.positions[4 * i];
    const float* colour = spot ? &spotBlock.colours[4 * i] : &ambientBlock.colours[4 * i];
    const float* intensity = spot ? &spotBlock.intensities[4 * i] : &ambientBlock.intensities[4 * i];
    light.values = {place[0], place[1], spot ? place[2] : 0.0f, spot ? place[3] : 0.0f, colour[0], colour[1], colour[2],
                    intensity[0], intensity[1], intensity[2], spot ? spotBlock.radii[i] : ambientBlock.radii[i], 0.0f};
    frameLights.push_back(light);
}

LightSets::Reach sRendererSystem::PackedLight::Reach() const
{
    return {values[0], values[1], values[10], values[2], values[3]};
}

void sRendererSystem::BuildLightKey()
{
    // What changes the light at every lattice point: the lattice (the camera's zoom and turn, and
    // the viewport, which also sets the cache's layout) and the walls. Where the camera stands is
    // not in it: the lattice is fixed in the world. The lights are not either: each that changes
    // has only the tiles it reaches drawn again (see FindChangedLights).
    lightKey.clear();
    lightKey.insert(lightKey.end(), std::begin(viewport), std::end(viewport));
    lightKey.insert(lightKey.end(), std::begin(latticeToWorld), std::end(latticeToWorld));
    // Every wall, not only those near the view: one that comes near or goes changes no light the
    // view shows. A fragment is shadowed by any wall between it and the light, so their order
    // changes nothing either (they are sorted, by their bits, for a total order).
    sortedWalls.clear();
    if (frameOccluders != nullptr)
        sortedWalls.assign(frameOccluders->begin(), frameOccluders->end());
    const auto bits = [](const WallSegment& wall) {
        std::array<std::uint32_t, 4> words{};
        std::memcpy(words.data(), &wall, sizeof(words));
        return words;
    };
    std::sort(sortedWalls.begin(), sortedWalls.end(),
              [&](const WallSegment& a, const WallSegment& b) { return bits(a) < bits(b); });
    lightKey.push_back(static_cast<float>(sortedWalls.size()));
    for (const WallSegment& wall : sortedWalls)
        lightKey.insert(lightKey.end(), {wall.x0, wall.y0, wall.x1, wall.y1});
    // When the walls near the view fill the shader's block, which of them it holds depends on
    // where the view is.
    if (wallCount >= WallBlock::Capacity)
        lightKey.insert(lightKey.end(), wallBlock.segments.begin(), wallBlock.segments.end());
}

bool sRendererSystem::FindChangedLights()
{
    changedLights.clear();
    // Lights that stayed as they were must add up in the order they did (ambient lights before
    // spot lights, each in the order packed), or a tile could come out a bit apart.
    int lastAmbient = -1;
    int lastSpot = -1;
    bool inOrder = true;
    for (const PackedLight& before : cachedLights)
    {
        int now = -1;
        for (std::size_t i = 0; i < frameLights.size() && now < 0; ++i)
            if (frameLights[i].entity == before.entity && frameLights[i].spot == before.spot)
                now = static_cast<int>(i);
        if (now >= 0 && frameLights[static_cast<std::size_t>(now)].values == before.values)
        {
            int& last = before.spot ? lastSpot : lastAmbient;
            inOrder = inOrder && now > last;
            last = now;
            continue;
        }
        changedLights.push_back(before.Reach());
        if (now >= 0)
            changedLights.push_back(frameLights[static_cast<std::size_t>(now)].Reach());
    }
    for (const PackedLight& light : frameLights)
        if (std::none_of(cachedLights.begin(), cachedLights.end(), [&](const PackedLight& before) {
                return before.entity == light.entity && before.spot == light.spot;
            }))
            changedLights.push_back(light.Reach());
    return inOrder;
}

LightSets::Region sRendererSystem::CacheTileRegion(std::int64_t latticeX, std::int64_t latticeY) const
{
    constexpr int Tile = LightCache::Tile;
    LightSets::Region region{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const auto& corner : {std::pair{0, 0}, std::pair{Tile - 1, 0}, std::pair{0, Tile - 1}, std::pair{Tile - 1, Tile - 1}})
    {
        float x = 0.0f;
        float y = 0.0f;
        LatticeToWorld(static_cast<double>(latticeX + corner.first), static_cast<double>(latticeY + corner.second), x, y);
        region = {std::min(region.minX, x), std::min(region.minY, y), std::max(region.maxX, x), std::max(region.maxY, y)};
    }
    return LatticeSlack(region);
}

void sRendererSystem::ConsiderLightCache()
{
    lightCacheRead = false;
    cacheTiles.clear();
    lightCacheUse = LightCache::Use::None;
    // A scene without lights (a menu) lights nothing: it asks for no cache, and one that a level
    // left behind goes once unread for a while.
    if (drawPlainly || !useLightCache || !latticeValid || (spotLights.empty() && ambientLights.empty()))
        return;
    BuildLightKey();
    // The tiles a light reached or reaches now that changed since are drawn again; if lights
    // that stayed come in another order, every tile is.
    const bool held = lightCache.Holds(lightKey);
    if (held)
    {
        if (!FindChangedLights())
            lightCache.DropTiles([](std::int64_t, std::int64_t) { return true; });
        else if (!changedLights.empty())
            lightCache.DropTiles([this](std::int64_t x, std::int64_t y) {
                const LightSets::Region region = CacheTileRegion(x, y);
                return std::any_of(changedLights.begin(), changedLights.end(),
                                   [&](const LightSets::Reach& light) { return LightSets::MayLight(light, region); });
            });
    }
    LightCache::LatticeBox view;
    view.minX = static_cast<std::int64_t>(viewport[0]) + pixelToLattice[0];
    view.minY = static_cast<std::int64_t>(viewport[1]) + pixelToLattice[1];
    view.maxX = view.minX + viewport[2] - 1;
    view.maxY = view.minY + viewport[3] - 1;
    lightCacheUse = lightCache.Consider(lightKey, view);
    // The held tiles now agree with this frame's lights, or there are none yet. Otherwise (a
    // camera shake or a zoom, for a few frames) they still hold the light of the lights last
    // kept: a lamp that goes out or an explosion that ends meanwhile must still drop its tiles
    // once the key comes back.
    if (held || lightCacheUse != LightCache::Use::None)
        cachedLights = frameLights;
    if (lightCacheUse == LightCache::Use::None)
        return;
    // A draw told to read the cache has no other light: the programs that draw and read it must
    // all be there (a variant that failed to build stands for "All", which reads no cache).
    const bool programs = Variant(VariantLightPass).Program() != uniforms.Program() &&
                          Variant(VariantCached).Program() != uniforms.Program() &&
                          Variant(VariantCached + 1).Program() != uniforms.Program();
    if (!programs || !lightCache.Target())
        lightCacheUse = LightCache::Use::None;
}

void sRendererSystem::QueueLightCache()
{
    if (lightCacheUse != LightCache::Use::Draw || !lightCacheRead)
        return;
    // Each tile with the lights and walls that matter to its lattice points.
    constexpr int Tile = LightCache::Tile;
    for (const LightCache::TileToDraw& missing : lightCache.TilesToDraw())
    {
        CacheTile tile;
        tile.slot[0] = missing.slotX;
        tile.slot[1] = missing.slotY;
        tile.texelToLattice[0] = static_cast<int>(missing.latticeX - missing.slotX * Tile);
        tile.texelToLattice[1] = static_cast<int>(missing.latticeY - missing.slotY * Tile);
        tile.lightSet = lightSets.SetFor(CacheTileRegion(missing.latticeX, missing.latticeY));
        cacheTiles.push_back(tile);
    }
    // A software rasteriser copies the whole draw state (some tens of kilobytes) into its frame's
    // memory at every change of it: the tiles are drawn together by set, each a quad of its own in
    // device coordinates whose texture coordinates carry its texels' shift to the lattice, so
    // that only a new set changes the state.
    std::stable_sort(cacheTiles.begin(), cacheTiles.end(),
                     [](const CacheTile& a, const CacheTile& b) { return a.lightSet < b.lightSet; });
    cacheQuadFirst = static_cast<int>(frameVertices.size() / 4);
    const float toDeviceX = 2.0f * Tile / static_cast<float>(lightCache.Width());
    const float toDeviceY = 2.0f * Tile / static_cast<float>(lightCache.Height());
    for (const CacheTile& tile : cacheTiles)
    {
        const float left = static_cast<float>(tile.slot[0]) * toDeviceX - 1.0f;
        const float right = static_cast<float>(tile.slot[0] + 1) * toDeviceX - 1.0f;
        const float bottom = static_cast<float>(tile.slot[1]) * toDeviceY - 1.0f;
        const float top = static_cast<float>(tile.slot[1] + 1) * toDeviceY - 1.0f;
        const float u = static_cast<float>(tile.texelToLattice[0]);
        const float v = static_cast<float>(tile.texelToLattice[1]);
        // Counter-clockwise, as the culling keeps.
        for (const auto& corner : {std::pair{left, bottom}, std::pair{right, bottom}, std::pair{right, top},
                                   std::pair{left, bottom}, std::pair{right, top}, std::pair{left, top}})
            frameVertices.insert(frameVertices.end(), {corner.first, corner.second, u, v});
    }
}

void sRendererSystem::DrawLightCache()
{
    if (!lightCacheRead)
        return;
    if (lightCacheUse == LightCache::Use::Draw)
    {
        RendererUniforms& pass = Variant(VariantLightPass);
        UseProgram(pass);
        // The tiles' quads are given in device coordinates.
        static const Matrix3 identity;
        pass.SetInt(Uniform::Type, 2);
        pass.SetInt(Uniform::BindToCam, 0);
        pass.SetInt(Uniform::IgnoreLighting, 0);
        pass.SetFloat(Uniform::Depth, 0.0f);
        pass.SetMat3(Uniform::VaoToWorld, identity.m);
        pass.SetMat3(Uniform::CamMtxWorldToNDC, identity.m);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, lightCache.Framebuffer());
        glViewport(0, 0, lightCache.Width(), lightCache.Height());
        SetBlending(false);
        BindVertexArray(spriteStream);
        for (std::size_t first = 0; first < cacheTiles.size();)
        {
            std::size_t last = first + 1;
            while (last < cacheTiles.size() && cacheTiles[last].lightSet == cacheTiles[first].lightSet)
                ++last;
            DrawState state;
            state.lightSet = cacheTiles[first].lightSet;
            BindLightSet(state.lightSet);
            SetLightCountsOn(state);
            glDrawArrays(GL_TRIANGLES, cacheQuadFirst + 6 * static_cast<int>(first), 6 * static_cast<int>(last - first));
            first = last;
        }
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(frameFramebuffer));
        lightCache.Drawn();
    }
    glBindTextureUnit(1, lightCache.Texture());
    // Where the cache's readers find a lattice point's texel.
    for (int key : {VariantCached, VariantCached + 1})
    {
        RendererUniforms& reader = Variant(key);
        reader.SetIVec2(Uniform::PixelToCache, static_cast<int>(pixelToLattice[0] - lightCache.BaseX()),
                        static_cast<int>(pixelToLattice[1] - lightCache.BaseY()));
        reader.SetIVec2(Uniform::CacheSize, lightCache.Width(), lightCache.Height());
    }
}
