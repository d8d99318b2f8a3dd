#pragma once
#include "engine/core/EngineTypes.h"
#include "engine/renderer/DrawRun.h"
#include "engine/renderer/LightLattice.h"
#include "engine/renderer/LightPacking.h"
#include "engine/renderer/LightSets.h"
#include "engine/renderer/RendererUniforms.h"

#include <array>
#include <cstdint>
#include <vector>

class Coordinator;

// The lights and walls the shader reads: the scene's lights, those near the view packed into the
// storage buffers each frame, the sets of them that reach each lit draw (see LightSets), and the
// lattice where lit world draws take their light (see LightLattice).
class FrameLights
{
public:
    // Lights and walls are kept when they lie this far outside the view.
    static constexpr float AmbientLightMargin = 200.0f;
    static constexpr float SpotLightMargin = 400.0f;
    static constexpr float WallMargin = 400.0f;

    // What the shader reads of a light, with its entity: position (and a spot light's direction),
    // colour, intensity and radius, as packed.
    struct PackedLight
    {
        Entity entity = 0;
        bool spot = false;
        std::array<float, 12> values{};
        LightSets::Reach Reach() const;
    };

    // With the GL context current: the storage buffers and the light sets' buffers.
    void Create();
    void Release();
    // After a scene swap: the scene's lights, all the enabled ones packed (no view test) with all
    // walls, and their counts on `program`.
    void Refresh(Coordinator& coordinator, RendererUniforms& program);
    // The lights and walls near the view, packed up to the buffers' capacities, and their counts on
    // `program`.
    void PackNearView(Coordinator& coordinator, RendererUniforms& program);
    // The frame's light sets begin over the lights and walls packed.
    void BeginSets();
    // The frame's whole lights and walls at the shader's storage bindings, and their counts.
    void BindFrameLights();
    void SetCounts(RendererUniforms& program) const;

    // The lattice for a pass's camera and viewport, on `program`.
    void UseLattice(const LightLattice& lattice, RendererUniforms& program);
    const LightLattice& Lattice() const { return lattice; }
    // The set of lights and walls that may light a region of the world, grown already for the
    // lattice (see LightLattice::Slack).
    int SetFor(const LightSets::Region& grown) { return sets.SetFor(grown); }
    // The set's counts (or the frame's, for -1) as ambient, spot and wall counts.
    std::array<int, 3> CountsOf(int set) const;
    // Before the frame's draws: the sets to the GPU, none bound. BindSet binds one set's ranges
    // (once while it stays); EndDraws binds the frame's whole lights again, as anything drawing
    // after the frame expects them.
    void UploadSets();
    void BindSet(int set);
    void EndDraws(RendererUniforms& program);

    const std::vector<Entity>& AmbientLights() const { return ambientLights; }
    const std::vector<Entity>& SpotLights() const { return spotLights; }
    bool SceneLit() const { return !ambientLights.empty() || !spotLights.empty(); }
    int AmbientCount() const { return ambientCount; }
    int SpotCount() const { return spotCount; }
    int WallCount() const { return wallCount; }
    const AmbientLightBlock& Ambient() const { return ambientBlock; }
    const WallBlock& Walls() const { return wallBlock; }
    // This frame's lights in the order packed.
    const std::vector<PackedLight>& Packed() const { return packed; }
    // The lighting system's walls this frame, all of them (null without a lighting system).
    const std::vector<WallSegment>* Occluders() const { return occluders; }

private:
    void Record(Entity entity, bool spot, int index);
    void Upload(std::uint32_t buffer, const void* block, std::size_t size) const;

    std::uint32_t ambientBuffer = 0;
    std::uint32_t spotBuffer = 0;
    std::uint32_t wallBuffer = 0;
    std::vector<Entity> ambientLights;
    std::vector<Entity> spotLights;
    AmbientLightBlock ambientBlock;
    SpotLightBlock spotBlock;
    WallBlock wallBlock;
    int ambientCount = 0;
    int spotCount = 0;
    int wallCount = 0;
    std::vector<PackedLight> packed;
    const std::vector<WallSegment>* occluders = nullptr;
    LightSets sets;
    int boundSet = -1;
    LightLattice lattice;
};
