// The engine side by side with established peers, on the same scenes in one process: the
// collision queries and the crowd step against Box2D 2.4's dynamic AABB tree, the level's
// collision step against a Box2D world's step (timing only), and the path search against Boost
// Graph's A* with the same costs, heuristic and round cap (the paths are in PeerPaths.cpp).
//
// Each benchmark iteration is one round: a batch of operations timed on the engine and then on
// the peer (the two take turns at going first), after which the answers of both are compared
// where they answer alike; any disagreement stops the benchmark with an error. The counters give
// the median time per operation of each side ("engine_us", "peer_us") and the median of the
// rounds' ratios ("ratio" = engine / peer; below 1 the engine is faster).
// Run from a Release build: ./bench/bench_PeerBench
#include "bench/PhysicsScenes.h"
#include "bench/SideBySide.h"
#include "engine/collision/ColliderPlacement.h"
#include "engine/collision/CollisionQueries.h"
#include "engine/collision/ContactResponse.h"
#include "engine/collision/GridSpec.h"
#include "engine/collision/ShapeTests.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
using peer::SideBySide;

// --- Queries -------------------------------------------------------------------------------------

b2AABB ToAabb(const GridSpec::Box& box)
{
    // Box2D's box takes a lower and an upper corner, so the grid box's minimum and maximum carry
    // over as they are.
    b2AABB aabb;
    aabb.lowerBound = {box.minX, box.minY};
    aabb.upperBound = {box.maxX, box.maxY};
    return aabb;
}

// The proxy's user data is the entity id, cast to a pointer-sized integer when the proxy was made;
// this undoes that cast.
Entity EntityOf(const b2DynamicTree& tree, int32 proxy)
{
    return static_cast<Entity>(reinterpret_cast<std::uintptr_t>(tree.GetUserData(proxy)));
}

// Gathers the entities of the proxies a tree query or ray cast reports.
struct TreeCollector
{
    // Both pointers are borrowed, not owned, and the callbacks dereference them, so both must be
    // set before the collector is given to a query.
    const b2DynamicTree* tree = nullptr;
    std::vector<Entity>* found = nullptr;

    bool QueryCallback(int32 proxy)
    {
        found->push_back(EntityOf(*tree, proxy));
        // Returning true keeps the query going, so every proxy whose box overlaps is gathered.
        return true;
    }
    float RayCastCallback(const b2RayCastInput& input, int32 proxy)
    {
        found->push_back(EntityOf(*tree, proxy));
        // Returning the input's own maximum fraction leaves the ray unclipped, so every proxy
        // along the whole segment is gathered; the exact hit test is left to FilterBySegment.
        return input.maxFraction;
    }
};

// Gives true when any of the identifier's tags appears in the list; a null identifier or an empty
// list gives false.
bool CarriesAny(const Identifier* identifier, const std::vector<std::string>& tags)
{
    if (identifier == nullptr)
        return false;
    for (const std::string& tag : identifier->tags)
        if (std::find(tags.begin(), tags.end(), tag) != tags.end())
            return true;
    return false;
}

// The level scene after one broadphase rebuild, and the same colliders in a dynamic tree, each
// proxy holding the box every query can meet the collider in.
struct QueryWorld : PhysicsScene
{
    b2DynamicTree tree;
    std::vector<Entity> candidates;

    QueryWorld() : PhysicsScene(42)
    {
        BuildLevel();
        // The engine's broadphase is filled once here, so the timed queries never include a
        // rebuild.
        world.collision->RebuildGrid(world.coordinator, world.Grid());
        for (Entity e : all)
        {
            GridSpec::Box reach;
            // A collider gets a proxy only when ColliderReach gives it a box, and that box is the
            // proxy's, so the tree can offer any collider an engine query could meet.
            if (ColliderReach(world.CollisionOf(e), reach))
                tree.CreateProxy(ToAabb(reach), reinterpret_cast<void*>(static_cast<std::uintptr_t>(e)));
        }
        // Reserved up front so that gathering candidates in the timed rounds does not reallocate.
        candidates.reserve(MAX_ENTITIES);
    }

