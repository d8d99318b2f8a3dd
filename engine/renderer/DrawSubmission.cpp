/*
 * Sends the frame's runs to OpenGL. Create makes one stream buffer with two vertex arrays reading
 * it, one laid out for sprites and one for text. Submit uploads all the frame's vertices once,
 * draws the light cache, then walks the runs in order. For each run it picks a program, sets
 * uniforms, scissor, texture and sampler, and it switches to the over pass at the first over-world
 * run. DrawCursorOverBars draws the cursor runs from the same buffer across the whole framebuffer.
 * Create must come before either call, and Release frees what Create made.
 */
#include "engine/renderer/DrawSubmission.h"
#include "engine/core/Coordinator.h"
#include "engine/renderer/BufferUpload.h"
#include "engine/renderer/FrameLights.h"
#include "engine/renderer/GlStateCache.h"
#include "engine/renderer/InstanceBatches.h"
#include "engine/renderer/LightCachePass.h"
#include "engine/renderer/ProgramVariants.h"

#include <GL/glew.h>

#include <array>

DrawSubmission::DrawSubmission(FrameDraws& draws, GlStateCache& gl, ProgramVariants& programs, FrameLights& lights,
                               LightCachePass& lightCache, InstanceBatches& batches, const RendererOptions& options)
    : draws(draws), gl(gl), programs(programs), lights(lights), lightCache(lightCache), batches(batches), options(options)
{
}

// Both vertex arrays read the same buffer with a 16-byte stride, so a vertex is always four floats
// whichever kind of run uses it.
void DrawSubmission::Create()
{
    glCreateBuffers(1, &streamBuffer);
    GLuint arrays[2] = {0, 0};
    glCreateVertexArrays(2, arrays);
    spriteStream = arrays[0];
    textStream = arrays[1];
    // Sprites read (x, y) as the position (attribute 0) and (u, v) as texture coordinates
    // (attribute 1); text reads all four as its vertex (attribute 6), as the shader contract has it.
    glVertexArrayVertexBuffer(spriteStream, 0, streamBuffer, 0, 4 * sizeof(float));
    glEnableVertexArrayAttrib(spriteStream, 0);
    glVertexArrayAttribFormat(spriteStream, 0, 2, GL_FLOAT, GL_FALSE, 0);
    glVertexArrayAttribBinding(spriteStream, 0, 0);
    glEnableVertexArrayAttrib(spriteStream, 1);
    glVertexArrayAttribFormat(spriteStream, 1, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float));
    glVertexArrayAttribBinding(spriteStream, 1, 0);
    glVertexArrayVertexBuffer(textStream, 0, streamBuffer, 0, 4 * sizeof(float));
    glEnableVertexArrayAttrib(textStream, 6);
    glVertexArrayAttribFormat(textStream, 6, 4, GL_FLOAT, GL_FALSE, 0);
    glVertexArrayAttribBinding(textStream, 6, 0);
    // Room for 2048 quads of six vertices of four floats each, which is 49152 floats.
    draws.vertices.reserve(4 * 6 * 2048);
    draws.runs.reserve(256);
}

void DrawSubmission::Release()
{
    DeleteVertexArray(spriteStream);
    DeleteVertexArray(textStream);
    DeleteBuffer(streamBuffer);
    // The recorded capacity goes back to 0 with the deleted buffer.
    streamCapacity = 0;
}

void DrawSubmission::Submit(Coordinator& coordinator, bool drawingLevel, const DrawPass& world,
                            const std::function<void()>& beginOverPass)
{
    // The cursor runs' vertices are in this same upload, so DrawCursorOverBars reads what this
    // call uploaded.
    if (draws.runs.empty() && draws.cursorRuns.empty())
        return;
    // One upload for the whole frame, into storage kept from frame to frame.
    UploadGrowing(streamBuffer, streamCapacity, draws.vertices.data(), draws.vertices.size() * sizeof(float));
    lights.UploadSets();
    lightCache.Draw(gl, programs, lights, world, spriteStream);
    // These mirror the GL scissor test and the current pass, so the scissor test is toggled only
    // when it changes.
    bool scissoring = false;
    bool overWorld = false;
    for (const DrawRun& run : draws.runs)
    {
        // The switch happens only once. The first over-world run starts the over pass, and later
        // runs stay in it whatever their flag. The scissor is turned off first so the new pass
        // does not begin clipped to the world's last tile.
        if (run.overWorld && !overWorld)
        {
            if (scissoring)
                glDisable(GL_SCISSOR_TEST);
            scissoring = false;
            overWorld = true;
            beginOverPass();
        }
        // A run the clear has painted already, or one a later draw paints over.
        if (run.kind != DrawRun::Batch && run.count == 0)
            continue;
        switch (run.kind)
        {
        case DrawRun::Sprites:
            ApplySpriteState(run.state, UseProgramFor(run.kind, run.state));
            gl.BindVertexArray(spriteStream);
            break;
        case DrawRun::Text:
            ApplyTextState(run.state, UseProgramFor(run.kind, run.state));
            gl.BindVertexArray(textStream);
            break;
        // A batch always blends and draws itself; continue skips the run state below and the flush
        // count.
        case DrawRun::Batch:
            gl.UseProgram(programs.All());
            gl.SetBlending(true);
            batches.Draw(coordinator, static_cast<std::size_t>(run.batch), gl, programs.All(), drawingLevel);
            continue;
        }
        gl.SetBlending(run.state.blend);
        if (run.state.lightSet >= 0)
            lights.BindSet(run.state.lightSet);
        // These counts go to the program UseProgramFor just made current, which is the one
        // gl.InUse returns.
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
        // The box is set for every scissored run, since neighbouring tiles differ even while the
        // test stays on.
        if (run.scissored)
            glScissor(run.scissor[0], run.scissor[1], run.scissor[2], run.scissor[3]);
        gl.BindTexture(run.state.texture);
        gl.BindSampler(run.state.repeat);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        // A software rasteriser shades nothing until the commands are flushed: every so many
        // draws it is handed what it has, and shades those while the rest are being set up.
        if (++drawsSinceFlush == DrawsPerFlush)
        {
            glFlush();
            drawsSinceFlush = 0;
        }
    }
    // The scissor test is left off for whatever draws after this.
    if (scissoring)
        glDisable(GL_SCISSOR_TEST);
}

