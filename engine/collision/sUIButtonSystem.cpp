/*
 * Picks the one cursor-reactive entity under the mouse each frame and calls its OnHover. Update
 * gathers candidates from the broadphase grid at the world cursor and at the screen cursor taken
 * back through every anchor's placement. IsHit filters them by tag, button activity and collider
 * shape, and the hits map, keyed by collider layer, chooses the winner. The hits, testedCursor and
 * candidate vectors are members reused from frame to frame. After a hover, whatever draws is told
 * through the coordinator's LooksChanged callback.
 */
#include "engine/collision/sUIButtonSystem.h"
#include "engine/collision/GridSpec.h"
#include "engine/components/PhysicsCollision.h"
#include "engine/core/Coordinator.h"
#include "engine/core/EntityAtWork.h"
#include "engine/core/Identifier.h"
#include "engine/core/ScreenElementPlace.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr float ReferenceWidth = 1920.0f;
constexpr float ReferenceHeight = 1080.0f;
// Screen points become offsets from this centre, (960, 540), before a placement is undone, and are
// moved back by the same amount afterwards.
constexpr Vector2 ReferenceCentre = {ReferenceWidth * 0.5f, ReferenceHeight * 0.5f};
constexpr ScreenAnchor EveryAnchor[] = {
    ScreenAnchor::Centre,     ScreenAnchor::Left,         ScreenAnchor::Right,         ScreenAnchor::Top,
    ScreenAnchor::Bottom,     ScreenAnchor::TopLeft,      ScreenAnchor::TopRight,      ScreenAnchor::BottomLeft,
    ScreenAnchor::BottomRight, ScreenAnchor::StretchWidth, ScreenAnchor::StretchHeight, ScreenAnchor::Stretch};

// The point of an element's reference layout that the placement shows under the screen cursor.
Vector2 UnderCursor(const ScreenPlacement& placement, const Vector2& screenCursor)
{
    // Unplace takes the offset from the reference centre back through the placement, and adding
    // the centre returns it to layout coordinates. Example: under a placement that changes
    // nothing, a cursor at (1000, 600) gives the offset (40, 60) and comes back as (1000, 600).
    const Vector2 layout =
        placement.Unplace({screenCursor.x - ReferenceCentre.x, screenCursor.y - ReferenceCentre.y});
    return {ReferenceCentre.x + layout.x, ReferenceCentre.y + layout.y};
}

// True as soon as any one tag is one of the three reacting tags, so an entity without tags never
// reacts.
bool CanReactToCursor(const Identifier& identifier)
{
    for (const std::string& tag : identifier.tags)
        if (tag == "UIBUTTON" || tag == "PLAYER" || tag == "TARGETABLE")
            return true;
    return false;
}

// Rectangles include their minimum edges and exclude their maximum ones: a box at (0, 0) of size
// (10, 10) holds (0, 0) but not (10, 5). Circles are tested in double and strictly, so a point
// exactly on the rim misses. Line segments and any other kind never contain the cursor.
bool Contains(const PhysicsCollision& collision, const Vector2& cursor)
{
    const CollisionShape& shape = *collision.shape;
    if (collision.colliderType == ColliderRectangle)
        return shape.position.x <= cursor.x && cursor.x < shape.position.x + shape.size.x &&
               shape.position.y <= cursor.y && cursor.y < shape.position.y + shape.size.y;
    if (collision.colliderType == ColliderCircle)
    {
        const double dx = static_cast<double>(cursor.x) - shape.center.x;
        const double dy = static_cast<double>(cursor.y) - shape.center.y;
        return static_cast<double>(shape.radius) * shape.radius > dx * dx + dy * dy;
    }
    return false;
}
}

Vector2 sUIButtonSystem::ScreenCursorInReferenceUnits(const Coordinator& coordinator)
{
    const CursorPoint& screen = *coordinator.ScreenCursor;
    return PixelToInterface(coordinator.Screen, static_cast<float>(screen.x), static_cast<float>(screen.y));
}

