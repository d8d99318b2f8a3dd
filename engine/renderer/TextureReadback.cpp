/*
 * Reads back sizes and texels of GL objects through direct state access queries, without binding
 * anything: a texture's first-level size and RGBA bytes, and the size of a framebuffer's first
 * colour attachment.
 */
#include "engine/renderer/TextureReadback.h"

#include <GL/glew.h>

void TextureSize(std::uint32_t texture, int& width, int& height)
{
    // These stay 0 when a query writes nothing.
    GLint w = 0;
    GLint h = 0;
    glGetTextureLevelParameteriv(texture, 0, GL_TEXTURE_WIDTH, &w);
    glGetTextureLevelParameteriv(texture, 0, GL_TEXTURE_HEIGHT, &h);
    width = w;
    height = h;
}

std::vector<unsigned char> TextureTexels(std::uint32_t texture, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    // The buffer holds exactly width × height × 4 bytes, and that size is passed to the read as
    // its limit.
    std::vector<unsigned char> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glGetTextureImage(texture, 0, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(texels.size()), texels.data());
    return texels;
}

bool FramebufferColourSize(std::uint32_t framebuffer, int& width, int& height)
{
    // Zeroing first makes every false return leave 0 by 0.
    width = 0;
    height = 0;
    if (framebuffer == 0)
        return false;
    GLint type = GL_NONE;
    GLint name = 0;
    // The attachment's kind picks which size query applies; with no attachment the type is neither
    // kind, so w and h stay 0 and the result is false.
    glGetNamedFramebufferAttachmentParameteriv(framebuffer, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    glGetNamedFramebufferAttachmentParameteriv(framebuffer, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    GLint w = 0;
    GLint h = 0;
    if (type == GL_RENDERBUFFER)
    {
        glGetNamedRenderbufferParameteriv(static_cast<GLuint>(name), GL_RENDERBUFFER_WIDTH, &w);
        glGetNamedRenderbufferParameteriv(static_cast<GLuint>(name), GL_RENDERBUFFER_HEIGHT, &h);
    }
    else if (type == GL_TEXTURE)
    {
        glGetTextureLevelParameteriv(static_cast<GLuint>(name), 0, GL_TEXTURE_WIDTH, &w);
        glGetTextureLevelParameteriv(static_cast<GLuint>(name), 0, GL_TEXTURE_HEIGHT, &h);
    }
    width = w;
    height = h;
    return width > 0 && height > 0;
}
