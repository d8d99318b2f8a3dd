/*
 * Replaces every global operator new and delete so that each allocation in the test binary, on any
 * thread, raises one shared counter and may raise the largest single size seen. The counting tests
 * build a scene and run uncounted warm-up frames so buffers reach their working size. They then
 * read the counter around a measured window and require a difference of zero, or exactly one
 * allocation per returned answer. The grid-loading test resets largestAllocation instead and uses
 * it to show that a refused grid never takes memory for its cells.
 */
#include "engine/collision/CollisionQueries.h"
#include "engine/paths/PathSearch.h"
#include "engine/platform/assets/ResourceManager.h"
#include "game/flow/bImageBehaviour.h"
#include "game/flow/bUIButtonBehaviour.h"
#include "game/squad/LineOfSight.h"
#include "game/squad/bPlayerBehaviour.h"
#include "game/squad/bUniqueGrid.h"
#include "support/ContactRecorder.h"
#include "support/DrawingAssets.h"
#include "support/GlTestContext.h"
#include "support/RenderWorld.h"
#include "support/TempWorkingFolder.h"
#include "support/game/GameWorlds.h"
#include "support/game/TestGame.h"
#include "support/game/ZombieCrowd.h"
#include "engine/startup/GameStartUp.h"
#include "engine/platform/datafiles/SceneFile.h"
#include "engine/os/seam/Platform.h"
#include "game/flow/GameServices.h"
#include "support/AssertCapture.h"
#include "support/BoxRecorder.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <new>

// Every allocation of this test program is counted: the whole binary gets this operator new.
namespace
{
// Atomic because the replaced operators run on every thread, including loader threads the game
// starts; tests only ever read it twice and subtract, so its absolute value never matters.
std::atomic<long> allocationCount{0};
// The largest single allocation since it was last set to 0.
std::atomic<std::size_t> largestAllocation{0};

// Raises largestAllocation to size only if size is larger. A failed compare_exchange_weak reloads
// seen, so the loop ends once the stored value is at least size or this thread's store wins. For
// example, with 64 stored, a 100-byte call stores 100, and a later 40-byte call finds 100 > 40 and
// leaves it alone without writing.
void NoteSize(std::size_t size)
{
    std::size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size))
    {
    }
}

// Counts before allocating, so a request that then fails is still counted. A zero-byte request
// asks malloc for one byte, because operator new must return a distinct non-null pointer even for
// size 0. A null from malloc becomes std::bad_alloc, as the throwing forms require.
void* Allocate(std::size_t size)
{
    ++allocationCount;
    NoteSize(size);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// posix_memalign needs an alignment that is a power of two and a multiple of sizeof(void*), so any
// smaller requested alignment is raised to sizeof(void*); on a 64-bit platform an alignment of 4
// becomes 8. Because the memory comes from posix_memalign, the plain std::free in the aligned
// deletes below can release it.
void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    ++allocationCount;
    NoteSize(size);
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    void* memory = nullptr;
    // posix_memalign reports failure by a nonzero return value rather than through errno, and on
    // failure memory is not set, so any nonzero result throws.
    if (posix_memalign(&memory, align, size == 0 ? 1 : size) == 0)
        return memory;
    throw std::bad_alloc();
}
}

// Every form is replaced, so that whatever a library allocates with is freed the same way (the
// GL driver's shader compiler uses several).

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
// Every delete form goes to std::free, because every new form in this file takes its memory from
// malloc or posix_memalign; size and alignment arguments are ignored, since free finds the block's
// extent itself.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
// The sized forms are chosen by the compiler when the object's size is known at the point of
// deletion.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
// The nothrow forms count like the throwing ones but return malloc's null on failure instead of
// throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocationCount;
    NoteSize(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocationCount;
    NoteSize(size);
    return std::malloc(size == 0 ? 1 : size);
}
// Called only when a constructor throws after a nothrow new; it frees the same way as the rest.
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
// The aligned forms are chosen by the compiler for types whose alignment exceeds the default new
// alignment.
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}

