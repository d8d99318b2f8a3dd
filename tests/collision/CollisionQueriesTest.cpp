/*
 * Tests the grid-backed collision queries (circle overlap, box overlap and raycast) against
 * brute-force checks that loop over every collider with the local geometry helpers below, and adds
 * a few hand-built edge cases. Each random test builds a RandomScene from a fixed seed, so a
 * failing seed and query number can be replayed exactly. Colliders must all exist, and RebuildGrid
 * must have run, before any query is made. Tag filters match when a collider shares at least one
 * tag with the query.
 */
#include "engine/collision/CollisionQueries.h"
#include "engine/collision/ShapeTests.h"
#include "support/PhysicsWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Each collider and each query draws a random subset of these three tags, so any subset, including
// the empty one, can occur.
const std::vector<std::string> TagPool = {"PLAYER", "ZOMBIE", "WALL"};

// Random colliders of all three kinds (some of zero size, segments at any angle), all inside the
// broadphase rectangle, placed by one rebuild.
struct RandomScene
{
    PhysicsWorld world;
    // Every draw comes from this one engine, so the order of Uniform calls fixes the scene and the
    // queries for a seed; reordering them changes every scene.
    std::mt19937 random;
    // Entities in creation order; the brute-force expected vectors follow this order, so vector
    // comparisons require the queries to return hits in the same order.
    std::vector<Entity> all;

    RandomScene(unsigned seed, int count) : random(seed)
    {
        for (int i = 0; i < count; ++i)
        {
            const float kind = Uniform(0, 1);
            // Roughly 45% rectangles, 40% circles and 15% line segments.
            const ColliderType type = kind < 0.45f ? ColliderRectangle : (kind < 0.85f ? ColliderCircle : ColliderLineSegment);
            Vector2 size = {Uniform(0, 120), Uniform(0, 120)};
            if (Uniform(0, 1) < 0.05f)
                size = {0, 0};
            // Circles keep equal extents on both axes, taken from the x draw.
            if (type == ColliderCircle)
                size.y = size.x;
            std::vector<std::string> tags;
            for (const std::string& tag : TagPool)
                if (Uniform(0, 1) < 0.4f)
                    tags.push_back(tag);
            const std::string number = std::to_string(i);
            const Entity entity = world.Collider("C" + number, type,
                                                 {Uniform(-500, 3100), Uniform(-550, 1300)}, size, {}, tags);
            // The lower bound keeps segment rotations off zero.
            if (type == ColliderLineSegment)
                world.TransformOf(entity).rotation = Uniform(0.01f, 6.28f);
            all.push_back(entity);
        }
        // Runs once, after every collider and its rotation is set.
        world.collision->RebuildGrid(world.coordinator, world.Grid());
    }

    // Builds a fresh distribution on each call but draws from the shared engine.
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    // This range is about 130 to 150 units wider on each side than where colliders are placed, so
    // some queries start away from every collider.
    Vector2 AnyPoint() { return {Uniform(-630, 3250), Uniform(-700, 1440)}; }
    // Each tag is kept with probability 0.3, so about a third of the lists (0.7 cubed) come out
    // empty.
    std::vector<std::string> SomeTags()
    {
        std::vector<std::string> tags;
        for (const std::string& tag : TagPool)
            if (Uniform(0, 1) < 0.3f)
                tags.push_back(tag);
        return tags;
    }
    const Identifier& IdentifierOf(Entity e) { return *world.coordinator.GetComponent<Identifier>(e); }
    // True when the entity shares any tag with the list; an empty list gives false.
    bool Carries(Entity e, const std::vector<std::string>& tags)
    {
        for (const std::string& tag : IdentifierOf(e).tags)
            if (std::find(tags.begin(), tags.end(), tag) != tags.end())
                return true;
        return false;
    }
};

// Squared distance from a point to a box.
double BoxDistanceSquared(const Vector2& p, const CollisionShape& box)
{
    // Per axis the gap is zero inside the box's span, else the distance to the nearer edge. For
    // example, p = (-5, 3) and a box at (0, 0) of size (10, 10) give dx = 5, dy = 0, result 25.
    const double dx = std::max({0.0, static_cast<double>(box.position.x) - p.x, static_cast<double>(p.x) - (box.position.x + box.size.x)});
    const double dy = std::max({0.0, static_cast<double>(box.position.y) - p.y, static_cast<double>(p.y) - (box.position.y + box.size.y)});
    return dx * dx + dy * dy;
}

