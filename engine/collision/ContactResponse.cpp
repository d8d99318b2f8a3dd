/*
 * Each shape-pair routine tests one mover against one other collider for a single fixed step and,
 * on a hit, tells both behaviours and then, only when neither side is a trigger, pushes A's
 * transform (and a movable circle B's) or bends A's velocity. TestAndRespond wraps the pair in a
 * PairUnderTest, and TestPair picks the routine from both collider kinds. Notify records in the
 * pair whether any behaviour heard, which TestAndRespond hands back. Every push goes through
 * MoveBy, and every direction goes through UnitOr with a fallback, so zero-length offsets never
 * divide.
 */
#include "engine/collision/ContactResponse.h"
#include "engine/collision/ShapeTests.h"
#include "engine/collision/VectorMath.h"
#include "engine/components/PhysicsCollision.h"
#include "engine/components/PhysicsMovement.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/EntityAtWork.h"

#include <cmath>

namespace
{
using namespace VectorMath;
// Motion and velocities are per second; Scale(x, K) turns them into one step's displacement.
constexpr float K = FixedStepSeconds;

// v / |v|, or the fallback when v has no length.
Vector2 UnitOr(const Vector2& v, const Vector2& fallback)
{
    // A zero length has no direction, and an infinite one would divide every finite component to
    // zero, so both take the fallback. For example, (3, 4) gives (0.6, 0.8).
    const double length = Length(v);
    if (length == 0.0 || std::isinf(length))
        return fallback;
    return {static_cast<float>(v.x / length), static_cast<float>(v.y / length)};
}

// The way back along a motion: where a mover goes when no geometric direction exists.
Vector2 Backwards(const Vector2& motion)
{
    // When the motion is zero as well, the direction is +x.
    return UnitOr({-motion.x, -motion.y}, {1.0f, 0.0f});
}

void MoveBy(Transform& transform, const Vector2& delta)
{
    // The position before the push is kept, so previousPosition reflects the response's own move.
    transform.previousPosition = transform.position;
    transform.position = Add(transform.position, delta);
}

// Direction u and distance that separate a circle from a box: the circle moves by -u * distance
// (the box by +u * distance). q runs from the circle's centre p to the box's nearest point. A
// centre inside the box has no such point; it leaves through the nearest face, ending one unit
// clear of it.
struct Separation
{
    Vector2 u;
    float distance;
};

// When q is zero the centre is inside the box, so the shallowest face wins; ties favour left, then
// right, bottom, top, because each test is strict. Example: p = (2, 5), box (0,0)-(10,10), radius
// 1 gives left = 2, so u = (1, 0) and distance 4; the circle moves to x = -2, its edge one unit
// left of the box.
Separation SeparateCircleFromBox(const Vector2& q, float depth, const Vector2& p, const Vector2& boxMin,
                                 const Vector2& boxMax, float radius)
{
    if (!IsZero(q))
        return {UnitOr(q, {1.0f, 0.0f}), depth};
    const float left = p.x - boxMin.x;
    const float right = boxMax.x - p.x;
    const float bottom = p.y - boxMin.y;
    const float top = boxMax.y - p.y;
    Vector2 outward = {-1.0f, 0.0f};
    float penetration = left;
    if (right < penetration)
    {
        penetration = right;
        outward = {1.0f, 0.0f};
    }
    if (bottom < penetration)
    {
        penetration = bottom;
        outward = {0.0f, -1.0f};
    }
    if (top < penetration)
    {
        penetration = top;
        outward = {0.0f, 1.0f};
    }
    // u is returned inverted because the caller moves the circle by -u.
    return {{-outward.x, -outward.y}, penetration + radius + 1.0f};
}

bool Solid(const ColliderParts& a, const ColliderParts& b)
{
    // A contact involving a trigger only notifies; it never moves anything.
    return !a.collision->isTrigger && !b.collision->isTrigger;
}

// One pair under test, and whether a behaviour has been told of its contact.
struct PairUnderTest
{
    Coordinator& coordinator;
    Entity a;
    Entity b;
    bool told = false;
};

void Notify(PairUnderTest& pair, const ColliderParts& partsA, const ColliderParts& partsB)
{
    pair.told = NotifyContact(pair.coordinator, pair.a, partsA.collision->isTrigger, pair.b, partsB.collision->isTrigger);
}

bool CircleCircle(PairUnderTest& pair, ColliderParts& A, ColliderParts& B, const Vector2& motion)
{
    const CollisionShape& sa = *A.collision->shape;
    const CollisionShape& sb = *B.collision->shape;
    // t is the fraction of this step's travel at which the ray from A's centre meets B's circle
    // grown by A's radius.
    const Vector2 step = Scale(motion, K);
    float t = 0.0f;
    if (!RayCircle({step, sa.center}, sb.center, sa.radius + sb.radius, t))
        return false;
    const Vector2 contact = Add(sa.center, Scale(step, t));
    // Coincident contact and centre fall back to the reversed motion.
    const Vector2 n = UnitOr(Sub(contact, sb.center), Backwards(motion));
    Notify(pair, A, B);
    if (!Solid(A, B))
        return true;

    Vector2& v = A.movement->velocity;
    // The separation is measured from A's centre as predicted by its velocity, not by motion.
    const Vector2 d = Sub(Add(sa.center, Scale(v, K)), sb.center);
    const double length = Length(d);
    const Vector2 away = UnitOr(d, Backwards(motion));
    if (B.collision->isMovable)
    {
        // Each moves half the overlap plus one unit. Example: radii 5 and 5, predicted distance 8,
        // gives k = -2; A and B each move 2 apart, leaving a 2-unit gap.
        const float k = static_cast<float>((length - sa.radius - sb.radius) * 0.5 - 1.0);
        MoveBy(*A.transform, Scale(away, -k));
        MoveBy(*B.transform, Scale(away, k));
        return true;
    }
    // Only A moves: distance 8 and radii summing to 10 give k = -3, leaving a 1-unit gap.
    const float k = static_cast<float>(length - sa.radius - sb.radius - 1.0);
    MoveBy(*A.transform, Scale(away, -k));
    // Reflects only when the hit lies within this step; v - 2(v·n)n mirrors v across the surface.
    if (A.collision->isReflective && t >= 0.0f && t < 1.0f)
        v = Sub(v, Scale(n, 2.0f * Dot(v, n)));
    return true;
}

bool CircleBox(PairUnderTest& pair, ColliderParts& A, ColliderParts& B, const Vector2& motion)
{
    const CollisionShape& sa = *A.collision->shape;
    const CollisionShape& sb = *B.collision->shape;
    Vector2 q;
    float depth = 0.0f;
    if (!CircleAabbOverlap(sa, motion, sb, B.movement->velocity, q, depth))
        return false;
    Notify(pair, A, B);
    // A touching contact with no depth is notified but not pushed.
    if (!Solid(A, B) || !(depth > 0.0f))
        return true;
    // Both shapes are placed where this step would leave them, matching the overlap test's
    // motions.
    const Vector2 p = Add(sa.center, Scale(motion, K));
    const Vector2 boxMin = Add(sb.position, Scale(B.movement->velocity, K));
    const Separation push = SeparateCircleFromBox(q, depth, p, boxMin, Add(boxMin, sb.size), sa.radius);
    MoveBy(*A.transform, Scale(push.u, -push.distance));
    return true;
}

bool ReflectiveCircleBox(PairUnderTest& pair, ColliderParts& A, ColliderParts& B, const Vector2& motion)
{
    // A still reflective circle never hits a box here, and so is not notified either.
    if (IsZero(motion))
        return false;
    const CollisionShape& sa = *A.collision->shape;
    const CollisionShape& sb = *B.collision->shape;
    const float r = sa.radius;
    // The box grown by the radius on every side: the circle's centre meets it where the circle
    // meets the box.
    const Aabb grown = {{sb.position.x - r, sb.position.y - r}, {sb.size.x + 2.0f * r, sb.size.y + 2.0f * r}};
    Vector2 contact;
    Vector2 n;
    float t = 0.0f;
    // Hits before the start of the ray or beyond this step's travel are ignored.
    if (!RayAabb({Scale(motion, K), sa.center}, grown, contact, n, t) || !(t >= 0.0f && t < 1.0f))
        return false;
    Notify(pair, A, B);
    if (!Solid(A, B))
        return true;
    Vector2& v = A.movement->velocity;
    // The velocity is mirrored before the push, so d measures from A's centre to the contact point
    // plus the reflected step, and A is only moved when that falls short of the radius plus one
    // unit.
    v = Sub(v, Scale(n, 2.0f * Dot(v, n)));
    const Vector2 d = Add(Sub(contact, sa.center), Scale(v, K));
    const float push = static_cast<float>(r - Length(d) + 1.0);
    if (push > 0.0f)
    {
        // The fallback is the reversed normal, or the motion's direction when the test gave no
        // normal.
        const Vector2 toward = UnitOr(d, IsZero(n) ? UnitOr(motion, {1.0f, 0.0f}) : Vector2{-n.x, -n.y});
        MoveBy(*A.transform, Scale(toward, -push));
    }
    return true;
}

bool CircleSegment(PairUnderTest& pair, ColliderParts& A, ColliderParts& B, const Vector2& motion)
{
    const CollisionShape& sa = *A.collision->shape;
    Segment segment;
    SegmentFromCollider(segment, *B.collision->shape);
    Vector2 contact;
    Vector2 n;
    float t = 0.0f;
    if (!SweptCircleSegment(sa, motion, segment, contact, n, t))
        return false;
    Notify(pair, A, B);
    if (!Solid(A, B))
        return true;
    Vector2& v = A.movement->velocity;
    const Vector2 e = Sub(segment.p1, segment.p0);
    const float ee = Dot(e, e);
    // s locates A's centre's projection on the segment, clamped to its ends; a zero-length segment
    // uses p0. Example: p0 = (0,0), p1 = (10,0), centre (4,3) gives s = 0.4 and closest point
    // (4,0).
    float s = ee == 0.0f ? 0.0f : Dot(Sub(sa.center, segment.p0), e) / ee;
    s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
    const Vector2 closest = Add(segment.p0, Scale(e, s));
    const Vector2 d = Sub(Add(sa.center, Scale(v, K)), closest);
    const float k = static_cast<float>(Length(d) - sa.radius - 1.0);
    MoveBy(*A.transform, Scale(UnitOr(d, Backwards(motion)), -k));
    // Removes the velocity along n so A slides: v = (2,-3) with n = (0,1) becomes (2,0).
    v = Sub(v, Scale(n, Dot(v, n)));
    return true;
}

bool BoxBox(PairUnderTest& pair, ColliderParts& A, ColliderParts& B, const Vector2& motion)
{
    const CollisionShape& sa = *A.collision->shape;
    const CollisionShape& sb = *B.collision->shape;
    Vector2 contact;
    Vector2 n;
    float t = 0.0f;
    if (!SweptAabb(sa, motion, sb, contact, n, t))
        return false;
    Notify(pair, A, B);
    if (!Solid(A, B))
        return true;
    Vector2& v = A.movement->velocity;
    // A second sweep with the velocity decides the change, and it never moves the transform.
    // Example: v = (4,0), n = (-1,0), t = 0.25 gives v.x = 4 - 4·0.75 = 1.
    if (SweptAabb(sa, v, sb, contact, n, t))
    {
        v.x = v.x + n.x * std::abs(v.x) * (1.0f - t);
        v.y = v.y + n.y * std::abs(v.y) * (1.0f - t);
    }
    return true;
}

bool BoxCircle(PairUnderTest& pair, ColliderParts& A, ColliderParts& B, const Vector2& motion)
{
    const CollisionShape& sa = *A.collision->shape;
    const CollisionShape& sb = *B.collision->shape;
    Vector2 q;
    float depth = 0.0f;
    // The overlap test runs with B as the circle, so u points from the circle to the box, and A,
    // the box, moves along +u.
    if (!CircleAabbOverlap(sb, B.movement->velocity, sa, motion, q, depth))
        return false;
    Notify(pair, A, B);
    if (!Solid(A, B) || !(depth > 0.0f))
        return true;
    const Vector2 p = Add(sb.center, Scale(B.movement->velocity, K));
    const Vector2 boxMin = Add(sa.position, Scale(motion, K));
    const Separation push = SeparateCircleFromBox(q, depth, p, boxMin, Add(boxMin, sa.size), sb.radius);
    MoveBy(*A.transform, Scale(push.u, push.distance));
    return true;
}

bool BoxSegment(PairUnderTest& pair, ColliderParts& A, ColliderParts& B, const Vector2& motion)
{
    Segment segment;
    SegmentFromCollider(segment, *B.collision->shape);
    Vector2 stepMotion = motion;
    Vector2 n;
    float t = 0.0f;
    if (!SweptAabbSegment(*A.collision->shape, segment, stepMotion, n, t))
        return false;
    Notify(pair, A, B);
    if (Solid(A, B))
        ResolveBoxSegment(*A.collision, *A.transform, *A.movement, segment, B.transform->rotation, n, t);
    return true;
}
}

