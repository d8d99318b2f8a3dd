#include "engine/renderer/LightCachePass.h"
#include "engine/renderer/GlStateCache.h"
#include "engine/renderer/ProgramVariants.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

void LightCachePass::BuildKey(const FrameLights& lights, const DrawPass& world)
{
    // What changes the light at every lattice point: the lattice (the camera's zoom and turn, and
    // the viewport, which also sets the cache's layout) and the walls. Where the camera stands is
    // not in it: the lattice is fixed in the world. The lights are not either: each that changes
    // has only the tiles it reaches drawn again (see FindChangedLights).
    key.clear();
    key.insert(key.end(), std::begin(world.viewport), std::end(world.viewport));
    key.insert(key.end(), std::begin(lights.Lattice().toWorld), std::end(lights.Lattice().toWorld));
    // Every wall, not only those near the view: one that comes near or goes changes no light the
    // view shows. A fragment is shadowed by any wall between it and the light, so their order
    // changes nothing either (they are sorted, by their bits, for a total order).
    sortedWalls.clear();
    if (lights.Occluders() != nullptr)
        sortedWalls.assign(lights.Occluders()->begin(), lights.Occluders()->end());
    const auto bits = [](const WallSegment& wall) {
        std::array<std::uint32_t, 4> words{};
        std::memcpy(words.data(), &wall, sizeof(words));
        return words;
    };
    std::sort(sortedWalls.begin(), sortedWalls.end(),
              [&](const WallSegment& a, const WallSegment& b) { return bits(a) < bits(b); });
    key.push_back(static_cast<float>(sortedWalls.size()));
    for (const WallSegment& wall : sortedWalls)
        key.insert(key.end(), {wall.x0, wall.y0, wall.x1, wall.y1});
    // When the walls near the view fill the shader's block, which of them it holds depends on
    // where the view is.
    if (lights.WallCount() >= WallBlock::Capacity)
        key.insert(key.end(), lights.Walls().segments.begin(), lights.Walls().segments.end());
}

bool LightCachePass::FindChangedLights(const FrameLights& lights)
{
    const std::vector<FrameLights::PackedLight>& frameLights = lights.Packed();
    changedLights.clear();
    // Lights that stayed as they were must add up in the order they did (ambient lights before
    // spot lights, each in the order packed), or a tile could come out a bit apart.
    int lastAmbient = -1;
    int lastSpot = -1;
    bool inOrder = true;
    for (const FrameLights::PackedLight& before : cachedLights)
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
    for (const FrameLights::PackedLight& light : frameLights)
        if (std::none_of(cachedLights.begin(), cachedLights.end(), [&](const FrameLights::PackedLight& before) {
                return before.entity == light.entity && before.spot == light.spot;
            }))
            changedLights.push_back(light.Reach());
    return inOrder;
}

LightSets::Region LightCachePass::TileRegion(const LightLattice& lattice, std::int64_t latticeX, std::int64_t latticeY)
{
    constexpr int Side = LightCache::Tile;
    LightSets::Region region{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const auto& corner : {std::pair{0, 0}, std::pair{Side - 1, 0}, std::pair{0, Side - 1}, std::pair{Side - 1, Side - 1}})
    {
        float x = 0.0f;
        float y = 0.0f;
        lattice.ToWorld(static_cast<double>(latticeX + corner.first), static_cast<double>(latticeY + corner.second), x, y);
        region = {std::min(region.minX, x), std::min(region.minY, y), std::max(region.maxX, x), std::max(region.maxY, y)};
    }
    return lattice.Slack(region);
}

void LightCachePass::Consider(const FrameLights& lights, const DrawPass& world, bool allowed, ProgramVariants& programs)
{
    read = false;
    tiles.clear();
    use = LightCache::Use::None;
    const LightLattice& lattice = lights.Lattice();
    // A scene without lights (a menu) lights nothing: it asks for no cache, and one that a level
    // left behind goes once unread for a while.
    if (!allowed || !lattice.valid || !lights.SceneLit())
        return;
    BuildKey(lights, world);
    // The tiles a light reached or reaches now that changed since are drawn again; if lights
    // that stayed come in another order, every tile is.
    const bool held = cache.Holds(key);
    if (held)
    {
        if (!FindChangedLights(lights))
            cache.DropTiles([](std::int64_t, std::int64_t) { return true; });
        else if (!changedLights.empty())
            cache.DropTiles([&](std::int64_t x, std::int64_t y) {
                const LightSets::Region region = TileRegion(lattice, x, y);
                return std::any_of(changedLights.begin(), changedLights.end(),
                                   [&](const LightSets::Reach& light) { return LightSets::MayLight(light, region); });
            });
    }
    LightCache::LatticeBox view;
    view.minX = static_cast<std::int64_t>(world.viewport[0]) + lattice.pixelToLattice[0];
    view.minY = static_cast<std::int64_t>(world.viewport[1]) + lattice.pixelToLattice[1];
    view.maxX = view.minX + world.viewport[2] - 1;
    view.maxY = view.minY + world.viewport[3] - 1;
    use = cache.Consider(key, view);
    // The held tiles now agree with this frame's lights, or there are none yet. Otherwise (a
    // camera shake or a zoom, for a few frames) they still hold the light of the lights last
    // kept: a lamp that goes out or an explosion that ends meanwhile must still drop its tiles
    // once the key comes back.
    if (held || use != LightCache::Use::None)
        cachedLights = lights.Packed();
    if (use == LightCache::Use::None)
        return;
    // A draw told to read the cache has no other light: the programs that draw and read it must
    // all be there (a variant that failed to build stands for "All", which reads no cache).
    const std::uint32_t all = programs.All().Program();
    const bool built = programs.Variant(ProgramVariants::LightPass).Program() != all &&
                       programs.Variant(ProgramVariants::Cached).Program() != all &&
                       programs.Variant(ProgramVariants::Cached + 1).Program() != all;
    if (!built || !cache.Target())
        use = LightCache::Use::None;
}