namespace
{
// A behaviour that answers contacts without allocating.
class QuietContact : public IBehaviour
{
public:
    static constexpr const char* ClassName = "QuietContact";
    void Awake(Coordinator&) override {}
    void Start(Coordinator&) override {}
    void Update(Coordinator&) override {}
    void OnSceneUnload(Coordinator&) override {}
    // Both contact hooks only bump a plain counter, so hearing a contact adds nothing to the
    // measured steps.
    void OnCollision(Coordinator&, Entity) override { ++contacts; }
    void OnTrigger(Coordinator&, Entity) override { ++contacts; }
    // Summed over all listeners after the measured frames to prove that contacts really happened.
    long contacts = 0;
};
}

// Walls, crates and triggers with circles and boxes bouncing among them and turning: once the
// scene has run for a while, further collision and movement steps allocate nothing.
TEST(AllocationTest, SteadyCollisionAndMovementStepsAllocateNothing)
{
    GamePhysicsWorld world;
    Coordinator& coordinator = world.coordinator;
    long contacts = 0;
    std::vector<std::shared_ptr<QuietContact>> listeners;
    // Forty groups on a 10 by 4 lattice, i % 10 giving the column and i / 10 the row. For i = 13
    // the wall sits at x = -500 + 3 × 360 = 580, y = -500 + 450 = -50. Each group holds a wall, a
    // line segment turned by 0.3 × i radians, and a trigger circle whose listener counts contacts.
    for (int i = 0; i < 40; ++i)
    {
        const float x = -500.0f + static_cast<float>(i % 10) * 360.0f;
        const float y = -500.0f + static_cast<float>(i / 10) * 450.0f;
        world.Collider("Wall", ColliderRectangle, {x, y}, {200, 30});
        const Entity post = world.Collider("Post", ColliderLineSegment, {x + 120, y + 200}, {160, 4});
        world.TransformOf(post).rotation = 0.3f * static_cast<float>(i);
        const Entity zone = world.Collider("Zone", ColliderCircle, {x + 60, y + 120}, {80, 80});
        world.CollisionOf(zone).isTrigger = true;
        listeners.push_back(world.Attach<QuietContact>(zone));
    }
    // Two hundred movers on a 20 by 10 lattice, two in three of them circles. The velocity
    // components (i × 37) % 400 - 200 and (i × 53) % 400 - 200 spread over -200..199; for example,
    // i = 5 gives (-15, 65).
    for (int i = 0; i < 200; ++i)
    {
        const float x = -400.0f + static_cast<float>(i % 20) * 170.0f;
        const float y = -400.0f + static_cast<float>(i / 20) * 180.0f;
        const bool round = i % 3 != 0;
        const Entity mover = world.Collider("Mover", round ? ColliderCircle : ColliderRectangle, {x, y}, {24, 24},
                                            {static_cast<float>((i * 37) % 400 - 200), static_cast<float>((i * 53) % 400 - 200)});
        // Alternating reflective, every fifth one movable, so reflective and non-reflective,
        // movable and fixed movers all meet in the same steps.
        world.CollisionOf(mover).isReflective = i % 2 == 0;
        world.CollisionOf(mover).isMovable = i % 5 == 0;
        world.MovementOf(mover).Speed = 400.0f;
        // Every fourth mover also gets the bRotate force, so turning shapes are stepped as well.
        if (i % 4 == 0)
            world.MovementOf(mover).AddForce(1, 1.0e9f, 0.0f, {0, 0}, 0.5f, "bRotate");
        if (i % 7 == 0)
            listeners.push_back(world.Attach<QuietContact>(mover));
    }
    // StepCount alternates between 1 and 2, so steps with one substep and steps with two are both
    // inside the measured window.
    auto frame = [&](int steps) {
        coordinator.StepCount = steps;
        world.collision->Update(coordinator);
        world.movement->Update(coordinator);
    };
    // These 120 uncounted frames let every buffer grow to the size this scene needs before
    // counting starts.
    for (int i = 0; i < 120; ++i)
        frame(1 + i % 2);

    // Only the difference over the 240 measured frames matters; allocations made during setup and
    // warm-up are left out.
    const long before = allocationCount.load();
    for (int i = 0; i < 240; ++i)
        frame(1 + i % 2);
    const long allocated = allocationCount.load() - before;
    for (const auto& listener : listeners)
        contacts += listener->contacts;
    EXPECT_EQ(allocated, 0);
    EXPECT_GT(contacts, 100) << "the scene must actually collide";
}

