#pragma once
#include "engine/renderer/RendererUniforms.h"

#include <cstdint>

// The GL state the frame's draws change, each change skipped while it is already in place: the
// vertex array, the texture and sampler at unit 0, the program in use and whether draws blend.
// It follows the real GL bindings, so a draw is always made with its own state; anything may touch
// GL between frames, so it starts afresh at each (Forget).
class GlStateCache
{
public:
    // The GL state every frame starts from: the clear, the depth test, culling and blending.
    static void ApplyFixedState();
    // With the GL context current: the two samplers, plain (clamped) and tiled (repeated). They
    // override the textures' own wrap, so tiling one entity never changes how another samples the
    // same texture.
    void Create();
    void Release();
    // The frame begins with `program` in use (when there is one), blending on and nothing bound.
    void Forget(RendererUniforms& program);

    void BindVertexArray(std::uint32_t vertexArray);
    void BindTexture(std::uint32_t texture);
    void BindSampler(bool repeat);
    // Makes the program current (one that failed to build, 0, leaves the last in use) and its
    // uniforms the ones InUse gives.
    void UseProgram(RendererUniforms& program);
    RendererUniforms& InUse() const { return *inUse; }
    void SetBlending(bool on);

private:
    std::uint32_t clampSampler = 0;
    std::uint32_t repeatSampler = 0;
    std::uint32_t boundVertexArray = 0;
    std::uint32_t boundTexture = 0;
    std::uint32_t boundSampler = 0;
    std::uint32_t usedProgram = 0;
    RendererUniforms* inUse = nullptr;
    bool blending = true;
};
