/*
 * Answers sight and proximity queries by narrowing a collision grid to candidate entities, then
 * passing them to FilterBySegment or FilterByCircle. SegmentHits fills one function-static buffer
 * that every segment query shares, so its answer must be used up before the next call. Both sight
 * checks loop over that buffer directly and decide for themselves which hits block. CircleHits
 * writes into the caller's vector instead. A process-wide switch chooses between the grid's
 * whole-band candidate walk and the narrower query helpers.
 */
#include "game/squad/LineOfSight.h"
#include "engine/collision/CollisionQueries.h"
#include "engine/collision/GridSpec.h"
#include "engine/components/PhysicsCollision.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/IBehaviour.h"
#include "engine/core/Identifier.h"

#include <cmath>

namespace
{
// Generous for a frame's worth of hits, so the buffer rarely grows after the first frames.
constexpr std::size_t InitialHitCapacity = 64;

// There is one buffer for the whole program, reserved on first use. SegmentHits only clears it, so
// later calls reuse its capacity.
std::vector<Entity>& SegmentBuffer()
{
    static std::vector<Entity> buffer = [] {
        std::vector<Entity> reserved;
        reserved.reserve(InitialHitCapacity);
        return reserved;
    }();
    return buffer;
}

// An entity without a PhysicsCollision counts as no trigger, so both sight checks treat it as a
// blocker.
bool IsTrigger(Coordinator& coordinator, Entity entity)
{
    const PhysicsCollision* collision = coordinator.GetComponent<PhysicsCollision>(entity);
    return collision != nullptr && collision->isTrigger;
}

// Without an Identifier the entity is not seen through.
bool SeenThrough(Coordinator& coordinator, Entity entity)
{
    const Identifier* identifier = coordinator.GetComponent<Identifier>(entity);
    return identifier != nullptr && (identifier->HasTag("ENEMY") || identifier->HasTag("PICKUP"));
}

// Returns a pointer into the Transform component; null means the entity has no Transform.
const Vector2* PositionOf(Coordinator& coordinator, Entity entity)
{
    const Transform* transform = coordinator.GetComponent<Transform>(entity);
    return transform == nullptr ? nullptr : &transform->position;
}
}

bool& SightQueriesWalkWholeBands()
{
    static bool wholeBands = false;
    return wholeBands;
}

const std::vector<Entity>& SegmentHits(Coordinator& coordinator, const GridSpec& grid, const Vector2& from,
                                       const Vector2& to, Entity ignoreA, Entity ignoreB)
{
    // The returned reference aliases this buffer, so a nested SegmentHits call would rewrite the
    // vector a caller is still looping over.
    std::vector<Entity>& hits = SegmentBuffer();
    hits.clear();
    // NaN endpoints return the cleared, empty buffer, which both sight checks read as an open
    // line.
    if (std::isnan(from.x) || std::isnan(from.y) || std::isnan(to.x) || std::isnan(to.y))
        return hits;
    EntityBits candidates =
        SightQueriesWalkWholeBands() ? grid.SegmentCandidates(from, to) : SegmentQueryCandidates(grid, from, to);
    // Ids at or above MAX_ENTITIES are skipped, so passing such an id ignores nothing instead of
    // resetting a bit out of range.
    for (Entity ignored : {ignoreA, ignoreB})
        if (ignored < MAX_ENTITIES)
            candidates.Reset(ignored);
    // Candidates are pushed in the order the bit set visits them; FilterBySegment then receives
    // the whole list to narrow.
    candidates.ForEach([&](Entity entity) { hits.push_back(entity); });
    FilterBySegment(coordinator, from, to, hits, false, nullptr, nullptr);
    return hits;
}

void CircleHits(Coordinator& coordinator, const GridSpec& grid, const Vector2& centre, float radius,
                const std::vector<std::string>& tags, std::vector<Entity>& found)
{
    // Clearing first means a NaN centre or radius leaves found empty rather than holding the
    // previous call's results.
    found.clear();
    if (std::isnan(centre.x) || std::isnan(centre.y) || std::isnan(radius))
        return;
    const EntityBits candidates = SightQueriesWalkWholeBands() ? grid.CircleCandidates(centre, radius)
                                                               : CircleQueryCandidates(grid, centre, radius);
    candidates.ForEach([&](Entity entity) { found.push_back(entity); });
    FilterByCircle(coordinator, centre, radius, found, tags);
}

bool HasLineOfSightBetween(Coordinator& coordinator, Entity a, Entity b, const GridSpec& grid)
{
    const Vector2* from = PositionOf(coordinator, a);
    const Vector2* to = PositionOf(coordinator, b);
    // A missing Transform on either end means no sight. This is the opposite of a NaN endpoint,
    // which SegmentHits answers with no hits.
    if (from == nullptr || to == nullptr)
        return false;
    // Only non-trigger hits block; a and b never appear, since they are passed as the ignored ids.
    for (Entity hit : SegmentHits(coordinator, grid, *from, *to, a, b))
        if (!IsTrigger(coordinator, hit))
            return false;
    return true;
}

bool HasLineOfSight(const IBehaviour& caller, Coordinator& coordinator, const Vector2& point, Entity target)
{
    const Vector2* to = PositionOf(coordinator, target);
    // Without a BroadphaseGrid there is nothing to cast through, so the answer is no sight.
    if (to == nullptr || !coordinator.BroadphaseGrid)
        return false;
    // Ignoring the caller's own entity keeps a segment that starts inside its own collider from
    // being blocked by it.
    for (Entity hit : SegmentHits(coordinator, *coordinator.BroadphaseGrid, point, *to, caller.entity, target))
        if (!SeenThrough(coordinator, hit) && !IsTrigger(coordinator, hit))
            return false;
    return true;
}