bool LightCachePass::Reads(bool mayRead)
{
    const bool reads = use != LightCache::Use::None && mayRead;
    read = read || reads;
    return reads;
}

void LightCachePass::QueueTiles(FrameLights& lights, FrameDraws& draws)
{
    if (use != LightCache::Use::Draw || !read)
        return;
    // Each tile with the lights and walls that matter to its lattice points.
    constexpr int Side = LightCache::Tile;
    for (const LightCache::TileToDraw& missing : cache.TilesToDraw())
    {
        Tile tile;
        tile.slot[0] = missing.slotX;
        tile.slot[1] = missing.slotY;
        tile.texelToLattice[0] = static_cast<int>(missing.latticeX - missing.slotX * Side);
        tile.texelToLattice[1] = static_cast<int>(missing.latticeY - missing.slotY * Side);
        tile.lightSet = lights.SetFor(TileRegion(lights.Lattice(), missing.latticeX, missing.latticeY));
        tiles.push_back(tile);
    }
    // A software rasteriser copies the whole draw state (some tens of kilobytes) into its frame's
    // memory at every change of it: the tiles are drawn together by set, each a quad of its own in
    // device coordinates whose texture coordinates carry its texels' shift to the lattice, so
    // that only a new set changes the state.
    std::stable_sort(tiles.begin(), tiles.end(), [](const Tile& a, const Tile& b) { return a.lightSet < b.lightSet; });
    quadFirst = draws.VertexCount();
    const float toDeviceX = 2.0f * Side / static_cast<float>(cache.Width());
    const float toDeviceY = 2.0f * Side / static_cast<float>(cache.Height());
    for (const Tile& tile : tiles)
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
            draws.vertices.insert(draws.vertices.end(), {corner.first, corner.second, u, v});
    }
}

void LightCachePass::Draw(GlStateCache& gl, ProgramVariants& programs, FrameLights& lights, const DrawPass& world,
                          std::uint32_t stream)
{
    if (!read)
        return;
    if (use == LightCache::Use::Draw)
    {
        RendererUniforms& pass = programs.Variant(ProgramVariants::LightPass);
        gl.UseProgram(pass);
        // The tiles' quads are given in device coordinates.
        static const Matrix3 identity;
        pass.SetInt(Uniform::Type, 2);
        pass.SetInt(Uniform::BindToCam, 0);
        pass.SetInt(Uniform::IgnoreLighting, 0);
        pass.SetFloat(Uniform::Depth, 0.0f);
        pass.SetMat3(Uniform::VaoToWorld, identity.m);
        pass.SetMat3(Uniform::CamMtxWorldToNDC, identity.m);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, cache.Framebuffer());
        glViewport(0, 0, cache.Width(), cache.Height());
        gl.SetBlending(false);
        gl.BindVertexArray(stream);
        for (std::size_t first = 0; first < tiles.size();)
        {
            std::size_t last = first + 1;
            while (last < tiles.size() && tiles[last].lightSet == tiles[first].lightSet)
                ++last;
            const int set = tiles[first].lightSet;
            lights.BindSet(set);
            const std::array<int, 3> counts = lights.CountsOf(set);
            pass.SetFloat(Uniform::NumAmbientLights, static_cast<float>(counts[0]));
            pass.SetFloat(Uniform::NumDirectionalLights, static_cast<float>(counts[1]));
            pass.SetFloat(Uniform::NumWallSegments, static_cast<float>(counts[2]));
            glDrawArrays(GL_TRIANGLES, quadFirst + 6 * static_cast<int>(first), 6 * static_cast<int>(last - first));
            first = last;
        }
        glViewport(world.viewport[0], world.viewport[1], world.viewport[2], world.viewport[3]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(world.framebuffer));
        cache.Drawn();
    }
    glBindTextureUnit(1, cache.Texture());
    // Where the cache's readers find a lattice point's texel.
    const LightLattice& lattice = lights.Lattice();
    for (int reader : {ProgramVariants::Cached, ProgramVariants::Cached + 1})
    {
        RendererUniforms& program = programs.Variant(reader);
        program.SetIVec2(Uniform::PixelToCache, static_cast<int>(lattice.pixelToLattice[0] - cache.BaseX()),
                         static_cast<int>(lattice.pixelToLattice[1] - cache.BaseY()));
        program.SetIVec2(Uniform::CacheSize, cache.Width(), cache.Height());
    }
}

void LightCachePass::EndFrame()
{
    if (read)
        glBindTextureUnit(1, 0);
    cache.EndFrame(read);
}