// Queries allocate only what they return: a vector of ids (none when nothing is found), one node
// per id of OverlapBox's set, and contacts in the caller's vectors; a crowd packed into one cell
// steps without allocating; path searches after the first allocate only the cells of their path.
TEST(AllocationTest, QueriesCrowdsAndPathSearchesAllocateOnlyTheirAnswers)
{
    GamePhysicsWorld world;
    Coordinator& coordinator = world.coordinator;
    // Four hundred resting colliders scattered by multiplying i by 193 and 71 modulo the ranges.
    // For i = 3 the collider sits at x = -600 + 579 = -21, y = -650 + 213 = -437. Kinds cycle
    // through rectangle, circle and segment, and tags alternate between PLAYER and ZOMBIE.
    for (int i = 0; i < 400; ++i)
    {
        const float x = -600.0f + static_cast<float>((i * 193) % 3800);
        const float y = -650.0f + static_cast<float>((i * 71) % 2000);
        const ColliderType kind = i % 3 == 0 ? ColliderRectangle : (i % 3 == 1 ? ColliderCircle : ColliderLineSegment);
        const Entity e = world.Collider("Thing", kind, {x, y}, {40, 30}, {}, {i % 2 == 0 ? "PLAYER" : "ZOMBIE"});
        world.TransformOf(e).rotation = kind == ColliderLineSegment ? 0.7f : 0.0f;
    }
    // The crowd: 80 movers inside the cell of row 2, column 1.
    for (int i = 0; i < 80; ++i)
        world.Collider("Crowd", i % 2 == 0 ? ColliderCircle : ColliderRectangle,
                       {-100.0f + static_cast<float>((i * 37) % 390), -120.0f + static_cast<float>((i * 53) % 180)},
                       {24, 24}, {static_cast<float>((i * 41) % 300 - 150), static_cast<float>((i * 29) % 300 - 150)});
    auto frame = [&] {
        world.collision->Update(coordinator);
        world.movement->Update(coordinator);
    };
    // Warm-up first, then 60 counted frames that must allocate nothing even with the crowd packed
    // into one cell.
    for (int i = 0; i < 30; ++i)
        frame();
    long before = allocationCount.load();
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(allocationCount.load() - before, 0) << "collision and movement steps";

    // Tag lists and the ignore set are built before counting, so their own nodes are not charged
    // to the queries. The contact vectors are reserved to 4096, so appending points and normals
    // stays within that capacity.
    const std::vector<std::string> tags = {"ZOMBIE"};
    const std::vector<std::string> noTags;
    const std::vector<std::string> players = {"PLAYER"};
    const std::set<Entity> ignore = {1, 2};
    std::vector<Vector2> points;
    std::vector<Vector2> normals;
    points.reserve(4096);
    normals.reserve(4096);
    // The allowance grows per query by one for each non-empty returned vector (circle and ray)
    // plus one per element of OverlapBox's std::set, since each set node is allocated on its own.
    // A query with three box hits, a non-empty circle and an empty ray is allowed four.
    long expected = 0;
    std::size_t found = 0;
    before = allocationCount.load();
    for (int i = 0; i < 200; ++i)
    {
        const Vector2 at = {-600.0f + static_cast<float>((i * 211) % 3800), -650.0f + static_cast<float>((i * 89) % 2000)};
        // Even iterations filter the circle by ZOMBIE; odd ones pass an empty tag list.
        const std::vector<Entity> circle = OverlapCircle(coordinator, world.Grid(), at, 250.0f, i % 2 == 0 ? tags : noTags);
        const std::vector<Entity> ray =
            Raycast(coordinator, world.Grid(), at, {at.x + 700.0f, at.y + 300.0f}, &ignore, i % 2 == 0, &points, &normals);
        const std::set<Entity> box = world.collision->OverlapBox(coordinator, at, {500, 300}, players);
        expected += (circle.empty() ? 0 : 1) + (ray.empty() ? 0 : 1) + static_cast<long>(box.size());
        found += circle.size() + ray.size() + box.size();
    }
    EXPECT_EQ(allocationCount.load() - before, expected);
    EXPECT_GT(found, 1000u) << "the queries must find things";

    // A 64 by 36 path grid whose occupancy map is indexed row × 64 + column. The loop below marks
    // column 20 with '1' in rows 0..29; for y = 3 it writes element 212.
    bUniqueGrid owner;
    owner.Grid = std::make_unique<GridSpec>(640, 360, 0.0f, 0.0f, 64, 36);
    owner.OccupancyMap.assign(64 * 36, ' ');
    for (int y = 0; y < 30; ++y)
        owner.OccupancyMap[static_cast<std::size_t>(y * 64 + 20)] = '1';
    Path path;
    // This first search runs outside the counted window, so whatever buffers FindPath keeps can
    // grow. Each later search is then allowed exactly one allocation per cell of the path it
    // returns, counted with std::distance.
    FindPath(owner, path, {2, 2}, {60, 33});
    before = allocationCount.load();
    long cells = 0;
    for (int i = 0; i < 50; ++i)
    {
        // Starts move over columns 0..9 of row 2, and goals cycle through rows 33, 32 and 31 of
        // column 60.
        FindPath(owner, path, {static_cast<int>(i % 10), 2}, {60, 33 - i % 3});
        cells += std::distance(path.begin(), path.end());
    }
    EXPECT_GT(cells, 0);
    EXPECT_EQ(allocationCount.load() - before, cells);
}