    // The tree's candidates for a box, ascending, as the grid's would be.
    void TreeCandidates(const GridSpec::Box& box)
    {
        candidates.clear();
        TreeCollector collector{&tree, &candidates};
        tree.Query(&collector, ToAabb(box));
        // Sorting puts the tree's arbitrary visiting order into ascending ids, so the results can
        // be compared element by element with the engine's.
        std::sort(candidates.begin(), candidates.end());
    }

    Vector2 AnyPoint() { return {Uniform(-600, 3200), Uniform(-650, 1400)}; }
};

void OverlapCircleSideBySide(benchmark::State& state)
{
    QueryWorld scene;
    // Argument 0 runs the queries with no tag filter and argument 1 keeps only "ZOMBIE"; both are
    // registered below.
    const std::vector<std::string> tags =
        state.range(0) == 0 ? std::vector<std::string>{} : std::vector<std::string>{"ZOMBIE"};
    // SideBySide is given the batch size so that its times come out per operation.
    constexpr int Batch = 64;
    std::vector<Vector2> centres;
    std::vector<float> radii;
    // The queries are drawn once, before the loop, so every round answers the same 64 circles on
    // both sides.
    for (int i = 0; i < Batch; ++i)
    {
        centres.push_back(scene.AnyPoint());
        radii.push_back(scene.Uniform(100, 400));
    }
    std::vector<std::vector<Entity>> engineFound(Batch);
    std::vector<std::vector<Entity>> peerFound(Batch);
    Coordinator& coordinator = scene.world.coordinator;
    SideBySide timing(Batch);
    for (auto _ : state)
    {
        timing.Round(
            [&] {
                for (int i = 0; i < Batch; ++i)
                    engineFound[i] = OverlapCircle(coordinator, scene.world.Grid(), centres[i], radii[i], tags);
            },
            [&] {
                for (int i = 0; i < Batch; ++i)
                {
                    const Vector2 c = centres[i];
                    const float r = radii[i];
                    // The tree is asked with the circle's bounding square; FilterByCircle then
                    // narrows scene.candidates in place, which is why they are copied out only
                    // afterwards.
                    scene.TreeCandidates({c.x - r, c.y - r, c.x + r, c.y + r});
                    FilterByCircle(coordinator, c, r, scene.candidates, tags);
                    peerFound[i] = scene.candidates;
                }
            });
        // A mismatch ends the case with an error, so no times are ever reported for answers that
        // differ.
        if (engineFound != peerFound)
        {
            state.SkipWithError("OverlapCircle: the engine and the tree disagree");
            return;
        }
    }
    timing.Report(state);
}
BENCHMARK(OverlapCircleSideBySide)->Arg(0)->Arg(1)->ArgName("tagged")->Iterations(400);

