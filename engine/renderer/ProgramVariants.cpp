/*
 * Builds the stripped variants of the "All" shader and hands out their uniforms. KeyOf turns a
 * draw into a key, DefinitionsOf turns a key into the definitions it is compiled with, and Variant
 * builds a variant on its first request, falling back to "All" while it has no linked program.
 * BeginFrame must come before a frame's draws, since Variant reads the coordinator and lattice it
 * stores.
 */
#include "engine/renderer/ProgramVariants.h"
#include "engine/core/Coordinator.h"
#include "engine/os/memory/HeapTrim.h"
#include "engine/renderer/ShaderVariant.h"
#include "engine/renderer/sFontSystem.h"

#include <string>

namespace
{
// The definitions that leave out of "All" what a variant's draws cannot use.
std::string DefinitionsOf(int key)
{
    // The fixed keys are tested before the key >= Cached test, so only 18 and 19 reach that
    // branch.
    if (key == ProgramVariants::Text)
        return "#define NO_SPRITES\n#define NO_LIGHTS";
    if (key == ProgramVariants::Whole)
        return "#define PIXEL_LIGHT";
    if (key == ProgramVariants::LightPass)
        return "#define NO_TEXT\n#define NO_FRAMES\n#define LIGHT_BLOCKS\n#define LIGHT_PASS";
    if (key >= ProgramVariants::Cached)
        return std::string("#define NO_TEXT\n#define NO_UNTEXTURED\n#define NO_LIGHTS\n#define LIGHT_CACHE") +
               (key == ProgramVariants::Cached ? "\n#define NO_FRAMES" : "");
    // Sprite runs always have their texture.
    std::string definitions = "#define NO_TEXT\n#define NO_UNTEXTURED";
    if (key % 2 == 0)
        definitions += "\n#define NO_FRAMES";
    // A sprite key is 2 x light + frames bit, so key 13 keeps frames and gives light 6.
    const int light = key / 2;
    if (light == 0)
        return definitions + "\n#define NO_LIGHTS";
    definitions += "\n#define LIGHT_BLOCKS\n#define PIXEL_LIGHT";
    // The bits of lit mirror KeyOf: 1 ambient, 2 spots, 4 walls; light 6 gives lit 5, which adds
    // only NO_SPOTS.
    const int lit = light - 1;
    if ((lit & 1) == 0)
        definitions += "\n#define NO_AMBIENT";
    if ((lit & 2) == 0)
        definitions += "\n#define NO_SPOTS";
    if ((lit & 4) == 0)
        definitions += "\n#define NO_WALLS";
    return definitions;
}
}

void ProgramVariants::UseAll(const ShaderProgram& program)
{
    all.Locate(program.linked ? program.handle : 0);
}

void ProgramVariants::Release()
{
    for (Built& variant : variants)
    {
        DeleteShaderVariant(variant.program);
        // Resetting to Built{} clears tried, so a later Variant call builds it again.
        variant = Built{};
    }
}

void ProgramVariants::BeginFrame(Coordinator& frameCoordinator, const LightLattice& frameLattice)
{
    all.Forget();
    for (Built& variant : variants)
        variant.uniforms.Forget();
    ++frameNumber;
    coordinator = &frameCoordinator;
    lattice = &frameLattice;
}

void ProgramVariants::CameraChanged()
{
    // Setting the frame one behind the frame number makes each variant's next Variant call upload
    // the camera again.
    for (Built& variant : variants)
        variant.frame = frameNumber - 1;
}

RendererUniforms& ProgramVariants::Variant(int key)
{
    Built& variant = variants[static_cast<std::size_t>(key)];
    // A variant is tried once, even if it fails, so a broken one is not recompiled for each draw;
    // nothing is tried until "All" has linked.
    if (!variant.tried && coordinator != nullptr && all.Program() != 0)
    {
        variant.tried = true;
        variant.program = BuildShaderVariant(coordinator->ResourceManager, "All", DefinitionsOf(key));
        // The driver's compiler leaves megabytes of freed scratch memory spread through the heap.
        ReturnFreeHeapPages();
        variant.uniforms.Locate(variant.program.linked ? variant.program.handle : 0);
    }
    // A variant that failed to link has handle 0 and draws with "All".
    if (variant.uniforms.Program() == 0)
        return all;
    if (variant.frame != frameNumber && coordinator != nullptr)
    {
        // The camera of this frame, as "All" has it.
        variant.frame = frameNumber;
        variant.uniforms.SetMat3(Uniform::CamMtxWorldToNDC, coordinator->WorldViewProjection.m);
        variant.uniforms.SetMat3(Uniform::CamUIMtxWorldToNDC, coordinator->ScreenViewProjection.m);
        variant.uniforms.SetMat3(Uniform::LatticeToWorld, lattice->toWorld);
        variant.uniforms.SetIVec2(Uniform::PixelToLattice, lattice->pixelToLattice[0], lattice->pixelToLattice[1]);
        if (const auto* fonts =
                dynamic_cast<const sFontSystem*>(coordinator->SystemManager.FindSystemByName(TypeName<sFontSystem>())))
        {
            variant.uniforms.SetMat4(Uniform::ScreenProjection, fonts->screenProjection);
            variant.uniforms.SetMat4(Uniform::WorldProjection, fonts->worldProjection);
        }
    }
    return variant.uniforms;
}

int ProgramVariants::KeyOf(DrawRun::Kind kind, const DrawState& state, const std::array<int, 3>& counts)
{
    if (kind == DrawRun::Sprites && state.cachedLight)
        return Cached + (state.animation > 0.5f ? 1 : 0);
    if (kind == DrawRun::Text)
        return Text;
    int light = 0;
    if (state.Lit())
    {
        // Without a light there is nothing for walls to block.
        light = 1 + (counts[0] > 0 ? 1 : 0) + (counts[1] > 0 ? 2 : 0);
        // Walls count only with at least one light: ambient 0, spot 0 and walls 3 stay at light 1,
        // giving key 2 or 3.
        if (light != 1 && counts[2] > 0)
            light += 4;
    }
    // Unlit sprites get light 0, keys 0 and 1; the largest, 2 x 8 + 1 = 17, stays below Cached.
    return 2 * light + (state.animation > 0.5f ? 1 : 0);
}