// A busy scene of sprites (plain, tiled, turned, animated, camera-bound), texts, lights and walls:
// once it has been drawn a few times, the transform step and the renderer's frame allocate
// nothing.
TEST(AllocationTest, SteadyFramesOfTheRendererAndTheTransformStepAllocateNothing)
{
    // The whole test stops here if no GL context could be made.
    ASSERT_TRUE(GlTestContext::Get().Ready());
    TempWorkingFolder folder;
    DrawingAssets::Write();
    OffscreenTarget target;
    GameRenderWorld world;
    Coordinator& coordinator = world.coordinator;
    world.behaviours->RegisterBehaviour<bImageBehaviour>();
    const char* textures[] = {"Red", "Green", "Blue", "White", "Halves"};
    const float white[3] = {1, 1, 1};
    // Three hundred sprites scattered by multiples of 97 and 61, with every kind the test names
    // mixed in. Every 11th sprite is tiled and every 13th uses model 2. Every 17th gets a
    // camera-bound image behaviour. Every 9th gets the ANIMATED tag, an Animation with tag Sheet
    // and a place in the animation system.
    for (int i = 0; i < 300; ++i)
    {
        const Vector2 at = {static_cast<float>((i * 97) % 2400) - 200.0f, static_cast<float>((i * 61) % 1400) - 150.0f};
        const Entity sprite = world.Sprite(textures[i % 5], at, {40, 30}, static_cast<float>(i % 7));
        Renderer& drawn = world.RendererOf(sprite);
        drawn.tileMode = i % 11 == 0;
        drawn.tileSizeX = 3.0f;
        drawn.modelID = i % 13 == 0 ? 2 : 1;
        world.TransformOf(sprite).rotation = static_cast<float>(i % 5) * 0.4f;
        if (i % 17 == 0)
            world.behaviours->AddBehaviour(TypeName<bImageBehaviour>(), sprite, coordinator)->BindToCamera = true;
        if (i % 9 == 0)
        {
            coordinator.GetComponent<Identifier>(sprite)->tags = {"Sheet", "ANIMATED"};
            Animation* animation = coordinator.AddComponent<Animation>(sprite);
            animation->AnimationTag = "Sheet";
            coordinator.AddEntityToSystem<sAnimationSystem>(sprite);
        }
    }
    for (int i = 0; i < 6; ++i)
        world.Text("Frames without allocations " + std::to_string(i), {100.0f + 250.0f * static_cast<float>(i), 900},
                   0.6f, white, 8, "DejaVuSans");
    // Every sixth light is a spotlight and the rest are ambient. The walls below give the lighting
    // something to hold, as the final wall count requires.
    for (int i = 0; i < 24; ++i)
        world.Light(i % 6 == 0 ? "SPOTLIGHT" : "AMBIENTLIGHT",
                    {static_cast<float>(i * 90), static_cast<float>((i * 53) % 1080)}, 250);
    for (int i = 0; i < 60; ++i)
        world.Wall({static_cast<float>((i * 131) % 2000), static_cast<float>((i * 71) % 1100)}, {30, 8});
    world.Load();
    coordinator.DeltaTime = 1.0f / 60.0f;

    // Ten full frames before measuring let the renderer's and lighting's buffers reach their
    // steady size.
    for (int i = 0; i < 10; ++i)
        world.Frame();
    // Each step counted on its own; the camera moves and shakes meanwhile.
    world.renderer->shakeDuration = 1.0f;
    // Shake is switched on, and the camera moves each frame, so the measured frames include a
    // shaking, moving view.
    world.renderer->shakeMagnitude = 1.0f;
    world.renderer->shakeRotation = 1.0f;
    world.renderer->shakeOrigin = {960, 540};
    long transformAllocations = 0;
    long rendererAllocations = 0;
    // Only transforms->Update and renderer->Update sit inside counted windows. The animation,
    // lighting and font updates run between them uncounted, so allocations there do not fail this
    // test.
    for (int i = 0; i < 60; ++i)
    {
        // Two units a frame, so no two measured frames see the same camera position.
        world.TransformOf(world.camera).position.x += 2.0f;
        long before = allocationCount.load();
        world.transforms->Update(coordinator);
        transformAllocations += allocationCount.load() - before;
        world.animation->Update(coordinator);
        world.lighting->Update(coordinator);
        world.fonts->Update(coordinator);
        before = allocationCount.load();
        world.renderer->Update(coordinator);
        rendererAllocations += allocationCount.load() - before;
    }
    EXPECT_EQ(transformAllocations, 0);
    EXPECT_EQ(rendererAllocations, 0);
    // These counts show the lighting really held walls and ambient lights, so the zero counts
    // above cover real work.
    EXPECT_GT(world.renderer->Lights().WallCount(), 0);
    EXPECT_GT(world.renderer->Lights().AmbientCount(), 0);
}

