#pragma once
#include "engine/renderer/DrawPass.h"
#include "engine/renderer/FrameDraws.h"
#include "engine/renderer/RendererOptions.h"
#include "engine/renderer/RendererUniforms.h"

#include <cstdint>
#include <functional>

class Coordinator;
class FrameLights;
class GlStateCache;
class InstanceBatches;
class LightCachePass;
class ProgramVariants;

// Makes the frame's draws: the frame's vertices to the GPU in one upload, then each run with the
// program variant it takes, its uniforms, its light set, its blending and scissor, its texture and
// sampler, through the GL state cache; and last the cursor over the bars around a picture.
class DrawSubmission
{
public:
    DrawSubmission(FrameDraws& draws, GlStateCache& gl, ProgramVariants& programs, FrameLights& lights,
                   LightCachePass& lightCache, InstanceBatches& batches, const RendererOptions& options);

    // With the GL context current: the stream buffer of the frame's vertices and the two vertex
    // arrays that read it, sprites' and text's.
    void Create();
    void Release();
    // Makes the frame's runs in the world pass (the light cache drawn first), calling
    // `beginOverPass` before the first run over the world. Nothing when there is no run at all.
    void Submit(Coordinator& coordinator, bool drawingLevel, const DrawPass& world,
                const std::function<void()>& beginOverPass);
    // The cursor's runs, drawn over the whole framebuffer, the picture's viewport set again after.
    void DrawCursorOverBars(Coordinator& coordinator);

private:
    // The program a draw of that state is made with, made current, and its uniforms.
    RendererUniforms& UseProgramFor(DrawRun::Kind kind, const DrawState& state);
    // The light counts of the draw's set (or of the frame) on the program in use.
    void SetLightCountsOn(const DrawState& state);
    static void ApplySpriteState(const DrawState& state, RendererUniforms& to);
    static void ApplyTextState(const DrawState& state, RendererUniforms& to);

    FrameDraws& draws;
    GlStateCache& gl;
    ProgramVariants& programs;
    FrameLights& lights;
    LightCachePass& lightCache;
    InstanceBatches& batches;
    const RendererOptions& options;
    // The frame's vertices (x, y, u, v) in one stream buffer, read as positions and texture
    // coordinates by sprites and as text vertices by text.
    std::uint32_t streamBuffer = 0;
    std::size_t streamCapacity = 0;
    std::uint32_t spriteStream = 0;
    std::uint32_t textStream = 0;
    // Draws between flushes within a frame: a software rasteriser shades nothing until the
    // commands are flushed.
    static constexpr int DrawsPerFlush = 128;
    int drawsSinceFlush = 0;
};
