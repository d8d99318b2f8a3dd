#pragma once
#include "engine/renderer/DrawRun.h"
#include "engine/renderer/LightLattice.h"
#include "engine/renderer/RendererUniforms.h"
#include "engine/platform/assets/ShaderProgram.h"

#include <array>
#include <cstdint>

class Coordinator;

// "All" and the variants of it built without the parts a draw cannot use: text alone, unlit
// sprites, and lit sprites with or without ambient lights, spot lights and walls. A software
// rasteriser runs every instruction of a shader for every fragment, so each draw takes the
// smallest. A variant is built at first use; one that fails to build leaves its draws to "All".
class ProgramVariants
{
public:
    // Text is one variant; sprites are 2 x (light) + (picks spritesheet frames ? 1 : 0), where
    // light is 0 unlit, else 1 + (ambient lights ? 1 : 0) + (spot lights ? 2 : 0) + (walls ? 4 : 0).
    // A lit sprite reading the light cache is Cached + (picks frames ? 1 : 0). The light pass draws
    // the cache. The whole program, lighting as the variants do (see PIXEL_LIGHT in "All"), draws
    // plainly and draws a lit sprite without a light set.
    static constexpr int Cached = 18;
    static constexpr int Text = 20;
    static constexpr int LightPass = 21;
    static constexpr int Whole = 22;
    static constexpr int Count = 23;

    // "All", as loaded (its uniforms located only when it linked).
    void UseAll(const ShaderProgram& all);
    RendererUniforms& All() { return all; }
    // Deletes the variants built.
    void Release();
    // Each frame, before its draws: the programs' uniforms are forgotten (anything may have set
    // them), and each variant takes the frame's camera and `lattice` (read when it is first used in
    // the frame) from the coordinator.
    void BeginFrame(Coordinator& coordinator, const LightLattice& lattice);
    // The camera or lattice changed within the frame: each variant takes them again at its next use.
    void CameraChanged();
    // The variant of that key, built on its first use (else "All").
    RendererUniforms& Variant(int key);
    // The key of a draw's variant given the light counts (ambient, spot, walls) it draws with.
    static int KeyOf(DrawRun::Kind kind, const DrawState& state, const std::array<int, 3>& counts);

private:
    struct Built
    {
        ShaderProgram program;
        RendererUniforms uniforms;
        bool tried = false;
        // The frame whose camera the program's uniforms hold.
        std::uint32_t frame = 0;
    };
    RendererUniforms all;
    std::array<Built, Count> variants;
    std::uint32_t frameNumber = 0;
    Coordinator* coordinator = nullptr;
    const LightLattice* lattice = nullptr;
};