bool sUIButtonSystem::IsHit(Coordinator& coordinator, Entity entity, const Vector2& worldCursor,
                            const Vector2& screenCursor)
{
    // An entity missing either component, or carrying none of the reacting tags, fails before any
    // cursor is chosen.
    const Identifier* identifier = coordinator.GetComponent<Identifier>(entity);
    const PhysicsCollision* collision = coordinator.GetComponent<PhysicsCollision>(entity);
    if (identifier == nullptr || collision == nullptr || !CanReactToCursor(*identifier))
        return false;
    // Each entity is tested with the world cursor unless it is an active screen button bound to
    // the camera; testedCursor keeps the point used by the last test.
    testedCursor = worldCursor;
    std::shared_ptr<IBehaviour> behaviour;
    if (coordinator.GetBehaviour(entity, behaviour) &&
        coordinator.Game().ScreenElementOf(*behaviour) == ScreenElementKind::Button)
    {
        // An inactive button is never hit, even when the cursor lies inside its collider.
        if (!behaviour->active)
            return false;
        // The button is drawn where its anchoring places it; the cursor is taken back to its layout.
        if (behaviour->BindToCamera)
            testedCursor = UnderCursor(ScreenElementPlacement(coordinator, *behaviour), screenCursor);
    }
    return Contains(*collision, testedCursor);
}

void sUIButtonSystem::Update(Coordinator& coordinator)
{
    // While the squad controller holds the mouse, nothing is hovered and every member keeps what
    // an earlier frame left in it.
    if (coordinator.Game().MouseTakenBySquad())
        return;
    hits.clear();
    const GridSpec* grid = coordinator.BroadphaseGrid.get();
    // Without a grid there are no candidates, and hits stays empty.
    if (grid == nullptr)
        return;
    const Vector2 worldCursor = {static_cast<float>(coordinator.WorldCursor->x),
                                 static_cast<float>(coordinator.WorldCursor->y)};
    const Vector2 screenCursor = ScreenCursorInReferenceUnits(coordinator);
    // World candidates come first, in the order the grid query returns them, and that order
    // settles ties between equal layers.
    worldCandidates = BitsetToEntities(grid->QueryPoint(worldCursor));
    // Screen buttons are found where they stand in the layout: under the cursor taken back
    // through each anchor's placement (the same point for all of them at 16:9).
    Vector2 queried[std::size(EveryAnchor)];
    // Counts the distinct query points, at most one per anchor, so twelve in all.
    std::size_t queries = 0;
    for (const ScreenAnchor anchor : EveryAnchor)
    {
        const Vector2 point = UnderCursor(AnchorPlacement(coordinator.Screen, anchor), screenCursor);
        // An anchor whose point exactly equals an earlier one adds nothing, so the grid is not
        // queried for it again.
        if (std::find_if(queried, queried + queries, [&](const Vector2& q) { return q.x == point.x && q.y == point.y; }) !=
            queried + queries)
            continue;
        queried[queries++] = point;
        screenCandidates = BitsetToEntities(grid->QueryPoint(point));
        // Screen candidates are appended after the world ones, skipping any id already present, so
        // each entity is tested once.
        for (Entity entity : screenCandidates)
            if (std::find(worldCandidates.begin(), worldCandidates.end(), entity) == worldCandidates.end())
                worldCandidates.push_back(entity);
    }

    for (Entity entity : worldCandidates)
        if (IsHit(coordinator, entity, worldCursor, screenCursor))
            hits.emplace(coordinator.GetComponent<PhysicsCollision>(entity)->shape->layer, entity);
    if (hits.empty())
        return;
    const Entity winner = hits.rbegin()->second;
    std::shared_ptr<IBehaviour> behaviour;
    // A winner with no behaviour is not hovered, and the lists are not refreshed.
    if (!coordinator.GetBehaviour(winner, behaviour))
        return;
    {
        // The mark lives only around the OnHover call and ends before the refresh.
        EntityAtWork mark(coordinator, winner);
        behaviour->OnHover(coordinator);
    }
    RefreshRendererLists(coordinator);
}

void sUIButtonSystem::RefreshRendererLists(Coordinator& coordinator)
{
    // A hover changes textures, so the batches must be rebuilt after it.
    if (coordinator.LooksChanged)
        coordinator.LooksChanged(coordinator);
}
