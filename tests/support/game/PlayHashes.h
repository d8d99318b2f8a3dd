#pragma once
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"

#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Hashes two plays in step compare frame by frame: the picture drawn and the world it shows.

// FNV-1a, 64 bits.
constexpr std::uint64_t EmptyPlayHash = 0xcbf29ce484222325ull;
inline std::uint64_t MixPlayHash(std::uint64_t hash, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

// The pixels of a rectangle of the framebuffer read from.
inline std::uint64_t PictureHash(int x, int y, int width, int height)
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return MixPlayHash(EmptyPlayHash, pixels.data(), pixels.size());
}

// The pixels of the current viewport.
inline std::uint64_t PictureHash()
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return PictureHash(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// The camera, the zoom and where everything stands.
inline std::uint64_t WorldHash(const Coordinator& coordinator)
{
    std::uint64_t hash = MixPlayHash(EmptyPlayHash, &coordinator.ViewHeight, sizeof(float));
    cComponentContainer<Transform>& transforms = coordinator.ComponentManager.GetContainer<Transform>();
    for (Entity entity = 0; entity < MAX_ENTITIES; ++entity)
        if (const Transform* transform = transforms.Find(entity))
        {
            hash = MixPlayHash(hash, &entity, sizeof(entity));
            hash = MixPlayHash(hash, &transform->position, sizeof(transform->position));
            hash = MixPlayHash(hash, &transform->rotation, sizeof(transform->rotation));
        }
    return hash;
}