void OverlapBoxSideBySide(benchmark::State& state)
{
    QueryWorld scene;
    const std::vector<std::string> tags = {"PLAYER"};
    constexpr int Batch = 64;
    std::vector<Vector2> centres;
    std::vector<Vector2> sizes;
    for (int i = 0; i < Batch; ++i)
    {
        centres.push_back(scene.AnyPoint());
        sizes.push_back({scene.Uniform(50, 700), scene.Uniform(50, 500)});
    }
    // Sets, so that only membership counts when the two sides are compared.
    std::vector<std::set<Entity>> engineFound(Batch);
    std::vector<std::set<Entity>> peerFound(Batch);
    Coordinator& coordinator = scene.world.coordinator;
    sPhysicsCollision& collision = *scene.world.collision;
    auto& collisions = coordinator.ComponentManager.GetContainer<PhysicsCollision>();
    auto& identifiers = coordinator.ComponentManager.GetContainer<Identifier>();
    SideBySide timing(Batch);
    for (auto _ : state)
    {
        timing.Round(
            [&] {
                for (int i = 0; i < Batch; ++i)
                    engineFound[i] = collision.OverlapBox(coordinator, centres[i], sizes[i], tags);
            },
            [&] {
                for (int i = 0; i < Batch; ++i)
                {
                    const Vector2 c = centres[i];
                    // The query box is given by its centre and full size, while the tree wants
                    // corners, so half the size goes each way.
                    const Vector2 half = {sizes[i].x * 0.5f, sizes[i].y * 0.5f};
                    scene.TreeCandidates({c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y});
                    std::set<Entity> found;
                    for (Entity e : scene.candidates)
                    {
                        // A candidate is dropped when the collision system does not hold it or it
                        // carries none of the tags.
                        if (collision.entities.count(e) == 0 || !CarriesAny(identifiers.Find(e), tags))
                            continue;
                        const PhysicsCollision* collider = collisions.Find(e);
                        if (collider != nullptr && BoxMeetsCollider(c, sizes[i], *collider))
                            found.insert(found.end(), e);
                    }
                    peerFound[i] = std::move(found);
                }
            });
        if (engineFound != peerFound)
        {
            state.SkipWithError("OverlapBox: the engine and the tree disagree");
            return;
        }
    }
    timing.Report(state);
}
BENCHMARK(OverlapBoxSideBySide)->Iterations(400);

void RaycastSideBySide(benchmark::State& state)
{
    QueryWorld scene;
    // Argument 1 also gathers hit points and normals, and argument 0 gathers only the entities.
    const bool contacts = state.range(0) != 0;
    constexpr int Batch = 64;
    // Lines of sight and shots: from anywhere, 100 to 1500 units in any direction.
    std::vector<Vector2> from;
    std::vector<Vector2> to;
    for (int i = 0; i < Batch; ++i)
    {
        const Vector2 start = scene.AnyPoint();
        // Any direction: 0 to 2π radians.
        const float angle = scene.Uniform(0.0f, 6.2831853f);
        const float length = scene.Uniform(100.0f, 1500.0f);
        from.push_back(start);
        to.push_back({start.x + length * std::cos(angle), start.y + length * std::sin(angle)});
    }
    // Both sides ignore the scene's first two entities; the engine is handed the set, and the tree
    // side removes them itself.
    const std::set<Entity> ignore = {scene.all[0], scene.all[1]};
    std::vector<std::vector<Entity>> engineFound(Batch);
    std::vector<std::vector<Entity>> peerFound(Batch);
    std::vector<Vector2> enginePoints;
    std::vector<Vector2> engineNormals;
    std::vector<Vector2> peerPoints;
    std::vector<Vector2> peerNormals;
    Coordinator& coordinator = scene.world.coordinator;
    SideBySide timing(Batch);
    for (auto _ : state)
    {
        timing.Round(
            [&] {
                enginePoints.clear();
                engineNormals.clear();
                for (int i = 0; i < Batch; ++i)
                    engineFound[i] = Raycast(coordinator, scene.world.Grid(), from[i], to[i], &ignore, contacts,
                                             &enginePoints, &engineNormals);
            },
            [&] {
                peerPoints.clear();
                peerNormals.clear();
                for (int i = 0; i < Batch; ++i)
                {
                    scene.candidates.clear();
                    TreeCollector collector{&scene.tree, &scene.candidates};
                    b2RayCastInput input;
                    input.p1 = {from[i].x, from[i].y};
                    input.p2 = {to[i].x, to[i].y};
                    input.maxFraction = 1.0f;
                    scene.tree.RayCast(&collector, input);
                    // Sorted and cleared of ignored entities first, so FilterBySegment works on
                    // the same ascending list the engine would.
                    std::sort(scene.candidates.begin(), scene.candidates.end());
                    scene.candidates.erase(std::remove_if(scene.candidates.begin(), scene.candidates.end(),
                                                          [&](Entity e) { return ignore.count(e) != 0; }),
                                           scene.candidates.end());
                    FilterBySegment(coordinator, from[i], to[i], scene.candidates, contacts, &peerPoints, &peerNormals);
                    peerFound[i] = scene.candidates;
                }
            });
        // Floats are compared bit for bit, so any rounding difference counts as a disagreement;
        // the empty check keeps memcmp away from the data of empty vectors.
        auto sameBits = [](const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
            return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector2)) == 0);
        };
        // Points and normals of the whole batch go into one flat vector per side, so the order in
        // which they were found must match too.
        if (engineFound != peerFound || !sameBits(enginePoints, peerPoints) || !sameBits(engineNormals, peerNormals))
        {
            state.SkipWithError("Raycast: the engine and the tree disagree");
            return;
        }
    }
    timing.Report(state);
}
BENCHMARK(RaycastSideBySide)->Arg(0)->Arg(1)->ArgName("contacts")->Iterations(400);