bool CircleTouches(const PhysicsCollision& collision, const Vector2& centre, float radius)
{
    const CollisionShape& s = *collision.shape;
    // Circle against circle is strict, so tangent circles do not count. Centres 10 apart with
    // radii 4 and 6 give 100 < 100, false.
    if (collision.colliderType == ColliderCircle)
    {
        const double dx = static_cast<double>(centre.x) - s.center.x;
        const double dy = static_cast<double>(centre.y) - s.center.y;
        const double reach = static_cast<double>(radius) + s.radius;
        return dx * dx + dy * dy < reach * reach;
    }
    if (collision.colliderType == ColliderRectangle)
        return BoxDistanceSquared(centre, s) <= static_cast<double>(radius) * radius;
    // Segment colliders never count, so the circle query is expected to ignore them.
    return false;
}

double Cross(double ax, double ay, double bx, double by)
{
    // The z component of the 2D cross product; its sign tells which side one vector lies on
    // relative to the other.
    return ax * by - ay * bx;
}

bool SegmentCrosses(const PhysicsCollision& collision, const Vector2& from, const Vector2& to)
{
    const CollisionShape& s = *collision.shape;
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    switch (collision.colliderType)
    {
    case ColliderRectangle:
        return SegmentAabbClip(s.position, s.size, from, to);
    case ColliderCircle:
    {
        const double dd = dx * dx + dy * dy;
        // The projection of the circle centre onto the cast, clamped to the segment; a zero-length
        // cast tests just its start point.
        double t = dd == 0 ? 0 : ((s.center.x - from.x) * dx + (s.center.y - from.y) * dy) / dd;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = from.x + t * dx - s.center.x;
        const double ey = from.y + t * dy - s.center.y;
        return std::sqrt(ex * ex + ey * ey) < s.radius;
    }
    default:
    {
        // Half of the segment collider: its rotation's first column scaled by half of size.x. px,
        // py is one end and sx, sy runs to the other end.
        const double hx = static_cast<double>(s.rotation.columns[0].x) * s.size.x * 0.5;
        const double hy = static_cast<double>(s.rotation.columns[0].y) * s.size.x * 0.5;
        const double px = s.center.x + hx;
        const double py = s.center.y + hy;
        const double sx = -2 * hx;
        const double sy = -2 * hy;
        const double denominator = Cross(dx, dy, sx, sy);
        // Parallel casts, collinear overlaps and zero-length casts all count as misses here.
        if (denominator == 0)
            return false;
        const double t = Cross(px - from.x, py - from.y, sx, sy) / denominator;
        const double u = Cross(px - from.x, py - from.y, dx, dy) / denominator;
        // Both parameters must lie within their segments, ends included.
        return t >= 0 && t <= 1 && u >= 0 && u <= 1;
    }
    }
}

bool Ascending(const std::vector<Entity>& ids)
{
    // Needs strictly increasing ids, so a repeated entity fails it.
    return std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<Entity>()) == ids.end();
}
}

TEST(CollisionQueriesTest, OverlapCircleMatchesBruteForce)
{
    for (unsigned seed : {1u, 2u, 3u})
    {
        RandomScene scene(seed, 400);
        for (int query = 0; query < 300; ++query)
        {
            const Vector2 centre = scene.AnyPoint();
            // Every tenth query uses a zero radius; an empty tag list means no filter.
            const float radius = query % 10 == 0 ? 0.0f : scene.Uniform(0, 400);
            const std::vector<std::string> tags = scene.SomeTags();
            std::vector<Entity> expected;
            for (Entity e : scene.all)
                if (CircleTouches(scene.world.CollisionOf(e), centre, radius) && (tags.empty() || scene.Carries(e, tags)))
                    expected.push_back(e);
            const std::vector<Entity> found = OverlapCircle(scene.world.coordinator, scene.world.Grid(), centre, radius, tags);
            ASSERT_EQ(found, expected) << "seed " << seed << " query " << query;
        }
    }
}

