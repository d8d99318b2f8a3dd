/*
 * Exercises the collision primitives against geometry worked out by hand: which side of a line a
 * point lies on, building segments from colliders, ray casts against boxes and circles, swept box
 * and circle tests, segment clipping, a box's extent across a wall and the push-out that uses it.
 * Small helpers build CollisionShape values whose derived fields (centre, corner, rotation
 * columns) agree with each other. Most tests then run a table of rows through one function. Output
 * parameters are seeded with sentinels such as 99 or 7, so a row can tell an untouched output from
 * a written one. Velocities are per second; the expected times assume one fixed step of 1/60 s, so
 * 1800 moves 30 units.
 */
#include "engine/collision/ShapeTests.h"
#include "engine/components/PhysicsCollision.h"
#include "engine/components/PhysicsMovement.h"
#include "engine/components/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Fed in as a coordinate to check that non-finite input gives a plain miss rather than a hit or a
// NaN result.
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

// Axis-aligned box from its minimum corner and size, with the centre derived to match: Box({0, 0},
// {10, 10}) has centre (5, 5).
CollisionShape Box(Vector2 min, Vector2 size)
{
    CollisionShape shape;
    shape.position = min;
    shape.size = size;
    shape.center = {min.x + size.x * 0.5f, min.y + size.y * 0.5f};
    return shape;
}

// Fills the circle fields and also a bounding square, so code that reads position and size sees
// the circle's box: Circle({0, 0}, 10) gives size 20 by 20 at (-10, -10).
CollisionShape Circle(Vector2 centre, float radius)
{
    CollisionShape shape;
    shape.center = centre;
    shape.radius = radius;
    shape.size = {radius * 2.0f, radius * 2.0f};
    shape.position = {centre.x - radius, centre.y - radius};
    return shape;
}

// A segment collider of that width through centre, turned by angle.
CollisionShape Wall(Vector2 centre, float width, float angle = 0.0f)
{
    CollisionShape shape;
    shape.center = centre;
    shape.size = {width, 0.0f};
    shape.angle = angle;
    // The columns form a standard 2D rotation matrix, so columns[0] is the wall's direction and
    // columns[1] is that direction turned a quarter turn anticlockwise.
    shape.rotation.columns[0] = {std::cos(angle), std::sin(angle)};
    shape.rotation.columns[1] = {-std::sin(angle), std::cos(angle)};
    return shape;
}

// Turns SegmentFromCollider's out parameter into a returned value, so expected endpoints can be
// read straight off the result.
Segment SegmentOf(const CollisionShape& shape)
{
    Segment segment;
    SegmentFromCollider(segment, shape);
    return segment;
}

// Returns false if either coordinate is NaN or infinite; the tests use it to catch degenerate
// input that leaks NaN into outputs.
bool Finite(const Vector2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}

// Seen from (0, 0) towards (10, 0), a point above gives 1 and a point below gives -1; a collinear
// point gives 0 even when it lies past the end at (20, 0).
TEST(ShapeTestsTest, SideOfLineAndSegmentFromCollider)
{
    EXPECT_EQ(SideOfLine({0, 0}, {10, 0}, {5, 5}), 1);
    EXPECT_EQ(SideOfLine({0, 0}, {10, 0}, {5, -5}), -1);
    EXPECT_EQ(SideOfLine({0, 0}, {10, 0}, {20, 0}), 0);

    // A 40-wide unrotated wall at (100, 100) puts p0 at +20 along x (120) and p1 at -20 (80), with
    // the normal pointing to -y.
    const Segment flat = SegmentOf(Wall({100, 100}, 40));
    EXPECT_FLOAT_EQ(flat.p0.x, 120);
    EXPECT_FLOAT_EQ(flat.p1.x, 80);
    EXPECT_FLOAT_EQ(flat.n.x, 0);
    EXPECT_FLOAT_EQ(flat.n.y, -1);

    // A quarter turn carries p0 to y = 120 and turns the normal to +x, so endpoints and normal
    // both follow the angle.
    const Segment upright = SegmentOf(Wall({100, 100}, 40, 1.5707964f));
    EXPECT_NEAR(upright.p0.y, 120, 1e-4);
    EXPECT_NEAR(upright.n.x, 1, 1e-6);

    // With zero width there is no direction to normalise, and the expected normal is the zero
    // vector rather than NaN.
    const Segment point = SegmentOf(Wall({100, 100}, 0));
    EXPECT_EQ(point.n.x, 0.0f);
    EXPECT_EQ(point.n.y, 0.0f);
}