void DrawSubmission::DrawCursorOverBars(Coordinator& coordinator)
{
    if (draws.cursorRuns.empty())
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
    // The matrix is column-major with the w row third. Scaling row 0 and row 1 and adding tx·w and
    // ty·w applies the map after toPicture.
    for (int column = 0; column < 3; ++column)
    {
        const float w = toPicture.m[3 * column + 2];
        toWindow.m[3 * column] = sx * toPicture.m[3 * column] + tx * w;
        toWindow.m[3 * column + 1] = sy * toPicture.m[3 * column + 1] + ty * w;
    }
    // This allows the cursor to be drawn over the bars outside the picture.
    glViewport(0, 0, screen.framebufferWidth, screen.framebufferHeight);
    glDisable(GL_SCISSOR_TEST);
    for (const DrawRun& run : draws.cursorRuns)
    {
        if (run.kind != DrawRun::Sprites || run.count <= 0)
            continue;
        RendererUniforms& chosen = UseProgramFor(run.kind, run.state);
        ApplySpriteState(run.state, chosen);
        chosen.SetMat3(Uniform::CamMtxWorldToNDC, toWindow.m);
        gl.BindVertexArray(spriteStream);
        gl.SetBlending(run.state.blend);
        gl.BindTexture(run.state.texture);
        gl.BindSampler(run.state.repeat);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        // Program uniforms persist, so the picture matrix is put back for the program's later
        // draws.
        chosen.SetMat3(Uniform::CamMtxWorldToNDC, toPicture.m);
    }
    // The viewport goes back to the picture for the draws that follow.
    glViewport(screen.picture.x, screen.picture.y, screen.picture.width, screen.picture.height);
}

RendererUniforms& DrawSubmission::UseProgramFor(DrawRun::Kind kind, const DrawState& state)
{
    // The lit variants read the lights of a set or the light cache; a lit draw with neither takes
    // the whole frame's lights with the whole program.
    if (options.drawPlainly || (kind == DrawRun::Sprites && state.Lit() && !state.cachedLight && state.lightSet < 0))
    {
        RendererUniforms& whole = programs.Variant(ProgramVariants::Whole);
        gl.UseProgram(whole);
        return whole;
    }
    const int key = ProgramVariants::KeyOf(kind, state, lights.CountsOf(state.lightSet));
    RendererUniforms& chosen = programs.Variant(key);
    gl.UseProgram(chosen);
    return chosen;
}

void DrawSubmission::SetLightCountsOn(const DrawState& state)
{
    // The counts of the set bound for the draw, or of the whole frame's lights.
    RendererUniforms& to = gl.InUse();
    const std::array<int, 3> counts = lights.CountsOf(state.lightSet);
    to.SetFloat(Uniform::NumAmbientLights, static_cast<float>(counts[0]));
    to.SetFloat(Uniform::NumDirectionalLights, static_cast<float>(counts[1]));
    to.SetFloat(Uniform::NumWallSegments, static_cast<float>(counts[2]));
}

void DrawSubmission::ApplySpriteState(const DrawState& state, RendererUniforms& to)
{
    // The vertices are in world units already.
    static const Matrix3 identity;
    // Spritesheet data is set only when animation is 1. Otherwise those uniforms keep the
    // program's earlier values.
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
    if (state.animation > 0.5f)
    {
        to.SetInt(Uniform::Index, state.frameIndex);
        to.SetVec3(Uniform::SpriteSheetData, state.sheet);
    }
    to.SetInt(Uniform::TileEnabled, state.tileEnabled);
    if (state.tileEnabled != 0)
        to.SetVec2(Uniform::TileSize, state.tileSize[0], state.tileSize[1]);
}

void DrawSubmission::ApplyTextState(const DrawState& state, RendererUniforms& to)
{
    // A text draw sets only these four uniforms, and the program keeps its other uniforms.
    to.SetInt(Uniform::Type, state.type);
    to.SetFloat(Uniform::Depth, state.depth);
    to.SetVec3(Uniform::TextColor, state.textColour);
    to.SetInt(Uniform::FontType, state.fontType);
}