TEST(CollisionQueriesTest, RaycastMatchesBruteForceWithAndWithoutContacts)
{
    for (unsigned seed : {4u, 5u, 6u})
    {
        RandomScene scene(seed, 400);
        for (int query = 0; query < 300; ++query)
        {
            const Vector2 from = scene.AnyPoint();
            // Every 25th query casts a zero-length segment.
            Vector2 to = query % 25 == 0 ? from : scene.AnyPoint();
            if (query % 5 == 1) // a short cast, as for a shot at a near target
                to = {from.x + scene.Uniform(-80, 80), from.y + scene.Uniform(-80, 80)};
            std::set<Entity> ignore;
            for (int i = 0; i < 5; ++i)
                ignore.insert(scene.all[static_cast<std::size_t>(scene.Uniform(0, 399.9f))]);
            const std::vector<std::string> tagList = scene.SomeTags();
            const std::set<std::string> tags(tagList.begin(), tagList.end());
            // Every third query filters by tags. An empty draw then still passes a filter, and the
            // brute force expects nothing.
            const bool useTags = query % 3 == 0;

            std::vector<Entity> plain;
            std::vector<Entity> contacted;
            std::vector<Vector2> expectedPoints;
            std::vector<Vector2> expectedNormals;
            for (Entity e : scene.all)
            {
                if (ignore.count(e) != 0 || (useTags && !scene.Carries(e, tagList)))
                    continue;
                const PhysicsCollision& collision = scene.world.CollisionOf(e);
                if (SegmentCrosses(collision, from, to))
                    plain.push_back(e);
                // The direction is the unnormalised cast vector, so t is measured in lengths of
                // the cast.
                const Ray ray = {{to.x - from.x, to.y - from.y}, from};
                const CollisionShape& s = *collision.shape;
                Vector2 point;
                Vector2 normal;
                float t = 0;
                // Only rectangles and circles produce contacts; segment colliders are left out of
                // the contact list.
                if (collision.colliderType == ColliderRectangle && RayAabb(ray, {s.position, s.size}, point, normal, t))
                {
                    contacted.push_back(e);
                    expectedPoints.push_back(point);
                    expectedNormals.push_back(normal);
                }
                else if (collision.colliderType == ColliderCircle && RayCircle(ray, s.center, s.radius, t))
                {
                    point = {from.x + t * ray.direction.x, from.y + t * ray.direction.y};
                    const double nx = static_cast<double>(point.x) - s.center.x;
                    const double ny = static_cast<double>(point.y) - s.center.y;
                    // The expected normal points from the circle's centre through the hit point.
                    const double length = std::sqrt(nx * nx + ny * ny);
                    contacted.push_back(e);
                    expectedPoints.push_back(point);
                    expectedNormals.push_back({static_cast<float>(nx / length), static_cast<float>(ny / length)});
                }
            }

            Coordinator& coordinator = scene.world.coordinator;
            const std::set<std::string>* tagFilter = useTags ? &tags : nullptr;
            // A plain cast (no contacts, null outputs) must match the overlap-style brute force.
            EXPECT_EQ(Raycast(coordinator, scene.world.Grid(), from, to, &ignore, false, nullptr, nullptr, tagFilter), plain)
                << "seed " << seed << " query " << query;

            std::vector<Vector2> points;
            std::vector<Vector2> normals;
            const std::vector<Entity> found =
                Raycast(coordinator, scene.world.Grid(), from, to, &ignore, true, &points, &normals, tagFilter);
            // With contacts on, points and normals must run parallel to the returned entities.
            ASSERT_EQ(found, contacted) << "seed " << seed << " query " << query;
            ASSERT_EQ(points.size(), found.size());
            ASSERT_EQ(normals.size(), found.size());
            for (std::size_t i = 0; i < found.size(); ++i)
            {
                EXPECT_FLOAT_EQ(points[i].x, expectedPoints[i].x);
                EXPECT_FLOAT_EQ(points[i].y, expectedPoints[i].y);
                EXPECT_NEAR(normals[i].x, expectedNormals[i].x, 1e-6);
                EXPECT_NEAR(normals[i].y, expectedNormals[i].y, 1e-6);
            }
            // Contact results must also come back in strictly ascending id order.
            EXPECT_TRUE(Ascending(found));
        }
    }
}

TEST(CollisionQueriesTest, OverlapBoxMatchesBruteForce)
{
    RandomScene scene(7, 400);
    for (int query = 0; query < 300; ++query)
    {
        const Vector2 centre = scene.AnyPoint();
        const Vector2 size = {scene.Uniform(0, 600), scene.Uniform(0, 600)};
        std::vector<std::string> tags = scene.SomeTags();
        std::set<Entity> expected;
        for (Entity e : scene.all)
        {
            if (!scene.Carries(e, tags))
                continue;
            const PhysicsCollision& collision = scene.world.CollisionOf(e);
            const CollisionShape& s = *collision.shape;
            // The query box extends half its size either side of the centre.
            const float left = centre.x - size.x / 2;
            const float bottom = centre.y - size.y / 2;
            CollisionShape box;
            box.position = {left, bottom};
            box.size = size;
            if (collision.colliderType == ColliderCircle && BoxDistanceSquared(s.center, box) <= s.radius * s.radius)
                expected.insert(e);
            // Rectangles must overlap with positive area, and segments are not expected. The
            // expected value is a set, so result order is not checked.
            if (collision.colliderType == ColliderRectangle && s.position.x < left + size.x && left < s.position.x + s.size.x &&
                s.position.y < bottom + size.y && bottom < s.position.y + s.size.y)
                expected.insert(e);
        }
        EXPECT_EQ(scene.world.collision->OverlapBox(scene.world.coordinator, centre, size, tags), expected) << query;
    }
}

