/*
 * Gathers the entities tagged as ambient and spot lights and packs the enabled ones into blocks,
 * together with the lighting system's walls. Those blocks go to three shader storage buffers, and
 * the counts go to uniforms. Refresh rebuilds the entity lists and packs everything. PackNearView
 * runs each frame, keeps only lights and walls near the view, and records each packed light in
 * packed. After packing, BeginSets and UploadSets prepare per-draw light sets. BindSet switches
 * between them, and boundSet tracks the current one so EndDraws knows whether to restore the whole
 * frame's bindings and counts.
 */
#include "engine/renderer/FrameLights.h"
#include "engine/components/Lighting.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/renderer/BufferUpload.h"
#include "engine/components/CameraView.h"
#include "engine/renderer/TaggedEntities.h"
#include "engine/renderer/sLightingSystem.h"

#include <GL/glew.h>

namespace
{
// Entities carrying these tags are the only ones considered as lights.
const std::string AmbientLightTag = "AMBIENTLIGHT";
const std::string SpotLightTag = "SPOTLIGHT";

// Storage-buffer binding indices that BindFrameLights binds the three buffers to.
constexpr GLuint AmbientBinding = 5;
constexpr GLuint SpotBinding = 6;
constexpr GLuint WallBinding = 7;

const sLightingSystem* FindLighting(Coordinator& coordinator)
{
    // The result is null when no system has that name or it is not an sLightingSystem.
    return dynamic_cast<const sLightingSystem*>(
        coordinator.SystemManager.FindSystemByName(TypeName<sLightingSystem>()));
}

}

LightSets::Reach FrameLights::PackedLight::Reach() const
{
    // Takes values[0..1] (position), values[10] (radius) and values[2..3] (direction), following
    // the layout Record writes.
    return {values[0], values[1], values[10], values[2], values[3]};
}

void FrameLights::Create()
{
    GLuint buffers[3] = {0, 0, 0};
    // Upload skips buffers still 0, so packing before Create only fills the CPU blocks.
    glCreateBuffers(3, buffers);
    ambientBuffer = buffers[0];
    spotBuffer = buffers[1];
    wallBuffer = buffers[2];
    // Each buffer is sized to its whole block, with no data yet.
    glNamedBufferData(ambientBuffer, sizeof(AmbientLightBlock), nullptr, GL_DYNAMIC_DRAW);
    glNamedBufferData(spotBuffer, sizeof(SpotLightBlock), nullptr, GL_DYNAMIC_DRAW);
    glNamedBufferData(wallBuffer, sizeof(WallBlock), nullptr, GL_DYNAMIC_DRAW);
    sets.Create();
}

void FrameLights::Release()
{
    DeleteBuffer(ambientBuffer);
    DeleteBuffer(spotBuffer);
    DeleteBuffer(wallBuffer);
    sets.Release();
}

// Whole-block uploads re-specify the buffer, so a block still read by earlier draws never makes the
// upload wait for them. Before the buffers are made the packed data waits for the next upload.
void FrameLights::Upload(std::uint32_t buffer, const void* block, std::size_t size) const
{
    if (buffer != 0)
        glNamedBufferData(buffer, static_cast<GLsizeiptr>(size), block, GL_DYNAMIC_DRAW);
}

