/*
 * Checks the physics movement system on one circle collider in a PhysicsWorld. Each case sets
 * velocity, forces, mass or a speed limit on the mover's PhysicsMovement, runs Move, and reads the
 * Transform and movement fields back.
 */
#include "support/PhysicsWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using testing::IsEmpty;

namespace
{
// Members initialise in declaration order, and coordinator, mover, movement and transform all
// refer into world, so world must stay first.
struct MovementTest : testing::Test
{
    PhysicsWorld world;
    Coordinator& coordinator = world.coordinator;
    // The mover starts at (100, 100), the origin of every position traced below.
    Entity mover = world.Collider("M", ColliderCircle, {100, 100}, {20, 20});
    PhysicsMovement& movement = world.MovementOf(mover);
    Transform& transform = world.TransformOf(mover);

    // StepCount is how many fixed steps one Update runs; 0 runs none.
    void Move(int steps = 1)
    {
        coordinator.StepCount = steps;
        world.movement->Update(coordinator);
    }
};
}

TEST_F(MovementTest, MovesByTheVelocityTimesItsOwnTimeStepOnceAndThenTheFixedStep)
{
    // 60 × 0.5 = 30 and −120 × 0.5 = −60 give (130, 40); then each fixed step of 1/60 s moves x by
    // 1, so two steps give 131 and 132.
    movement.velocity = {60, -120};
    movement.timeStep = 0.5f;
    Move();
    EXPECT_FLOAT_EQ(transform.position.x, 130.0f);
    EXPECT_FLOAT_EQ(transform.position.y, 40.0f);
    EXPECT_FLOAT_EQ(transform.previousPosition.x, 100.0f);
    EXPECT_FLOAT_EQ(movement.timeStep, 0.016666668f);
    Move(2);
    EXPECT_FLOAT_EQ(transform.position.x, 132.0f);
    EXPECT_FLOAT_EQ(transform.previousPosition.x, 131.0f);
    Move(0);
    EXPECT_FLOAT_EQ(transform.position.x, 132.0f) << "no step, no move";
}

TEST_F(MovementTest, TimedForcesExpireWhenTheirTimeIsUp)
{
    // The second argument is the duration: after two steps 2/60 ≈ 0.033 s is still short of 0.05
    // s.
    movement.AddForce(0, 0.05f, 0.0f, {1, 0}, 10.0f, "knockback");
    movement.AddForce(0, 0.0f, 0.0f, {1, 0}, 10.0f, "unnamed");
    movement.AddForce(0, 10.0f, 0.0f, {1, 0}, 10.0f, "Move");
    Move();
    ASSERT_EQ(movement.forces.size(), 2u) << "a duration of 0 lasts one step";
    EXPECT_EQ(movement.forces[0].name, "knockback");
    EXPECT_EQ(movement.forces[1].name, "Move");
    Move();
    EXPECT_TRUE(movement.forces[0].active) << "still there after two steps";
    Move();
    ASSERT_EQ(movement.forces.size(), 1u) << "0.05 s reached in the third step";
    EXPECT_EQ(movement.forces[0].name, "Move");
    EXPECT_FLOAT_EQ(movement.forces[0].elapsed, 3 * 0.016666668f);

    // Inactive forces neither age nor expire, and add no torque.
    movement.forces[0].active = false;
    // Far past its 10 s duration, yet kept, since only active forces age.
    movement.forces[0].elapsed = 20.0f;
    Move();
    EXPECT_EQ(movement.forces.size(), 1u);
}

TEST_F(MovementTest, TurningForcesSpinTheEntityAndTheSpinDecaysWithoutThem)
{
    movement.AddForce(1, 10.0f, 0.0f, {0, 0}, 6.0f, "bRotate");
    movement.AddForce(3, 10.0f, 0.0f, {0, 0}, 3.0f, "brake");
    Move();
    // torque 3, mass 1: the angular velocity grows by 3/60 per step.
    EXPECT_FLOAT_EQ(movement.angularAcceleration, 3.0f);
    // 3 / 60 = 0.05, added to the rotation in the same step.
    EXPECT_FLOAT_EQ(movement.angularVelocity, 0.05f);
    EXPECT_FLOAT_EQ(transform.rotation, 0.05f);

    for (Force& force : movement.forces)
        force.active = false;
    Move();
    EXPECT_FLOAT_EQ(movement.angularVelocity, 0.025f) << "halved without torque";

    movement.ClearForces();
    Move();
    EXPECT_FLOAT_EQ(movement.angularVelocity, 0.025f) << "an empty force list leaves the spin alone";
    EXPECT_FLOAT_EQ(transform.rotation, 0.075f);
}

TEST_F(MovementTest, RotationWrapsIntoOneTurn)
{
    movement.AddForce(1, 10.0f, 0.0f, {0, 0}, 0.0f, "idle");
    // 6.3 − 2π ≈ 0.01681, and −0.1 + 2π ≈ 6.18319; the zero-magnitude force adds no spin.
    transform.rotation = 6.3f;
    Move();
    EXPECT_NEAR(transform.rotation, 0.01681f, 1e-5);
    transform.rotation = -0.1f;
    Move();
    EXPECT_NEAR(transform.rotation, 6.18319f, 1e-5);
}

TEST_F(MovementTest, TheSpeedLimitRescalesOnlyFasterVelocities)
{
    movement.Speed = 10.0f;
    // The length 50 exceeds 10, so the velocity is scaled by 10/50 to (6, 8).
    movement.velocity = {30, 40};
    Move();
    EXPECT_FLOAT_EQ(movement.velocity.x, 6.0f);
    EXPECT_FLOAT_EQ(movement.velocity.y, 8.0f);
    movement.velocity = {6, 8};
    Move();
    // Compared exactly, so the rescale must not run at the limit.
    EXPECT_EQ(movement.velocity.x, 6.0f) << "exactly at the limit: untouched";
    EXPECT_EQ(movement.velocity.y, 8.0f);
}

TEST_F(MovementTest, MasslessTurningAndANegativeLimitAtRestStayNumbers)
{
    // A zero mass yields no angular acceleration rather than a division by zero.
    movement.mass = 0.0f;
    movement.angularVelocity = 0.4f;
    movement.AddForce(1, 10.0f, 0.0f, {0, 0}, 5.0f, "bRotate");
    movement.Speed = -5.0f;
    Move();
    EXPECT_EQ(movement.angularAcceleration, 0.0f);
    EXPECT_FLOAT_EQ(movement.angularVelocity, 0.2f) << "no acceleration: the spin halves";
    EXPECT_EQ(movement.velocity.x, 0.0f);
    EXPECT_EQ(movement.velocity.y, 0.0f);
    EXPECT_TRUE(std::isfinite(transform.position.x));
}

TEST_F(MovementTest, MembersMoveInIdOrderEveryStep)
{
    // Both move 1 unit per step for three steps: the other from 0 to 3, the mover from 100 to 97.
    const Entity other = world.Collider("N", ColliderCircle, {0, 0}, {20, 20}, {60, 0});
    movement.velocity = {-60, 0};
    Move(3);
    EXPECT_FLOAT_EQ(world.TransformOf(other).position.x, 3.0f);
    EXPECT_FLOAT_EQ(transform.position.x, 97.0f);
    EXPECT_THAT(movement.forces, IsEmpty());
}
