#pragma once
#include "engine/core/EngineTypes.h"
#include "engine/renderer/FrameDraws.h"
#include "engine/renderer/InstanceBatch.h"
#include "engine/renderer/MeshRecord.h"
#include "engine/renderer/RendererUniforms.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Coordinator;
class GlStateCache;

// Instanced drawing of the entities that share one of `textures` (up to InstanceBatch::MaxInstances
// each): a batch of that name is made or refreshed from them with the scene, queued once the frame's
// queue has reached its layer and drawn with one call. It holds the meshes on the GPU: the built-in
// ones it draws with, and the outline of the broadphase grid.
class InstanceBatches
{
public:
    // Texture names drawn as instanced batches; nothing fills it in this game.
    std::vector<std::string> textures;

    // With the GL context current: the built-in meshes and the scene's grid outline on the GPU.
    void CreateMeshes(Coordinator& coordinator);
    void Release();
    // After a scene swap: a batch for each of `textures` from the entities drawn with it, in
    // ascending layers, their offsets on "All" once the meshes are made.
    void Refresh(Coordinator& coordinator, const std::set<Entity>& drawn);
    // Whether an entity drawn with that texture is left to its batch.
    bool Batched(const std::string& textureName) const;
    // At the start of a frame none is queued; then each whose layer the queue has reached
    // (maxLayer) is queued once, in the pass being queued.
    void BeginFrame();
    void QueueDue(float maxLayer, FrameDraws& draws, bool overWorld);
    // Draws batch `index` with "All".
    void Draw(Coordinator& coordinator, std::size_t index, GlStateCache& gl, RendererUniforms& all, bool drawingLevel);

private:
    void Build(Coordinator& coordinator, const std::set<Entity>& members, const std::string& textureName);

    std::vector<MeshRecord> meshes;
    std::uint32_t gridVertexArray = 0;
    std::uint32_t gridVertexBuffer = 0;
    std::uint32_t gridElementBuffer = 0;
    int gridVertexCount = 0;
    std::vector<InstanceBatch> batches;
};
