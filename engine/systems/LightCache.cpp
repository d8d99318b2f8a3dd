/*
 * Decides each frame whether the lit draws work out their own light, draw the cache, or read it,
 * and owns the GL texture and framebuffer that hold it. Consider compares the frame's key with the
 * last one, Drawn records the key the cache was drawn for, EndFrame counts unread frames, and
 * Target sizes the picture.
 */
#include "engine/systems/LightCache.h"

#include <GL/glew.h>

LightCache::Use LightCache::Consider(const std::vector<float>& key)
{
    if (unusable)
        return Use::None;
    // Keys holding a NaN never compare equal: such a frame is always lit the plain way.
    if (drawn && key == drawnKey)
        return Use::Read;
    // A repeated key counts one more still frame. The first frame of a run sets stillFrames to 1,
    // so the eighth matching frame returns Draw, and later matches keep returning Draw until Drawn
    // is called.
    if (key == previousKey)
        return ++stillFrames >= StillFramesBeforeDrawing ? Use::Draw : Use::None;
    // A changed key starts a new run, with this frame as its first.
    previousKey = key;
    stillFrames = 1;
    return Use::None;
}

void LightCache::Drawn()
{
    drawnKey = previousKey;
    drawn = true;
}

void LightCache::EndFrame(bool read)
{
    idleFrames = read ? 0 : idleFrames + 1;
    if (idleFrames >= IdleFramesBeforeRelease && texture != 0)
        Release();
}

bool LightCache::Target(int wantedWidth, int wantedHeight)
{
    if (unusable || wantedWidth <= 0 || wantedHeight <= 0)
        return false;
    // A picture at least this large is kept, so a window that shrinks makes no new texture.
    if (texture != 0 && width >= wantedWidth && height >= wantedHeight)
        return true;
    Release();
    glCreateTextures(GL_TEXTURE_2D, 1, &texture);
    glTextureStorage2D(texture, 1, GL_R32UI, wantedWidth, wantedHeight);
    glTextureParameteri(texture, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTextureParameteri(texture, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, texture, 0);
    // If GL cannot draw into the framebuffer, the cache is marked unusable for good: from then on
    // Consider answers None and Target answers false.
    if (glCheckNamedFramebufferStatus(framebuffer, GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        Release();
        unusable = true;
        return false;
    }
    width = wantedWidth;
    height = wantedHeight;
    return true;
}

void LightCache::Release()
{
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    if (texture != 0)
        glDeleteTextures(1, &texture);
    framebuffer = 0;
    texture = 0;
    width = 0;
    height = 0;
    // Clearing drawn stops Read until the new picture has been drawn.
    drawn = false;
}