TEST(CollisionQueriesTest, OverlapBoxCountsOnlyMembersOfTheCollisionSystem)
{
    PhysicsWorld world;
    const Entity inside = world.Collider("In", ColliderRectangle, {0, 0}, {20, 20}, {}, {"PLAYER"});
    const Entity left = world.Collider("Out", ColliderRectangle, {0, 0}, {20, 20}, {}, {"PLAYER"});
    world.collision->RebuildGrid(world.coordinator, world.Grid());
    // Removing the second entity from the collision system after the rebuild must hide it,
    // although it is identical to the first and sits in the same place.
    world.coordinator.RemoveEntityFromSystem<sPhysicsCollision>(left);
    // The repeated tag must not report the entity twice.
    EXPECT_THAT(world.collision->OverlapBox(world.coordinator, {0, 0}, {100, 100}, {"PLAYER", "PLAYER"}), ElementsAre(inside));
}

TEST(CollisionQueriesTest, ContactsNeedBothOutputVectors)
{
    PhysicsWorld world;
    const Entity wall = world.Collider("Wall", ColliderLineSegment, {100, 0}, {200, 4});
    // A quarter turn, so the segment stands across the cast's path.
    world.TransformOf(wall).rotation = 1.5707964f;
    const Entity box = world.Collider("Box", ColliderRectangle, {200, 0}, {20, 20});
    world.collision->RebuildGrid(world.coordinator, world.Grid());
    std::vector<Vector2> points;
    // Without normals the cast is the plain kind: the segment collider counts, nothing is appended.
    EXPECT_THAT(Raycast(world.coordinator, world.Grid(), {0, 0}, {300, 0}, nullptr, true, &points, nullptr),
                ElementsAre(wall, box));
    EXPECT_THAT(points, IsEmpty());
    std::vector<Vector2> normals;
    EXPECT_THAT(Raycast(world.coordinator, world.Grid(), {0, 0}, {300, 0}, nullptr, true, &points, &normals),
                ElementsAre(box));
    ASSERT_EQ(points.size(), 1u);
    // A hit at 190 means the box's left face lies ten units before the position it was given, with
    // width 20, and the normal faces back along the cast.
    EXPECT_FLOAT_EQ(points[0].x, 190.0f);
    EXPECT_FLOAT_EQ(normals[0].x, -1.0f);
}

TEST(CollisionQueriesTest, DegenerateQueriesFindNothingOrStayFinite)
{
    PhysicsWorld world;
    const Entity circle = world.Collider("Circle", ColliderCircle, {0, 0}, {20, 20});
    world.collision->RebuildGrid(world.coordinator, world.Grid());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN in the centre or the radius finds nothing.
    EXPECT_THAT(OverlapCircle(world.coordinator, world.Grid(), {nan, 0}, 10, {}), IsEmpty());
    EXPECT_THAT(OverlapCircle(world.coordinator, world.Grid(), {0, 0}, nan, {}), IsEmpty());
    EXPECT_THAT(Raycast(world.coordinator, world.Grid(), {nan, 0}, {10, 0}), IsEmpty());
    // A point inside the circle: hit without contacts; the contact cast has no direction.
    EXPECT_THAT(Raycast(world.coordinator, world.Grid(), {1, 1}, {1, 1}), ElementsAre(circle));
    std::vector<Vector2> points;
    std::vector<Vector2> normals;
    // Zero-length casts from inside a circle hit in the plain kind but give no contact.
    EXPECT_THAT(Raycast(world.coordinator, world.Grid(), {1, 1}, {1, 1}, nullptr, true, &points, &normals), IsEmpty());
    // A cast starting at the circle's centre has a finite normal.
    Raycast(world.coordinator, world.Grid(), {0, 0}, {100, 0}, nullptr, true, &points, &normals);
    // The vectors are not cleared, so a size of one also shows that the previous call appended
    // nothing.
    ASSERT_EQ(normals.size(), 1u);
    EXPECT_TRUE(std::isfinite(normals[0].x) && std::isfinite(normals[0].y));
}
