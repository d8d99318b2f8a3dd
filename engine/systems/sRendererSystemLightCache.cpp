#include "engine/core/Coordinator.h"
#include "engine/systems/sRendererSystem.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <limits>

// The light cache: which frames read it, the light pass that draws it, and where each pixel lies
// in the world (which the cache and every lit world draw agree on to the last bit).

void sRendererSystem::ComputePixelToWorld(const Coordinator& coordinator)
{
    // A pixel to device coordinates through the viewport, then back through the camera: the
    // camera's matrix is a turn, a scale and a shift, (a c tx, b d ty) by rows.
    const float* toDevice = coordinator.WorldViewProjection.m;
    const double a = toDevice[0];
    const double b = toDevice[1];
    const double c = toDevice[3];
    const double d = toDevice[4];
    const double determinant = a * d - b * c;
    if (viewport[2] <= 0 || viewport[3] <= 0 || determinant == 0.0 || !std::isfinite(determinant))
    {
        std::fill(std::begin(pixelToWorld), std::end(pixelToWorld), 0.0f);
        pixelToWorld[8] = 1.0f;
        return;
    }
    // Device x = sx px + ox, device y = sy py + oy.
    const double sx = 2.0 / viewport[2];
    const double sy = 2.0 / viewport[3];
    const double ox = -1.0 - sx * viewport[0] - toDevice[6];
    const double oy = -1.0 - sy * viewport[1] - toDevice[7];
    // The inverse of (a c, b d) is (d -c, -b a) / determinant.
    const double ia = d / determinant;
    const double ic = -c / determinant;
    const double ib = -b / determinant;
    const double id = a / determinant;
    const double columns[9] = {ia * sx, ib * sx, 0.0, ic * sy, id * sy, 0.0, ia * ox + ic * oy, ib * ox + id * oy, 1.0};
    for (int i = 0; i < 9; ++i)
        pixelToWorld[i] = static_cast<float>(columns[i]);
}

void sRendererSystem::ConsiderLightCache()
{
    lightCacheRead = false;
    cacheTiles.clear();
    lightCacheUse = LightCache::Use::None;
    if (drawPlainly)
        return;
    // Everything the light at a pixel depends on: the viewport and the pixels' places in the
    // world, and the lights and walls as the shader reads them.
    lightKey.clear();
    lightKey.insert(lightKey.end(), std::begin(viewport), std::end(viewport));
    lightKey.insert(lightKey.end(), std::begin(pixelToWorld), std::end(pixelToWorld));
    lightKey.push_back(static_cast<float>(ambientCount));
    lightKey.push_back(static_cast<float>(spotCount));
    lightKey.push_back(static_cast<float>(wallCount));
    const auto add = [&](const float* values, int count) { lightKey.insert(lightKey.end(), values, values + count); };
    add(ambientBlock.positions.data(), 4 * ambientCount);
    add(ambientBlock.colours.data(), 4 * ambientCount);
    add(ambientBlock.intensities.data(), 4 * ambientCount);
    add(ambientBlock.radii.data(), ambientCount);
    add(spotBlock.positionsAndDirections.data(), 4 * spotCount);
    add(spotBlock.colours.data(), 4 * spotCount);
    add(spotBlock.intensities.data(), 4 * spotCount);
    add(spotBlock.radii.data(), spotCount);
    add(wallBlock.segments.data(), 4 * wallCount);
    lightCacheUse = lightCache.Consider(lightKey);
    if (lightCacheUse == LightCache::Use::None)
        return;
    // A draw told to read the cache has no other light: the programs that draw and read it must
    // all be there (a variant that failed to build stands for "All", which reads no cache).
    const bool programs = Variant(VariantLightPass).Program() != uniforms.Program() &&
                          Variant(VariantCached).Program() != uniforms.Program() &&
                          Variant(VariantCached + 1).Program() != uniforms.Program();
    if (!programs || !lightCache.Target(viewport[0] + viewport[2], viewport[1] + viewport[3]))
        lightCacheUse = LightCache::Use::None;
}