// --- The crowd -------------------------------------------------------------------------------------

constexpr float StepSeconds = FixedStepSeconds;

// A circle's box is its centre plus or minus its radius; any other shape's box runs from its
// position, the minimum corner, across its size.
GridSpec::Box ShapeBox(const PhysicsCollision& collision)
{
    const CollisionShape& s = *collision.shape;
    if (collision.colliderType == ColliderCircle)
        return {s.center.x - s.radius, s.center.y - s.radius, s.center.x + s.radius, s.center.y + s.radius};
    return {s.position.x, s.position.y, s.position.x + s.size.x, s.position.y + s.size.y};
}

// Grows the box to cover both where it starts and where it ends after one step at the given
// velocity, plus the margin on every side. For example, with dx = -2 and a margin of 1.5, minX 10
// becomes min(10, 8) - 1.5 = 6.5, and maxX 20 becomes max(20, 18) + 1.5 = 21.5.
GridSpec::Box Swept(GridSpec::Box box, const Vector2& motion, float margin)
{
    const float dx = motion.x * StepSeconds;
    const float dy = motion.y * StepSeconds;
    box.minX = std::min(box.minX, box.minX + dx) - margin;
    box.minY = std::min(box.minY, box.minY + dy) - margin;
    box.maxX = std::max(box.maxX, box.maxX + dx) + margin;
    box.maxY = std::max(box.maxY, box.maxY + dy) + margin;
    return box;
}

// The same crowd, stepped by the tree: every collider's proxy is moved to where it may be met
// this step, then each mover, in ascending id order, asks the tree for the proxies its motion may
// reach and tests them in ascending id order with the engine's own pair tests and responses.
struct TreeCrowd
{
    PhysicsScene scene;
    b2DynamicTree tree;
    std::vector<int32> proxies;
    std::vector<ColliderParts> parts;
    // Maps an entity id to its index in parts; sized MAX_ENTITIES so that any id can index it.
    std::vector<std::size_t> slotOf = std::vector<std::size_t>(MAX_ENTITIES, 0);
    std::vector<Entity> candidates;

    TreeCrowd() : scene(42)
    {
        scene.BuildCrowd();
        scene.Keep();
        for (Entity e : scene.all)
        {
            // The shape is placed first, so the proxy's first box comes from the entity's current
            // position.
            Place(e);
            proxies.push_back(
                tree.CreateProxy(ToAabb(TargetBox(e)), reinterpret_cast<void*>(static_cast<std::uintptr_t>(e))));
            // Recorded before the push, so it is the index the new entry will take.
            slotOf[e] = parts.size();
            ColliderParts found;
            found.transform = &scene.world.TransformOf(e);
            found.collision = &scene.world.CollisionOf(e);
            found.movement = &scene.world.MovementOf(e);
            found.identifier = scene.world.coordinator.GetComponent<Identifier>(e);
            parts.push_back(found);
        }
        candidates.reserve(MAX_ENTITIES);
    }

