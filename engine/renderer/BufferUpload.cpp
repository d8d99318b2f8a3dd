/*
 * Writes per-frame data into reused GL buffers through direct state access, and deletes buffer and
 * vertex-array names, zeroing the caller's handle.
 */
#include "engine/renderer/BufferUpload.h"

#include <GL/glew.h>

void UploadGrowing(std::uint32_t buffer, std::size_t& capacity, const void* data, std::size_t size)
{
    if (size == 0)
        return;
    if (size > capacity)
    {
        // Asking 100 bytes with capacity 0 reserves 150; later uploads up to 150 bytes reuse that
        // storage.
        capacity = size + size / 2;
        glNamedBufferData(buffer, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glNamedBufferSubData(buffer, 0, static_cast<GLsizeiptr>(size), data);
}

void DeleteBuffer(std::uint32_t& buffer)
{
    if (buffer == 0)
        return;
    glInvalidateBufferData(buffer);
    glDeleteBuffers(1, &buffer);
    buffer = 0;
}

void DeleteVertexArray(std::uint32_t& vertexArray)
{
    if (vertexArray == 0)
        return;
    glDeleteVertexArrays(1, &vertexArray);
    vertexArray = 0;
}
