/*
 * Uploads the built-in meshes and the broadphase grid outline, then builds one instanced batch per
 * name in textures from the drawn entities whose Renderer uses that texture. Refresh builds the
 * batches, sorts them by layer and writes each member's offset to "All" under the batch's sorted
 * index. Draw later sends that same index as InstanceIndex, so offsets and batches agree only in
 * the order Refresh left. Each frame, BeginFrame clears the queued marks, QueueDue appends a run
 * for each batch whose layer has been reached, and Draw issues one instanced call per run.
 */
#include "engine/renderer/InstanceBatches.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/platform/assets/ShaderProgram.h"
#include "engine/renderer/BufferUpload.h"
#include "engine/renderer/BuiltInMeshes.h"
#include "engine/renderer/GlStateCache.h"

#include <GL/glew.h>

#include <algorithm>

// Mesh records are pushed in built-in index order, so a Renderer's modelID indexes meshes directly
// (see Build). The grid's attribute 0 reads two floats with a two-float stride. Its buffers get
// storage only when the coordinator has a broadphase grid with a non-empty outline.
void InstanceBatches::CreateMeshes(Coordinator& coordinator)
{
    for (int i = 0; i < BuiltInMeshCount; ++i)
        meshes.push_back(CreateMesh(BuiltInMeshGeometry(i)));
    glCreateVertexArrays(1, &gridVertexArray);
    glCreateBuffers(1, &gridVertexBuffer);
    glCreateBuffers(1, &gridElementBuffer);
    glEnableVertexArrayAttrib(gridVertexArray, 0);
    glVertexArrayVertexBuffer(gridVertexArray, 0, gridVertexBuffer, 0, 2 * sizeof(float));
    glVertexArrayAttribFormat(gridVertexArray, 0, 2, GL_FLOAT, GL_FALSE, 0);
    glVertexArrayAttribBinding(gridVertexArray, 0, 0);
    glVertexArrayElementBuffer(gridVertexArray, gridElementBuffer);
    if (!coordinator.BroadphaseGrid)
        return;

    const std::vector<float> positions = GridOutlineVertices(*coordinator.BroadphaseGrid);
    gridVertexCount = static_cast<int>(positions.size() / 2);
    if (gridVertexCount == 0)
        return;
    // Each vertex also carries the colour (0, 1, 0) after the positions; only positions are read.
    std::vector<float> data = positions;
    for (int i = 0; i < gridVertexCount; ++i)
        data.insert(data.end(), {0.0f, 1.0f, 0.0f});
    std::vector<std::uint32_t> indices(static_cast<std::size_t>(gridVertexCount));
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::uint32_t>(i);
    glNamedBufferStorage(gridVertexBuffer, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                         GL_DYNAMIC_STORAGE_BIT);
    glNamedBufferStorage(gridElementBuffer, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                         indices.data(), GL_DYNAMIC_STORAGE_BIT);
}

void InstanceBatches::Release()
{
    // Emptying meshes means Refresh writes no offsets until CreateMeshes runs again.
    for (MeshRecord& mesh : meshes)
        DeleteVertexArray(mesh.vertexArray);
    meshes.clear();
    DeleteVertexArray(gridVertexArray);
    DeleteBuffer(gridVertexBuffer);
    DeleteBuffer(gridElementBuffer);
}

void InstanceBatches::Refresh(Coordinator& coordinator, const std::set<Entity>& drawn)
{
    cComponentContainer<Renderer>& renderers = coordinator.ComponentManager.GetContainer<Renderer>();
    for (const std::string& name : textures)
    {
        // Members are the drawn entities whose Renderer carries this texture name. An empty set
        // makes Build return at once, leaving any earlier batch of that name as it was.
        std::set<Entity> members;
        for (Entity entity : drawn)
        {
            const Renderer* renderer = renderers.Find(entity);
            if (renderer != nullptr && renderer->textureName == name)
                members.insert(entity);
        }
        Build(coordinator, members, name);
    }
    // Sorting gives QueueDue ascending layers. A batch's place after the sort is the i in the
    // uniform names below and the index Draw sends as InstanceIndex.
    std::sort(batches.begin(), batches.end(),
              [](const InstanceBatch& a, const InstanceBatch& b) { return a.depth < b.depth; });
    if (meshes.empty() || batches.empty())
        return;
    const ShaderProgram all = coordinator.ResourceManager.GetShaderProgram("All");
    for (std::size_t i = 0; i < batches.size(); ++i)
    {
        const int count = static_cast<int>(batches[i].instanceCount);
        for (int j = 0; j < count; ++j)
        {
            // Example: the third member of the second batch is set as "uOffsets[1][2]", one
            // uniform at a time.
            const std::string name = "uOffsets[" + std::to_string(i) + "][" + std::to_string(j) + "]";
            all.SetUniform(name.c_str(), batches[i].offsets[static_cast<std::size_t>(j)]);
        }
    }
}

bool InstanceBatches::Batched(const std::string& textureName) const
{
    return !textures.empty() && std::find(textures.begin(), textures.end(), textureName) != textures.end();
}