    // The crowd's colliders are unturned world-space shapes: centre = position + offset.
    void Place(Entity e)
    {
        PhysicsCollision& collision = scene.world.CollisionOf(e);
        CollisionShape& shape = *collision.shape;
        const Vector2 p = scene.world.TransformOf(e).position;
        shape.center = {p.x + collision.offset.x, p.y + collision.offset.y};
        // The position is the shape's minimum corner. For example, with a position of (100, 50),
        // an offset of (0, 10) and a size of (20, 40), the centre is (100, 60) and the position is
        // (90, 40).
        shape.position = {shape.center.x - shape.size.x * 0.5f, shape.center.y - shape.size.y * 0.5f};
    }

    GridSpec::Box TargetBox(Entity e)
    {
        const PhysicsCollision& collision = scene.world.CollisionOf(e);
        const GridSpec::Box box = ShapeBox(collision);
        return Swept(box, scene.world.MovementOf(e).velocity, 1.5f);
    }

    // Three passes, in order: move every proxy to its swept box, test each mover against the
    // tree's candidates, then clear the pairs recorded as handled, so the next step starts empty.
    void Step()
    {
        Coordinator& coordinator = scene.world.coordinator;
        const std::size_t count = scene.all.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            const Entity e = scene.all[i];
            Place(e);
            const Vector2 v = parts[i].movement->velocity;
            // The displacement lets the tree stretch the proxy's enlarged box in the direction of
            // motion, so fewer later moves force a reinsert.
            tree.MoveProxy(proxies[i], ToAabb(TargetBox(e)), {v.x * StepSeconds, v.y * StepSeconds});
        }
        for (std::size_t i = 0; i < count; ++i)
        {
            const Entity a = scene.all[i];
            ColliderParts& A = parts[i];
            const Vector2 velocity = A.movement->velocity;
            const Vector2 position = A.transform->position;
            const Vector2 previous = A.transform->previousPosition;
            // True only when both coordinates changed since the last step.
            const bool movedBoth = position.x != previous.x && position.y != previous.y;
            const bool hasVelocity = velocity.x != 0.0f || velocity.y != 0.0f;
            // Such a collider does not look for contacts itself, though it can still be met as
            // another mover's candidate.
            if (!hasVelocity && A.movement->angularVelocity == 0.0f && !movedBoth)
                continue;
            const Vector2 motion =
                !hasVelocity && movedBoth ? Vector2{position.x - previous.x, position.y - previous.y} : velocity;
            candidates.clear();
            TreeCollector collector{&tree, &candidates};
            tree.Query(&collector, ToAabb(Swept(ShapeBox(*A.collision), motion, 1.5f)));
            // Ascending, so pairs are tested in the same order on every run; the responses depend
            // on that order, and the states are compared bit for bit.
            std::sort(candidates.begin(), candidates.end());
            for (Entity b : candidates)
            {
                if (b == a)
                    continue;
                // A pair already resolved from the other collider's side this step is skipped;
                // both sides record the pair once a response happens.
                const std::vector<Entity>& handled = A.collision->handled;
                if (std::find(handled.begin(), handled.end(), b) != handled.end())
                    continue;
                ColliderParts& B = parts[slotOf[b]];
                // Colliders on different layers, or a B carrying A's ignore tag, never interact.
                if (B.collision->shape->layer != A.collision->shape->layer || B.identifier->HasTag(A.collision->ignoreTag))
                    continue;
                if (TestAndRespond(coordinator, a, A, b, B, motion))
                {
                    A.collision->handled.push_back(b);
                    B.collision->handled.push_back(a);
                }
            }
            // When a response changed A's velocity, its proxy is moved to the box swept by the new
            // velocity, so later movers query where A may now go.
            if (A.movement->velocity.x != velocity.x || A.movement->velocity.y != velocity.y)
                tree.MoveProxy(proxies[i], ToAabb(TargetBox(a)), {0.0f, 0.0f});
        }
        for (ColliderParts& found : parts)
            found.collision->handled.clear();
    }
};