void sRendererSystem::QueueLightCache()
{
    if (lightCacheUse != LightCache::Use::Draw || !lightCacheRead)
        return;
    const float* m = pixelToWorld;
    const auto toWorld = [m](float px, float py, float& x, float& y) {
        x = m[0] * px + m[3] * py + m[6];
        y = m[1] * px + m[4] * py + m[7];
    };
    // A quad a tile larger than the view on every side; the viewport and the scissors cut it.
    const float margin = static_cast<float>(TilePixels);
    const float left = static_cast<float>(viewport[0]) - margin;
    const float bottom = static_cast<float>(viewport[1]) - margin;
    const float right = static_cast<float>(viewport[0] + viewport[2]) + margin;
    const float top = static_cast<float>(viewport[1] + viewport[3]) + margin;
    cacheQuadFirst = static_cast<int>(frameVertices.size() / 4);
    // Counter-clockwise on the screen, as the culling keeps.
    for (const auto& corner : {std::pair{left, bottom}, std::pair{right, bottom}, std::pair{right, top},
                               std::pair{left, bottom}, std::pair{right, top}, std::pair{left, top}})
    {
        float x = 0.0f;
        float y = 0.0f;
        toWorld(corner.first, corner.second, x, y);
        frameVertices.insert(frameVertices.end(), {x, y, 0.0f, 0.0f});
    }
    // Tiles on the rasteriser's grid, each with the lights and walls that matter under it.
    const int span = TilePixels * CacheTileSpan;
    const int x0 = viewport[0];
    const int y0 = viewport[1];
    const int x1 = viewport[0] + viewport[2];
    const int y1 = viewport[1] + viewport[3];
    for (int gy = TileGridStart(y0, tileGridY); gy < y1; gy += span)
        for (int gx = TileGridStart(x0, 0); gx < x1; gx += span)
        {
            CacheTile tile;
            tile.scissor[0] = std::max(gx, x0);
            tile.scissor[1] = std::max(gy, y0);
            tile.scissor[2] = std::min(gx + span, x1) - tile.scissor[0];
            tile.scissor[3] = std::min(gy + span, y1) - tile.scissor[1];
            if (tile.scissor[2] <= 0 || tile.scissor[3] <= 0)
                continue;
            LightSets::Region region{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
            for (const auto& corner :
                 {std::pair{tile.scissor[0], tile.scissor[1]}, std::pair{tile.scissor[0] + tile.scissor[2], tile.scissor[1]},
                  std::pair{tile.scissor[0], tile.scissor[1] + tile.scissor[3]},
                  std::pair{tile.scissor[0] + tile.scissor[2], tile.scissor[1] + tile.scissor[3]}})
            {
                float x = 0.0f;
                float y = 0.0f;
                toWorld(static_cast<float>(corner.first), static_cast<float>(corner.second), x, y);
                region = {std::min(region.minX, x), std::min(region.minY, y), std::max(region.maxX, x),
                          std::max(region.maxY, y)};
            }
            tile.lightSet = lightSets.SetFor(region);
            cacheTiles.push_back(tile);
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
        static const Matrix3 identity;
        pass.SetInt(Uniform::Type, 2);
        pass.SetInt(Uniform::BindToCam, 0);
        pass.SetInt(Uniform::IgnoreLighting, 0);
        pass.SetFloat(Uniform::Depth, 0.0f);
        pass.SetMat3(Uniform::VaoToWorld, identity.m);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, lightCache.Framebuffer());
        SetBlending(false);
        BindVertexArray(spriteStream);
        glEnable(GL_SCISSOR_TEST);
        for (const CacheTile& tile : cacheTiles)
        {
            DrawState state;
            state.lightSet = tile.lightSet;
            BindLightSet(tile.lightSet);
            SetLightCountsOn(state);
            glScissor(tile.scissor[0], tile.scissor[1], tile.scissor[2], tile.scissor[3]);
            glDrawArrays(GL_TRIANGLES, cacheQuadFirst, 6);
        }
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(frameFramebuffer));
        lightCache.Drawn();
    }
    glBindTextureUnit(1, lightCache.Texture());
}