bool NotifyContact(Coordinator& coordinator, Entity a, bool aIsTrigger, Entity b, bool bIsTrigger)
{
    bool told = false;
    std::shared_ptr<IBehaviour> behaviour;
    if (coordinator.GetBehaviour(a, behaviour))
    {
        told = true;
        // The mark spans exactly the callback of the entity being told.
        EntityAtWork mark(coordinator, a);
        if (aIsTrigger)
            behaviour->OnTrigger(coordinator, b);
        else
            behaviour->OnCollision(coordinator, b);
    }
    // Released before b's lookup, so a's behaviour is not held by this pointer while b's callbacks
    // run.
    behaviour.reset();
    if (coordinator.GetBehaviour(b, behaviour))
    {
        told = true;
        EntityAtWork mark(coordinator, b);
        if (bIsTrigger)
            behaviour->OnTrigger(coordinator, a);
        else
            behaviour->OnCollision(coordinator, a);
    }
    return told;
}

namespace
{
// Rectangle A against any other kind falls through to no hit.
bool TestPair(PairUnderTest& pair, ColliderParts& A, ColliderParts& B, const Vector2& motion)
{
    const std::int32_t kindA = A.collision->colliderType;
    const std::int32_t kindB = B.collision->colliderType;
    if (kindA == ColliderCircle)
    {
        if (kindB == ColliderCircle)
            return CircleCircle(pair, A, B, motion);
        if (kindB == ColliderRectangle)
            return A.collision->isReflective ? ReflectiveCircleBox(pair, A, B, motion)
                                             : CircleBox(pair, A, B, motion);
        if (kindB == ColliderLineSegment)
            return CircleSegment(pair, A, B, motion);
        return false;
    }
    if (kindA == ColliderRectangle)
    {
        if (kindB == ColliderRectangle)
            return BoxBox(pair, A, B, motion);
        if (kindB == ColliderCircle)
            return BoxCircle(pair, A, B, motion);
        if (kindB == ColliderLineSegment)
            return BoxSegment(pair, A, B, motion);
    }
    return false;
}
}

bool TestAndRespond(Coordinator& coordinator, Entity a, ColliderParts& A, Entity b, ColliderParts& B,
                    const Vector2& motion, bool* told)
{
    PairUnderTest pair{coordinator, a, b};
    const bool hit = TestPair(pair, A, B, motion);
    // told is optional; the hit result is returned either way.
    if (told != nullptr)
        *told = pair.told;
    return hit;
}