// Each ray is written with its step first and its origin second; the first row starts at (-5, 5),
// moves (10, 0) and meets the face x = 0 at t = 0.5, normal (-1, 0). A row only counts as a hit
// when t < 1, yet the rows "too short" and "exactly at t = 1" still expect the entry time to be
// written.
TEST(ShapeTestsTest, RayAabbSlabCases)
{
    struct Case
    {
        const char* what;
        Ray ray;
        bool hit;
        float t;
        Vector2 normal;
    };
    const Aabb box = {{0, 0}, {10, 10}};
    const Case cases[] = {
        {"from the left", {{10, 0}, {-5, 5}}, true, 0.5f, {-1, 0}},
        {"from the right", {{-10, 0}, {15, 5}}, true, 0.5f, {1, 0}},
        {"from below", {{0, 10}, {5, -5}}, true, 0.5f, {0, -1}},
        {"from above", {{0, -10}, {5, 15}}, true, 0.5f, {0, 1}},
        {"exactly through a corner: both slabs at once", {{10, 10}, {-5, -5}}, true, 0.5f, {0, 0}},
        {"inside: a hit with a negative time", {{10, 0}, {5, 5}}, true, -0.5f, {-1, 0}},
        {"too short: entry time 1.25 is written", {{4, 0}, {-5, 5}}, false, 1.25f, {-1, 0}},
        {"reaches the face exactly at t = 1", {{5, 0}, {-5, 5}}, false, 1.0f, {-1, 0}},
        {"box behind the ray", {{10, 0}, {15, 5}}, false, 99.0f, {0, 0}},
        {"passes above", {{10, 0}, {-5, 15}}, false, 99.0f, {0, 0}},
        {"grazes along the top edge line (0 x infinity)", {{10, 0}, {-5, 10}}, false, 99.0f, {0, 0}},
        {"grazes along the bottom edge line", {{10, 0}, {-5, 0}}, false, 99.0f, {0, 0}},
        {"no direction", {{0, 0}, {5, 5}}, false, 99.0f, {0, 0}},
    };
    for (const Case& c : cases)
    {
        // Sentinels: rows that expect t to stay 99 must leave all outputs untouched, so normal and
        // contact are only compared on rows where t was written.
        Vector2 contact{7, 7};
        Vector2 normal{7, 7};
        float t = 99.0f;
        EXPECT_EQ(RayAabb(c.ray, box, contact, normal, t), c.hit) << c.what;
        EXPECT_FLOAT_EQ(t, c.t) << c.what;
        if (c.t != 99.0f)
        {
            EXPECT_EQ(normal.x, c.normal.x) << c.what;
            EXPECT_EQ(normal.y, c.normal.y) << c.what;
            EXPECT_FLOAT_EQ(contact.x, c.ray.origin.x + c.ray.direction.x * c.t) << c.what;
            EXPECT_FLOAT_EQ(contact.y, c.ray.origin.y + c.ray.direction.y * c.t) << c.what;
        }
        // Every row, hit or miss, must leave contact finite, including the grazing rows where a
        // zero step times an infinite slab gives NaN.
        EXPECT_TRUE(Finite(contact)) << c.what;
    }
}

// The circle sits at the origin with radius 5. The head-on ray starts at (-10, 0) and steps (10,
// 0), touching x = -5 at t = 0.5. Unlike RayAabb, the "too short" row (entry at 1.5) leaves t
// untouched, while the tangent row writes t = 1 and reports no hit.
TEST(ShapeTestsTest, RayCircleCases)
{
    struct Case
    {
        const char* what;
        Ray ray;
        bool hit;
        float t;
    };
    const Case cases[] = {
        {"head on", {{10, 0}, {-10, 0}}, true, 0.5f},
        {"tangent: writes t, no hit", {{10, 0}, {-10, 5}}, false, 1.0f},
        {"inside: a hit with a negative time", {{10, 0}, {0, 0}}, true, -0.5f},
        {"moving away from behind", {{10, 0}, {10, 0}}, false, 99.0f},
        {"too short", {{10, 0}, {-20, 0}}, false, 99.0f},
        {"passes by", {{10, 0}, {-10, 6}}, false, 99.0f},
        {"no direction", {{0, 0}, {-10, 0}}, false, 99.0f},
    };
    for (const Case& c : cases)
    {
        float t = 99.0f;
        EXPECT_EQ(RayCircle(c.ray, {0, 0}, 5.0f, t), c.hit) << c.what;
        EXPECT_FLOAT_EQ(t, c.t) << c.what;
    }
}