// Compares each entity's position, previous position and velocity bit for bit, pairing entities by
// their index in all, so both scenes must have been built alike.
bool SameState(PhysicsScene& a, PhysicsScene& b)
{
    for (std::size_t i = 0; i < a.all.size(); ++i)
    {
        const Transform& ta = a.world.TransformOf(a.all[i]);
        const Transform& tb = b.world.TransformOf(b.all[i]);
        const Vector2& va = a.world.MovementOf(a.all[i]).velocity;
        const Vector2& vb = b.world.MovementOf(b.all[i]).velocity;
        if (std::memcmp(&ta.position, &tb.position, sizeof(Vector2)) != 0 ||
            std::memcmp(&ta.previousPosition, &tb.previousPosition, sizeof(Vector2)) != 0 ||
            std::memcmp(&va, &vb, sizeof(Vector2)) != 0)
            return false;
    }
    return true;
}

void CrowdOf250InOneCellSideBySide(benchmark::State& state)
{
    PhysicsScene engine(42);
    engine.BuildCrowd();
    engine.Keep();
    TreeCrowd peer;
    Coordinator& coordinator = engine.world.coordinator;
    // Both coordinators get the same StepCount, so anything that reads it sees the same value on
    // each side.
    coordinator.StepCount = 1;
    peer.scene.world.coordinator.StepCount = 1;
    // Three steps from the same start each round: the crowd moves (and the tree's proxies with
    // it) but stays inside its cell.
    constexpr int StepsPerRound = 3;
    int step = 0;
    SideBySide timing(1);
    for (auto _ : state)
    {
        // Every third round, both scenes go back to the state Keep saved; the rounds in between
        // continue from the step before.
        if (step % StepsPerRound == 0)
        {
            engine.Restore();
            peer.scene.Restore();
        }
        ++step;
        // One collision step on each side; a batch of 1 makes the time per operation the time per
        // step.
        timing.Round([&] { engine.world.collision->Update(coordinator); }, [&] { peer.Step(); });
        if (!SameState(engine, peer.scene))
        {
            state.SkipWithError("Crowd: the engine and the tree disagree");
            return;
        }
        // Movement runs on both sides outside the timing, so the next round starts from moved
        // positions.
        engine.world.movement->Update(coordinator);
        peer.scene.world.movement->Update(peer.scene.world.coordinator);
    }
    timing.Report(state);
}
BENCHMARK(CrowdOf250InOneCellSideBySide)->Iterations(600);

// The level scene (700 resting colliders, 300 movers) stepped by the engine, collision then
// movement, and the same bodies stepped by a Box2D world at 32 pixels to the metre: walls and
// posts static, zones static (sensors where they are triggers), movers dynamic where the engine
// pushes them and kinematic where it does not, no gravity. The two do not answer alike (Box2D
// solves contacts its own way), so only the time is compared: one fixed step on each side.
constexpr float PixelsPerMetre = 32.0f;

struct BoxWorld
{
    // No gravity, since the engine's scene has none.
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<b2Body*> bodies;
    std::vector<b2Vec2> positions;
    std::vector<b2Vec2> velocities;
    std::vector<float> angles;