// A shown button, hovered and then left alone: once its look has settled, its frames allocate
// nothing.
TEST(AllocationTest, SteadyFramesOfAButtonAllocateNothing)
{
    TestGame game(TestGame::Fixture("scenes/screen/Buttons.json"), std::string(DUSKVANE_BUILD_DIR) + "/Resources/Prefab.json");
    // Two frames first, then up to 60 more until the resource manager owes no stage-one work; the
    // assertion requires RunFramesUntil's result to be above zero.
    game.RunFrames(2);
    Coordinator& coordinator = *game.coordinator;
    // Start-up's loading goes on over the first frames (its decoders allocate on their threads).
    ASSERT_GT(game.RunFramesUntil([&] { return !coordinator.ResourceManager.Stage1Owed(); }, 60), 0);
    const auto button = game.Behaviour<bUIButtonBehaviour>("Menu_Button");
    ASSERT_NE(button, nullptr);
    // Counts what the given callable allocates by reading the global counter on either side of it.
    auto allocationsOf = [&](auto&& frames) {
        const long before = allocationCount.load();
        frames();
        return allocationCount.load() - before;
    };
    // One hover before measuring, so the hovered look is already in place when counting begins.
    button->OnHover(coordinator);
    // Update and OnHover alternate, keeping the button hovered through every counted frame.
    const long hovered = allocationsOf([&] {
        for (int i = 0; i < 120; ++i)
        {
            button->Update(coordinator);
            button->OnHover(coordinator);
        }
    });
    // Ten uncounted updates with no hover let the look settle back before the idle window.
    for (int i = 0; i < 10; ++i)
        button->Update(coordinator);
    const long idle = allocationsOf([&] {
        for (int i = 0; i < 120; ++i)
            button->Update(coordinator);
    });
    EXPECT_EQ(hovered, 0);
    EXPECT_EQ(idle, 0);
    EXPECT_EQ(game.Component<Renderer>("Menu_Button")->textureName, "MM_NewGame");
}