void FrameLights::Refresh(Coordinator& coordinator, RendererUniforms& program)
{
    // Counts restart at zero, so a scene without lights or walls reports zeros.
    ambientCount = 0;
    spotCount = 0;
    wallCount = 0;
    // The entity lists gathered here are what PackNearView filters every frame.
    CollectTaggedEntities(coordinator, AmbientLightTag, ambientLights);
    CollectTaggedEntities(coordinator, SpotLightTag, spotLights);
    cComponentContainer<Transform>& transforms = coordinator.ComponentManager.GetContainer<Transform>();
    cComponentContainer<Lighting>& lights = coordinator.ComponentManager.GetContainer<Lighting>();
    for (Entity entity : ambientLights)
    {
        const Transform* transform = transforms.Find(entity);
        const Lighting* light = lights.Find(entity);
        // A light with no transform or light component, or one that is disabled, is skipped
        // without taking a slot.
        if (transform == nullptr || light == nullptr || !light->enabled)
            continue;
        // A false return ends the loop, so lights after the first one that cannot be packed are
        // dropped. ambientCount counts only those packed.
        if (!PackAmbientLight(ambientBlock, ambientCount, transform->position, *light))
            break;
        ++ambientCount;
    }
    for (Entity entity : spotLights)
    {
        const Transform* transform = transforms.Find(entity);
        const Lighting* light = lights.Find(entity);
        if (transform == nullptr || light == nullptr || !light->enabled)
            continue;
        if (!PackSpotLight(spotBlock, spotCount, transform->position, SpotDirection(transform->rotation), *light))
            break;
        ++spotCount;
    }
    // With no lighting system or no occluders, wallCount stays 0. A null region packs every wall.
    if (const sLightingSystem* lighting = FindLighting(coordinator); lighting != nullptr && !lighting->occluders.empty())
        wallCount = PackWalls(wallBlock, lighting->occluders, nullptr);
    // Blocks with nothing packed are not uploaded, but SetCounts still publishes their zero
    // counts.
    if (ambientCount > 0)
        Upload(ambientBuffer, &ambientBlock, sizeof(ambientBlock));
    if (spotCount > 0)
        Upload(spotBuffer, &spotBlock, sizeof(spotBlock));
    if (wallCount > 0)
        Upload(wallBuffer, &wallBlock, sizeof(wallBlock));
    SetCounts(program);
}

void FrameLights::PackNearView(Coordinator& coordinator, RendererUniforms& program)
{
    const Vector2 centre = CameraPosition(coordinator);
    // For example, ViewHeight 600 and AspectRatio 1.5 give halfWidth 450 and halfHeight 300.
    const float halfWidth = coordinator.ViewHeight * coordinator.AspectRatio * 0.5f;
    const float halfHeight = coordinator.ViewHeight * 0.5f;

    wallCount = 0;
    const sLightingSystem* lighting = FindLighting(coordinator);
    // This points at the system's vector even when it is empty, and is null only without a
    // lighting system.
    occluders = lighting != nullptr ? &lighting->occluders : nullptr;
    if (lighting != nullptr && !lighting->occluders.empty())
    {
        const ViewRectangle near = ViewRectangle::Around(centre, halfWidth, halfHeight, WallMargin);
        wallCount = PackWalls(wallBlock, lighting->occluders, &near);
        if (wallCount > 0)
            Upload(wallBuffer, &wallBlock, sizeof(wallBlock));
    }

    cComponentContainer<Transform>& transforms = coordinator.ComponentManager.GetContainer<Transform>();
    cComponentContainer<Lighting>& lights = coordinator.ComponentManager.GetContainer<Lighting>();
    // packed is rebuilt in packing order: ambient lights first, then spot lights.
    packed.clear();
    ambientCount = 0;
    const ViewRectangle ambientReach = ViewRectangle::Around(centre, halfWidth, halfHeight, AmbientLightMargin);
    for (Entity entity : ambientLights)
    {
        const Transform* transform = transforms.Find(entity);
        const Lighting* light = lights.Find(entity);
        if (transform == nullptr || light == nullptr || !light->enabled || !ambientReach.Contains(transform->position))
            continue;
        if (!PackAmbientLight(ambientBlock, ambientCount, transform->position, *light))
            break;
        // This is called before the increment, so ambientCount is still this light's slot in the
        // block Record reads back.
        Record(entity, false, ambientCount);
        ++ambientCount;
    }
    if (ambientCount > 0)
        Upload(ambientBuffer, &ambientBlock, sizeof(ambientBlock));

    spotCount = 0;
    const ViewRectangle spotReach = ViewRectangle::Around(centre, halfWidth, halfHeight, SpotLightMargin);
    for (Entity entity : spotLights)
    {
        const Transform* transform = transforms.Find(entity);
        const Lighting* light = lights.Find(entity);
        if (transform == nullptr || light == nullptr || !light->enabled || !spotReach.Contains(transform->position))
            continue;
        if (!PackSpotLight(spotBlock, spotCount, transform->position, SpotDirection(transform->rotation), *light))
            break;
        Record(entity, true, spotCount);
        ++spotCount;
    }
    if (spotCount > 0)
        Upload(spotBuffer, &spotBlock, sizeof(spotBlock));
    SetCounts(program);
}