    explicit BoxWorld(PhysicsScene& scene)
    {
        for (Entity e : scene.all)
        {
            const PhysicsCollision& collision = scene.world.CollisionOf(e);
            const Transform& transform = scene.world.TransformOf(e);
            const Vector2 velocity = scene.world.MovementOf(e).velocity;
            const bool moving = velocity.x != 0.0f || velocity.y != 0.0f;
            b2BodyDef body;
            // A collider that is not moving is static; a moving one is dynamic when the engine may
            // push it and kinematic when it may not.
            body.type = !moving ? b2_staticBody : collision.isMovable ? b2_dynamicBody : b2_kinematicBody;
            // Pixels become metres: 320 pixels is 10 metres.
            body.position.Set(transform.position.x / PixelsPerMetre, transform.position.y / PixelsPerMetre);
            body.angle = transform.rotation;
            body.linearVelocity.Set(velocity.x / PixelsPerMetre, velocity.y / PixelsPerMetre);
            body.fixedRotation = true;
            b2Body* made = world.CreateBody(&body);
            const Vector2 size = collision.shapeData.size;
            b2FixtureDef fixture;
            fixture.density = 1.0f;
            fixture.friction = 0.0f;
            fixture.isSensor = collision.isTrigger;
            // All three shapes live until CreateFixture, which copies the chosen one into the
            // fixture.
            b2CircleShape circle;
            b2PolygonShape box;
            b2EdgeShape edge;
            if (collision.colliderType == ColliderCircle)
            {
                circle.m_radius = collision.shapeData.radius / PixelsPerMetre;
                fixture.shape = &circle;
            }
            else if (collision.colliderType == ColliderRectangle)
            {
                // SetAsBox takes half extents, so a 64 by 32 pixel box gives 1 by 0.5 metres.
                box.SetAsBox(size.x * 0.5f / PixelsPerMetre, size.y * 0.5f / PixelsPerMetre);
                fixture.shape = &box;
            }
            else
            {
                // Any other collider becomes a two-sided edge size.x long along the body's x axis,
                // centred on the body.
                const float half = size.x * 0.5f / PixelsPerMetre;
                edge.SetTwoSided(b2Vec2(-half, 0.0f), b2Vec2(half, 0.0f));
                fixture.shape = &edge;
            }
            made->CreateFixture(&fixture);
            bodies.push_back(made);
            // The starting position, velocity and angle are kept so that Restore can put each body
            // back.
            positions.push_back(made->GetPosition());
            velocities.push_back(made->GetLinearVelocity());
            angles.push_back(made->GetAngle());
        }
    }

    void Restore()
    {
        for (std::size_t i = 0; i < bodies.size(); ++i)
        {
            // Static bodies never move, so only the others are reset.
            if (bodies[i]->GetType() == b2_staticBody)
                continue;
            bodies[i]->SetTransform(positions[i], angles[i]);
            bodies[i]->SetLinearVelocity(velocities[i]);
        }
    }

    // One fixed step with 8 velocity and 3 position iterations.
    void Step() { world.Step(StepSeconds, 8, 3); }
};

void CollisionStepAt32PixelsPerMetreSideBySide(benchmark::State& state)
{
    PhysicsScene engine(42);
    engine.BuildLevel();
    engine.Keep();
    // Built from the scene after Keep, so it starts from the same state that Restore returns to.
    BoxWorld peer(engine);
    Coordinator& coordinator = engine.world.coordinator;
    coordinator.StepCount = 1;
    // Three steps from the same start each round, as in the crowd above.
    constexpr int StepsPerRound = 3;
    int step = 0;
    SideBySide timing(1);
    for (auto _ : state)
    {
        if (step % StepsPerRound == 0)
        {
            engine.Restore();
            peer.Restore();
        }
        ++step;
        timing.Round(
            [&] {
                // Here collision and movement are timed together, as one step, against Box2D's
                // whole step.
                engine.world.collision->Update(coordinator);
                engine.world.movement->Update(coordinator);
            },
            [&] { peer.Step(); });
    }
    timing.Report(state);
    // Box2D's contact count after the last step, given only as a measure of the work it did.
    state.counters["contacts_peer"] = static_cast<double>(peer.world.GetContactCount());
}
BENCHMARK(CollisionStepAt32PixelsPerMetreSideBySide)->Iterations(600);
}