// The mover is cast from its own centre (5, 5) against the target grown by half its size, so the
// target's near face lies at x = 40 - 5 = 35. At 2400 per second (40 units a step), the entry time
// is (35 - 5) / 40 = 0.75, and the contact is that grown face at the mover's centre height.
TEST(ShapeTestsTest, SweptAabbCastsFromTheMoversOwnCentre)
{
    const CollisionShape a = Box({0, 0}, {10, 10});
    const CollisionShape wide = Box({40, -10}, {30, 30}); // 30 units of gap
    Vector2 contact;
    Vector2 normal;
    float t = 0.0f;
    // 20 units per step do not close a 30-unit gap (a cast from A's corner plus half the grown
    // size would start 15 units further on and report a hit).
    EXPECT_FALSE(SweptAabb(a, {1200, 0}, wide, contact, normal, t));
    ASSERT_TRUE(SweptAabb(a, {2400, 0}, wide, contact, normal, t));
    EXPECT_FLOAT_EQ(t, 0.75f);
    EXPECT_FLOAT_EQ(contact.x, 35.0f);
    EXPECT_FLOAT_EQ(contact.y, 5.0f);
    EXPECT_EQ(normal.x, -1.0f);

    // Zero velocity never hits, even overlapping; a hit behind (t < 0) does not count.
    EXPECT_FALSE(SweptAabb(a, {0, 0}, Box({5, 5}, {10, 10}), contact, normal, t));
    EXPECT_FALSE(SweptAabb(a, {600, 0}, Box({5, 5}, {10, 10}), contact, normal, t));
    // Zero-size boxes give numbers, not NaN.
    EXPECT_TRUE(SweptAabb(Box({0, 0}, {0, 0}), {1200, 0}, Box({10, -5}, {0, 10}), contact, normal, t));
    EXPECT_FLOAT_EQ(t, 0.5f);
}

// Depth works out as radius + 1 minus the distance from the centre to the box: an edge 10.5 away
// gives 10 + 1 - 10.5 = 0.5, a hit, and an edge 11.5 away gives -0.5, a miss. Both velocities are
// applied for one step first, so 60 per second shifts a shape by one unit.
TEST(ShapeTestsTest, CircleAabbOverlapCountsCirclesWithinOneUnit)
{
    struct Case
    {
        const char* what;
        Vector2 circleVelocity;
        Vector2 boxVelocity;
        Vector2 boxMin;
        bool hit;
        float depth;
    };
    const Case cases[] = {
        {"edge 0.5 away", {0, 0}, {0, 0}, {10.5f, -5}, true, 0.5f},
        {"edge 1.5 away", {0, 0}, {0, 0}, {11.5f, -5}, false, -0.5f},
        {"circle steps one unit closer", {60, 0}, {0, 0}, {11.5f, -5}, true, 0.5f},
        {"box steps one unit away", {0, 0}, {60, 0}, {10.5f, -5}, false, -0.5f},
        {"centre inside: q is zero", {0, 0}, {0, 0}, {-5, -5}, true, 11.0f},
    };
    for (const Case& c : cases)
    {
        // The sentinels show that depth is written on misses as well; the rows expect -0.5 there,
        // not 99.
        Vector2 q{9, 9};
        float depth = 99.0f;
        EXPECT_EQ(CircleAabbOverlap(Circle({0, 0}, 10), c.circleVelocity, Box(c.boxMin, {10, 10}), c.boxVelocity, q, depth),
                  c.hit)
            << c.what;
        // A centre inside the box gives distance 0 and so depth 10 + 1 = 11.
        EXPECT_NEAR(depth, c.depth, 1e-5) << c.what;
    }
    Vector2 q;
    float depth = 0.0f;
    CircleAabbOverlap(Circle({0, 0}, 10), {0, 0}, Box({10.5f, -5}, {10, 10}), {0, 0}, q, depth);
    // With the circle at the origin, q for the first row comes out as the box's nearest point
    // (10.5, 0).
    EXPECT_FLOAT_EQ(q.x, 10.5f);
    EXPECT_FLOAT_EQ(q.y, 0.0f);
    // A NaN centre must give a miss with depth set to 0 rather than left as the earlier 0.5.
    EXPECT_FALSE(CircleAabbOverlap(Circle({Nan, 0}, 10), {0, 0}, Box({0, 0}, {1, 1}), {0, 0}, q, depth));
    EXPECT_EQ(depth, 0.0f);
}