// Soldiers and zombies ask every frame whether they see each other: among walls, glass, triggers
// and other zombies, once the query buffers have grown, those checks allocate nothing.
TEST(AllocationTest, SteadyLineOfSightChecksAllocateNothing)
{
    GamePhysicsWorld world;
    Coordinator& coordinator = world.coordinator;
    // One hundred fifty thin rectangles on a 15 by 10 lattice, alternating 120 by 20 and 20 by
    // 120. Every ninth is glass tagged GLASS and every 13th is a trigger; i = 0 is both. Sight
    // lines therefore cross walls, glass and triggers.
    for (int i = 0; i < 150; ++i)
    {
        const float x = -500.0f + static_cast<float>(i % 15) * 240.0f;
        const float y = -600.0f + static_cast<float>(i / 15) * 200.0f;
        const bool glass = i % 9 == 0;
        const Entity wall = world.Collider(glass ? "Glass_Window" : "Wall", ColliderRectangle, {x, y},
                                           {i % 2 == 0 ? 120.0f : 20.0f, i % 2 == 0 ? 20.0f : 120.0f}, {},
                                           {glass ? "GLASS" : "WALL"});
        world.CollisionOf(wall).isTrigger = i % 13 == 0;
    }
    const Entity soldierEntity = world.Collider("Player_1", ColliderCircle, {1000, 300}, {40, 40}, {}, {"PLAYER"});
    bPlayerBehaviour soldier;
    soldier.SetEntity(soldierEntity);
    std::vector<Entity> zombies;
    // Twenty zombies set 0.314 radians apart, 450 units from the soldier at (1000, 300). Since 20
    // × 0.314 ≈ 6.28, a full turn, they ring the soldier.
    for (int i = 0; i < 20; ++i)
    {
        const float angle = static_cast<float>(i) * 0.314f;
        zombies.push_back(world.Collider("Zombie", ColliderCircle,
                                         {1000.0f + 450.0f * std::cos(angle), 300.0f + 450.0f * std::sin(angle)},
                                         {40, 40}, {}, {"ENEMY"}));
    }
    // The grid is built once; nothing moves afterwards, so every check queries the same
    // broadphase.
    world.collision->RebuildGrid(coordinator, world.Grid());
    const std::vector<std::string> sightTags = {"ENEMY", "PICKUP", "DOOR", "DANGER"};
    std::vector<Entity> sight;
    int clear = 0;
    // Each look asks three ways per zombie, so 100 looks give at most 20 × 3 × 100 = 6000 clear
    // answers, the bound the last check stays below.
    auto look = [&] {
        // CircleHits writes into sight, which lives outside the lambda so its buffer survives
        // between looks. Every zombie lies 450 from the centre, inside 600, and carries ENEMY,
        // which the final size check relies on.
        CircleHits(coordinator, world.Grid(), {1000, 300}, 600.0f, sightTags, sight);
        for (Entity zombie : zombies)
        {
            const Vector2 at = world.TransformOf(zombie).position;
            // The result of LineOfSight counts as clear only when it equals 1.
            clear += soldier.LineOfSight(coordinator, world.Grid(), at, zombie) == 1;
            clear += HasLineOfSightBetween(coordinator, zombie, soldierEntity, world.Grid());
            clear += HasLineOfSight(soldier, coordinator, at, soldierEntity);
        }
    };
    // Three uncounted looks let the query buffers grow; clear is then reset so that only the
    // measured looks count.
    for (int i = 0; i < 3; ++i)
        look();
    clear = 0;
    const long before = allocationCount.load();
    for (int i = 0; i < 100; ++i)
        look();
    EXPECT_EQ(allocationCount.load() - before, 0);
    EXPECT_EQ(sight.size(), zombies.size());
    EXPECT_GT(clear, 0) << "some lines must be open";
    EXPECT_LT(clear, 100 * 60) << "and some blocked";
}