// Reuses the last batch with this name, searched from the back, or appends one. Every draw setting
// comes from the first member in set order; the other members give only their matrices, so members
// that differ in opacity, tint or layer are drawn with the first one's.
void InstanceBatches::Build(Coordinator& coordinator, const std::set<Entity>& members, const std::string& textureName)
{
    if (members.empty())
        return;
    cComponentContainer<Renderer>& renderers = coordinator.ComponentManager.GetContainer<Renderer>();
    cComponentContainer<Transform>& transforms = coordinator.ComponentManager.GetContainer<Transform>();
    const Renderer* first = renderers.Find(*members.begin());
    if (first == nullptr)
        return;
    auto existing = std::find_if(batches.rbegin(), batches.rend(),
                                 [&](const InstanceBatch& batch) { return batch.name == textureName; });
    InstanceBatch& batch = existing != batches.rend() ? *existing : batches.emplace_back();
    batch.name = textureName;
    batch.textureName = textureName;
    // A modelID outside meshes leaves vertexArray 0, for which Draw issues no draw call.
    const bool knownMesh = first->modelID >= 0 && static_cast<std::size_t>(first->modelID) < meshes.size();
    batch.vertexArray = knownMesh ? meshes[static_cast<std::size_t>(first->modelID)].vertexArray : 0;
    batch.primitive = knownMesh ? meshes[static_cast<std::size_t>(first->modelID)].primitive : GL_TRIANGLES;
    batch.opacity = first->opacity;
    batch.lightingFactor = first->lightingFactor;
    batch.depth = first->layer;
    std::copy(std::begin(first->tint), std::end(first->tint), batch.tint);
    batch.ignoreLighting = first->ignoreLighting;
    batch.drawn = false;
    // The shader holds at most MaxInstances offsets per batch.
    int count = 0;
    for (Entity entity : members)
    {
        // Members past MaxInstances are dropped in set order. Members lacking a Renderer or
        // Transform are skipped without using a slot, so count can end below members.size().
        if (count == InstanceBatch::MaxInstances)
            break;
        const Renderer* renderer = renderers.Find(entity);
        const Transform* transform = transforms.Find(entity);
        if (renderer == nullptr || transform == nullptr)
            continue;
        Matrix3 offset = transform->modelMatrix;
        // m[0..2] are multiplied by scaleX and m[3..5] by scaleY; m[6..8] are left unchanged. For
        // example, a scaleX of 2 doubles m[0], m[1] and m[2].
        for (int row = 0; row < 3; ++row)
        {
            offset.m[row] *= renderer->scaleX;
            offset.m[3 + row] *= renderer->scaleY;
        }
        batch.offsets[static_cast<std::size_t>(count++)] = offset;
    }
    batch.instanceCount = static_cast<float>(count);
}

void InstanceBatches::BeginFrame()
{
    for (InstanceBatch& batch : batches)
        batch.drawn = false;
}

// Each batch is queued at most once a frame, because drawn stays true until BeginFrame. Batches
// were sorted by depth, so the runs come out in ascending layers.
void InstanceBatches::QueueDue(float maxLayer, FrameDraws& draws, bool overWorld)
{
    for (std::size_t i = 0; i < batches.size(); ++i)
    {
        if (!batches[i].drawn && maxLayer >= batches[i].depth)
        {
            DrawRun run;
            run.kind = DrawRun::Batch;
            run.batch = static_cast<int>(i);
            run.overWorld = overWorld;
            draws.runs.push_back(run);
            batches[i].drawn = true;
        }
    }
}

// Every per-batch uniform of "All" is set here, since earlier draws may have left other values.
// Instanced is reset to 0 at the end so later single draws read no offsets.
void InstanceBatches::Draw(Coordinator& coordinator, std::size_t index, GlStateCache& gl, RendererUniforms& all,
                           bool drawingLevel)
{
    const InstanceBatch& batch = batches[index];
    all.SetFloat(Uniform::Opacity, batch.opacity);
    all.SetFloat(Uniform::BaseLighting, batch.lightingFactor);
    all.SetFloat(Uniform::IgnoreLighting, batch.ignoreLighting ? 1.0f : 0.0f);
    all.SetFloat(Uniform::Depth, batch.depth);
    all.SetVec3(Uniform::Tint, batch.tint);
    all.SetInt(Uniform::BindToCam, 0);
    all.SetFloat(Uniform::Animation, 0.0f);
    all.SetInt(Uniform::TileEnabled, 0);
    all.SetVec2(Uniform::TileSize, 1.0f, 1.0f);
    all.SetInt(Uniform::Instanced, 1);
    all.SetInt(Uniform::InstanceIndex, static_cast<int>(index));
    const GLsizei instances = static_cast<GLsizei>(batch.instanceCount);
    if (batch.vertexArray != 0)
    {
        gl.BindVertexArray(batch.vertexArray);
        if (!batch.textureName.empty())
        {
            all.SetVec3(Uniform::Color, 0.0f, 0.0f, 0.0f);
            all.SetFloat(Uniform::TextureLoaded, 1.0f);
            all.SetInt(Uniform::Type, 2);
            ResourceManager& resources = coordinator.ResourceManager;
            gl.BindTexture(resources.TextureToDraw(resources.GetTexture(batch.textureName).texture, drawingLevel));
            gl.BindSampler(false);
            glDrawElementsInstanced(batch.primitive, 6, GL_UNSIGNED_SHORT, nullptr, instances);
        }
        else
        {
            // With no texture name, the fourth built-in mesh is drawn untextured in white, as
            // instances times its indexCount vertices.
            const MeshRecord& outline = meshes[3];
            all.SetVec3(Uniform::Color, 1.0f, 1.0f, 1.0f);
            all.SetFloat(Uniform::TextureLoaded, 0.0f);
            glDrawArrays(outline.primitive, 0, instances * outline.indexCount);
        }
    }
    all.SetInt(Uniform::Instanced, 0);
}