// The box spans (0, 0) to (10, 10). Touching counts: a segment lying along an edge line, or ending
// exactly on a face, is a hit, while lifting it 0.01 off the edge makes it miss. A zero-length
// segment hits only when the point is inside.
TEST(ShapeTestsTest, SegmentAabbClipCases)
{
    struct Case
    {
        const char* what;
        Vector2 p0;
        Vector2 p1;
        bool hit;
    };
    const Case cases[] = {
        {"along the top edge line, no y extent", {-5, 10}, {15, 10}, true},
        {"just above the top edge line", {-5, 10.01f}, {15, 10.01f}, false},
        {"along the left edge line, no x extent", {0, -5}, {0, 15}, true},
        {"crossing diagonally", {-5, -5}, {15, 15}, true},
        {"passing beside", {-5, -5}, {-1, 20}, false},
        {"ending before the box", {-5, 5}, {-1, 5}, false},
        {"ending exactly on the face", {-5, 5}, {0, 5}, true},
        {"a point inside", {5, 5}, {5, 5}, true},
        {"a point outside", {15, 5}, {15, 5}, false},
        {"NaN end", {Nan, 5}, {15, 5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentAabbClip({0, 0}, {10, 10}, c.p0, c.p1), c.hit) << c.what;

    // A vertical segment clips on y only: its y times sit at index 1.
    ASSERT_TRUE(SegmentAabbClip({0, 0}, {10, 10}, {5, -5}, {5, 15}));
    // The times are read back from state kept by the last SegmentAabbClip call, so they must be
    // read before any further clip. From y = -5 to 15 (length 20), y = 0 is reached at 5 / 20 =
    // 0.25 and y = 10 at 0.75.
    EXPECT_FLOAT_EQ(ClipEntryTimes()[1], 0.25f);
    EXPECT_FLOAT_EQ(ClipExitTimes()[1], 0.75f);
    EXPECT_FLOAT_EQ(ClipEntryTimes()[2], 0.0f);
    // Right to left: entry and exit swap ends.
    ASSERT_TRUE(SegmentAabbClip({0, 0}, {10, 10}, {15, 5}, {-5, 5}));
    // Going from x = 15 to -5, the face x = 10 is met first at (15 - 10) / 20 = 0.25 and x = 0
    // last at 0.75.
    EXPECT_FLOAT_EQ(ClipEntryTimes()[1], 0.25f);
    EXPECT_FLOAT_EQ(ClipExitTimes()[1], 0.75f);
}

// The circle has radius 10 and moves 30 units a step. Starting 30 above the wall, it touches when
// its centre reaches y = 10, after 20 / 30 = 2/3 of the step; the expected contact is that centre
// position. At the end cap (100, 0), a centre at x = 105 touches when 5² + y² = 10², giving y =
// 8.660254 and t = (30 - 8.660254) / 30 = 0.7113249.
TEST(ShapeTestsTest, SweptCircleSegmentFacesAndCaps)
{
    // A horizontal wall from (100, 0) to (-100, 0); its normal is (0, -1).
    const Segment wall = SegmentOf(Wall({0, 0}, 200));
    struct Case
    {
        const char* what;
        Vector2 centre;
        Vector2 velocity;
        bool hit;
        float t;
        Vector2 contact;
        Vector2 normal;
    };
    const Case cases[] = {
        {"face from above (behind the normal)", {0, 30}, {0, -1800}, true, 2.0f / 3.0f, {0, 10}, {0, -1}},
        {"face from below (in front)", {0, -30}, {0, 1800}, true, 2.0f / 3.0f, {0, -10}, {0, 1}},
        {"face out of reach this step", {0, 100}, {0, -1800}, false, 3.0f, {}, {}},
        {"end cap from the side (inside mode)", {130, 0}, {-1800, 0}, true, 2.0f / 3.0f, {110, 0}, {-1, 0}},
        {"end cap past the face's end (outside mode)", {105, 30}, {0, -1800}, true, 0.7113249f, {105, 8.660254f}, {-1, 0}},
        {"beside the wall", {130, 30}, {0, -1800}, false, 99.0f, {}, {}},
        {"moving away", {0, 30}, {0, 1800}, false, -2.0f / 3.0f, {}, {}},
        {"no motion", {0, 5}, {0, 0}, false, 99.0f, {}, {}},
    };
    for (const Case& c : cases)
    {
        // Sentinels as in the ray tests. Misses that still compute a time expect it written: 3
        // when out of reach, -2/3 when moving away, 99 when there is no motion or the circle is
        // beside the wall.
        Vector2 contact{7, 7};
        Vector2 normal{7, 7};
        float t = 99.0f;
        EXPECT_EQ(SweptCircleSegment(Circle(c.centre, 10), c.velocity, wall, contact, normal, t), c.hit) << c.what;
        EXPECT_NEAR(t, c.t, 1e-4) << c.what;
        if (c.hit)
        {
            EXPECT_NEAR(contact.x, c.contact.x, 1e-3) << c.what;
            EXPECT_NEAR(contact.y, c.contact.y, 1e-3) << c.what;
            EXPECT_NEAR(normal.x, c.normal.x, 1e-6) << c.what;
            EXPECT_NEAR(normal.y, c.normal.y, 1e-6) << c.what;
        }
    }
    Vector2 contact;
    Vector2 normal;
    float t = 0.0f;
    // A zero-width wall inside the moving circle's path is expected to give no hit.
    EXPECT_FALSE(SweptCircleSegment(Circle({0, 0}, 10), {600, 0}, SegmentOf(Wall({5, 0}, 0)), contact, normal, t));
}

// The boxes are 20 by 20. Falling from centre height 30, the bottom at 20 closes the gap in 20 /
// 30 = 2/3 of a step. A box centred at y = 9 already overlaps by 1, so sliding gives t = 0. A box
// centred at x = 130 spans 120 to 140, clear of the wall's end at 100.
TEST(ShapeTestsTest, SweptAabbSegmentSeparatingAxes)
{
    const Segment wall = SegmentOf(Wall({0, 0}, 200));
    struct Case
    {
        const char* what;
        Vector2 centre;
        Vector2 velocity;
        bool hit;
        float t;
    };
    const Case cases[] = {
        {"falls onto the wall", {0, 30}, {0, -1800}, true, 2.0f / 3.0f},
        {"out of reach", {0, 60}, {0, -1800}, false, 99.0f},
        {"beside the wall's end", {130, 30}, {0, -1800}, false, 99.0f},
        {"slides along it, resting on it", {0, 9}, {600, 0}, true, 0.0f},
        {"rests clear of it", {0, 30}, {0, 0}, false, 99.0f},
    };
    for (const Case& c : cases)
    {
        // A copy is needed because the velocity argument is scaled by the step in place, as
        // checked below.
        Vector2 velocity = c.velocity;
        Vector2 normal{7, 7};
        float t = 99.0f;
        const CollisionShape box = Box({c.centre.x - 10, c.centre.y - 10}, {20, 20});
        EXPECT_EQ(SweptAabbSegment(box, wall, velocity, normal, t), c.hit) << c.what;
        EXPECT_NEAR(t, c.t, 1e-5) << c.what;
        // For a horizontal wall, every row expects a normal with no x part, whether or not the box
        // hit.
        EXPECT_EQ(normal.x, 0.0f);
        EXPECT_FLOAT_EQ(velocity.x, c.velocity.x * FixedStepSeconds) << c.what << ": scaled in place";
    }
    Vector2 velocity{0, -1800};
    Vector2 normal;
    float t = 0.0f;
    // A zero-width wall gives no hit even for a box falling straight onto it.
    EXPECT_FALSE(SweptAabbSegment(Box({-10, 20}, {20, 20}), SegmentOf(Wall({0, 0}, 0)), velocity, normal, t));
}

TEST(ShapeTestsTest, BoxExtentIsTheTrueSupportAndUnchangedWhereTheOldFormHeld)
{
    // Works out as |hw·sin r + hh·cos r|, since cos(π/2 - x) = sin x. It agrees with the true
    // support |hw·sin r| + |hh·cos r| only where sin r and cos r share a sign.
    auto oldForm = [](float hw, float hh, float rotation) {
        return std::abs(std::sqrt(hw * hw + hh * hh) * std::cos(1.5707964f - rotation - std::atan(hh / hw)));
    };
    struct Case
    {
        float degrees;
        float rotation;
        bool oldFormHolds;
    };
    const Case cases[] = {
        {0, 0.0f, true},          {45, 0.7853982f, true},  {90, 1.5707964f, true},   {135, 2.3561945f, false},
        {180, 3.1415927f, true},  {225, 3.9269910f, true}, {270, 4.712389f, true},   {315, 5.4977871f, false},
    };
    for (const Case& c : cases)
    {
        const float hw = 20.0f;
        const float hh = 10.0f;
        // Half-extent of a box turned by rotation, measured across the wall: at 45° this is
        // 20·0.7071 + 10·0.7071 = 21.213.
        const float support = std::abs(hw * std::sin(c.rotation)) + std::abs(hh * std::cos(c.rotation));
        EXPECT_NEAR(BoxExtentAcrossSegment(hw, hh, c.rotation), support, 1e-4) << c.degrees;
        // Where the two forms agree, the function must match the lambda exactly, not just to
        // within tolerance.
        if (c.oldFormHolds)
            EXPECT_EQ(BoxExtentAcrossSegment(hw, hh, c.rotation), oldForm(hw, hh, c.rotation)) << c.degrees;
        else
            EXPECT_LT(oldForm(hw, hh, c.rotation), support - 10.0f) << c.degrees;
    }
    // A zero-size box has no extent, and a zero half-width leaves only hh·|cos 0| = 10.
    EXPECT_EQ(BoxExtentAcrossSegment(0.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(BoxExtentAcrossSegment(0.0f, 10.0f, 0.0f), 10.0f);
}

TEST(ShapeTestsTest, ResolveBoxSegmentPushesTheBoxOneUnitBeyondItsExtent)
{
    // A 40 by 20 box 5 units from the line of a wall turned by each angle, on its normal's side.
    struct Case
    {
        float degrees;
        float rotation;
        float extent;
    };
    const Case cases[] = {
        {0, 0.0f, 10.0f},
        {45, 0.7853982f, 21.213203f},
        {90, 1.5707964f, 20.0f},
        {135, 2.3561945f, 21.213203f},
    };
    for (const Case& c : cases)
    {
        const Segment wall = SegmentOf(Wall({0, 0}, 400, c.rotation));
        PhysicsCollision box;
        // The minimum corner is the centre minus the half-size (20, 10), so the box's centre sits
        // 5 units along the wall normal.
        box.shapeData = Box({wall.n.x * 5 - 20, wall.n.y * 5 - 10}, {40, 20});
        Transform transform;
        transform.position = box.shapeData.center;
        PhysicsMovement movement;
        // The box is expected to end its extent plus one unit from the wall along the normal: 10 +
        // 1 = 11 at 0°, 21.213 + 1 at 45°.
        ResolveBoxSegment(box, transform, movement, wall, c.rotation, {0, 0}, 0.0f);
        const float distance = transform.position.x * wall.n.x + transform.position.y * wall.n.y;
        EXPECT_NEAR(distance, c.extent + 1.0f, 1e-3) << c.degrees;
        // After the call, previousPosition.x must equal the collider's centre x, so the resolved
        // position is not treated as motion from the old one.
        EXPECT_FLOAT_EQ(transform.previousPosition.x, box.shapeData.center.x) << c.degrees;
    }

    // A centre exactly on the wall leaves along the normal, against the motion.
    const Segment wall = SegmentOf(Wall({0, 0}, 400));
    PhysicsCollision box;
    box.shapeData = Box({-20, -10}, {40, 20});
    Transform transform;
    PhysicsMovement movement;
    // The centre lies on the wall, so the signed distance is zero; the push must still be finite
    // and come out at 10 + 1 from the line, on either side.
    ResolveBoxSegment(box, transform, movement, wall, 0.0f, {0, 0}, 0.0f);
    EXPECT_TRUE(Finite(transform.position));
    EXPECT_FLOAT_EQ(std::abs(transform.position.y), 11.0f);
    movement.velocity = {0, -60};
    transform.position = {0, 0};
    // Repeats the zero-distance case with a velocity set, which must still give a finite position.
    ResolveBoxSegment(box, transform, movement, wall, 0.0f, {0, 0}, 0.0f);
    EXPECT_TRUE(Finite(transform.position));
}