// The zombies' worst frame, frame after frame: sight of the soldiers around them, a charger's
// path search that keeps failing and a spitter's hiding place that cannot be found are judged
// again without allocating.
TEST(AllocationTest, SteadyFramesOfACrowdOfZombiesAllocateNothing)
{
    ZombieCrowd crowd;
    // Twenty uncounted frames bring the crowd to its steady state before the 100 counted ones.
    for (int frame = 0; frame < 20; ++frame)
        crowd.Frame();
    const long before = allocationCount.load();
    for (int frame = 0; frame < 100; ++frame)
        crowd.Frame();
    EXPECT_EQ(allocationCount.load() - before, 0);
    int searching = 0;
    // A charger counts only while it is searching and still has an empty path, so 12 here means
    // that many chargers are still failing to find a path after the counted frames.
    for (const auto& charger : crowd.chargers)
        searching += charger->ChargerState == bChargerZombie::StateSearching && charger->Path.empty();
    EXPECT_EQ(searching, 12) << "every charger keeps asking for its path";
}

// A path grid asking for more columns or rows than a grid may have ends the scene's load as soon
// as its numbers are read, naming the scene, the entity and the key, before any memory is taken
// for the cells.
TEST(AllocationTest, AGridTooLargeEndsTheLoadBeforeTakingItsMemory)
{
    ScriptedPlatform::Install();
    TempWorkingFolder folder;
    struct Case
    {
        const char* name;
        const char* columns;
        const char* rows;
    };
    // The first case overflows only the columns. The second keeps each number small but asks for
    // 20000 × 20000 = 400,000,000 cells. Both must be refused from the numbers alone.
    const Case cases[] = {
        {"2000000000 columns", "2000000000", "15"},
        {"20000 by 20000", "20000", "20000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh coordinator with the engine registered, so nothing loaded in one
        // case carries into the next.
        Coordinator coordinator;
        coordinator.UseGame(std::make_unique<GameServices>());
        RegisterEngine(coordinator);
        coordinator.PrefabPath = TestGame::Fixture("Prefab.json");
        const std::string scene = (folder.Path() / "GridScene.json").string();
        std::ofstream(scene) << R"({"entities": [{"Identifier": {"type": "PathGrid"}, "Behaviour": {
            "NameOfThisBehaviour": "bUniqueGrid", "GridOrigin_X": 0, "GridOrigin_Y": 0, "TileSize": 64,
            "Columns": )" << c.columns
                             << R"(, "Rows": )" << c.rows << R"(, "RegisterTag": "WALL"}}]})";
        BoxRecorder boxes;
        // Reset just before loading, so the check below sees only the load's own requests. 1 << 20
        // is one mebibyte, far below what either case would take even at one byte per cell.
        largestAllocation = 0;
        const std::string message = AssertMessageOf([&] { LoadScene(scene, coordinator); });
        EXPECT_LT(largestAllocation.load(), std::size_t{1} << 20);
        EXPECT_EQ(message, "JSON ERROR");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        // The expected text is built from scene and c.columns, so in both cases the error names
        // the Columns value, even in the 20000 by 20000 case, where the rows are just as large.
        EXPECT_EQ(boxes.boxes[0].second, "JSON ERROR\n" + scene + ": \"Columns\" is " + c.columns +
                                             "; a grid has at most 1024 columns and 1024 rows\nIn entity \"PathGrid\" of scene " +
                                             scene);
    }
    // Undoes the scripted platform installed at the start, so later tests see the usual one.
    ResetPlatform();
}