void FrameLights::BeginSets()
{
    // The sets use whatever the last Refresh or PackNearView packed.
    sets.Begin(ambientBlock, ambientCount, spotBlock, spotCount, wallBlock, wallCount);
}

void FrameLights::Record(Entity entity, bool spot, int index)
{
    const auto i = static_cast<std::size_t>(index);
    PackedLight light;
    light.entity = entity;
    light.spot = spot;
    // Each light takes four floats in these arrays. For a spot light they hold position then
    // direction; an ambient light uses only the first two. Radii take one float per light.
    const float* place = spot ? &spotBlock.positionsAndDirections[4 * i] : &ambientBlock.positions[4 * i];
    const float* colour = spot ? &spotBlock.colours[4 * i] : &ambientBlock.colours[4 * i];
    const float* intensity = spot ? &spotBlock.intensities[4 * i] : &ambientBlock.intensities[4 * i];
    // Layout: 0–1 position, 2–3 direction (zero for ambient), 4–6 colour, 7–9 intensity, 10
    // radius, 11 zero.
    light.values = {place[0], place[1], spot ? place[2] : 0.0f, spot ? place[3] : 0.0f, colour[0], colour[1], colour[2],
                    intensity[0], intensity[1], intensity[2], spot ? spotBlock.radii[i] : ambientBlock.radii[i], 0.0f};
    packed.push_back(light);
}

void FrameLights::BindFrameLights()
{
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, AmbientBinding, ambientBuffer);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, SpotBinding, spotBuffer);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, WallBinding, wallBuffer);
}

void FrameLights::SetCounts(RendererUniforms& program) const
{
    program.SetFloat(Uniform::NumAmbientLights, static_cast<float>(ambientCount));
    // The spot count is published under the directional-light uniform.
    program.SetFloat(Uniform::NumDirectionalLights, static_cast<float>(spotCount));
    program.SetFloat(Uniform::NumWallSegments, static_cast<float>(wallCount));
}

void FrameLights::UseLattice(const LightLattice& next, RendererUniforms& program)
{
    lattice = next;
    program.SetMat3(Uniform::LatticeToWorld, lattice.toWorld);
    program.SetIVec2(Uniform::PixelToLattice, lattice.pixelToLattice[0], lattice.pixelToLattice[1]);
}

std::array<int, 3> FrameLights::CountsOf(int set) const
{
    // Any negative set gives the frame's own counts.
    if (set < 0)
        return {ambientCount, spotCount, wallCount};
    const LightSets::Set& counts = sets[set];
    return {counts.ambientCount, counts.spotCount, counts.wallCount};
}

void FrameLights::UploadSets()
{
    sets.Upload();
    // Resetting boundSet to -1 makes the first BindSet of any set after an upload actually bind.
    boundSet = -1;
}

void FrameLights::BindSet(int set)
{
    // Consecutive draws with the same set skip the rebind.
    if (set == boundSet)
        return;
    sets.Bind(set);
    boundSet = set;
}

void FrameLights::EndDraws(RendererUniforms& program)
{
    // If no set was bound since UploadSets or the last EndDraws, the frame's own bindings and
    // counts are still in place.
    if (boundSet < 0)
        return;
    BindFrameLights();
    SetCounts(program);
    boundSet = -1;
}
