/*
 * Sets up the fixed GL state for a frame, owns two samplers, and wraps the binding calls the draws
 * make, skipping any call whose value is already current. Forget resets the tracked values at
 * frame start, using a sentinel that forces the next bind of each kind.
 */
#include "engine/renderer/GlStateCache.h"

#include <GL/glew.h>

namespace
{
// A binding no GL object has, so the first bind of a frame always happens.
constexpr std::uint32_t Unbound = 0xFFFFFFFFu;
}

void GlStateCache::ApplyFixedState()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Depth clears to 0 and passes on GL_GEQUAL, so a fragment with greater or equal depth draws
    // over what is stored.
    glClearDepth(0.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    // Ordinary alpha blending: source weighted by its alpha, destination by one minus it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlStateCache::Create()
{
    GLuint samplers[2] = {0, 0};
    glCreateSamplers(2, samplers);
    clampSampler = samplers[0];
    repeatSampler = samplers[1];
    for (GLuint sampler : samplers)
    {
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void GlStateCache::Release()
{
    const GLuint samplers[2] = {clampSampler, repeatSampler};
    glDeleteSamplers(2, samplers);
    clampSampler = repeatSampler = 0;
}

void GlStateCache::Forget(RendererUniforms& program)
{
    // A program of 0 is not made current, but usedProgram still records 0, so the next UseProgram
    // with a real program calls glUseProgram.
    if (program.Program() != 0)
        glUseProgram(program.Program());
    usedProgram = program.Program();
    inUse = &program;
    // This assumes GL_BLEND is on, as ApplyFixedState leaves it.
    blending = true;
    boundVertexArray = Unbound;
    boundTexture = Unbound;
    boundSampler = Unbound;
}

void GlStateCache::BindVertexArray(std::uint32_t vertexArray)
{
    if (boundVertexArray == vertexArray)
        return;
    glBindVertexArray(vertexArray);
    boundVertexArray = vertexArray;
}

void GlStateCache::BindTexture(std::uint32_t texture)
{
    if (boundTexture == texture)
        return;
    // Only texture unit 0 is tracked; the sampler below binds to the same unit.
    glBindTextureUnit(0, texture);
    boundTexture = texture;
}

void GlStateCache::BindSampler(bool repeat)
{
    const std::uint32_t sampler = repeat ? repeatSampler : clampSampler;
    if (boundSampler == sampler)
        return;
    glBindSampler(0, sampler);
    boundSampler = sampler;
}

void GlStateCache::UseProgram(RendererUniforms& program)
{
    // inUse follows even a program of 0, so InUse gives its uniforms while GL keeps the last
    // program.
    inUse = &program;
    if (program.Program() == usedProgram || program.Program() == 0)
        return;
    glUseProgram(program.Program());
    usedProgram = program.Program();
}

void GlStateCache::SetBlending(bool on)
{
    if (on == blending)
        return;
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    blending = on;
}
