/*
 * Checks that Matrix2 and Matrix3 multiply with columns as the images of the axes and give exact
 * single-precision results. Every float is compared with EXPECT_EQ, so the tests also fix the
 * order in which products are added. Matrix3 inputs are built by Make in storage order, so m[6]
 * and m[7] hold the translation.
 */
#include "engine/core/Matrix2.h"
#include "engine/core/Matrix3.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

TEST(Matrix2, MultiplyVectorAndColumns)
{
    // A default-constructed Matrix2 must act as the identity: the vector comes back unchanged.
    const Matrix2 identity;
    const Vector2 v = identity.MultiplyVector({3.5f, -2.0f});
    EXPECT_EQ(v.x, 3.5f);
    EXPECT_EQ(v.y, -2.0f);

    Matrix2 quarterTurn;
    // Column 0 is where the x axis goes, so (1, 0) must come out as (0, 1).
    quarterTurn.Column(0) = {0.0f, 1.0f};
    quarterTurn.Column(1) = {-1.0f, 0.0f};
    const Vector2 turned = quarterTurn.MultiplyVector({1.0f, 0.0f});
    EXPECT_EQ(turned.x, 0.0f);
    EXPECT_EQ(turned.y, 1.0f);

    // Only 0 and 1 are valid columns; each bad index must assert with that index at the end of the
    // message.
    for (int bad : {2, -1, 7})
        EXPECT_EQ(AssertMessageOf([&] { quarterTurn.Column(bad); }), "BAD VALUE MATRIX2 = " + std::to_string(bad));
}

TEST(Matrix2, SumsInSinglePrecisionOrder)
{
    Matrix2 m;
    m.Column(0) = {1e8f, 0.0f};
    m.Column(1) = {1.0f, 0.0f};
    // m0*x + m2*y in float: 1e8 + 1 rounds back to 1e8.
    EXPECT_EQ(m.MultiplyVector({1.0f, 1.0f}).x, 1e8f);
}

namespace
{
// Copies the values into m[0], m[1], ... in order; entries past the list keep what the default
// constructor set.
Matrix3 Make(std::initializer_list<float> values)
{
    Matrix3 m;
    int i = 0;
    for (float v : values)
        m.m[i++] = v;
    return m;
}
}

TEST(Matrix3, MultiplyAppliesTheCalledMatrixFirst)
{
    const Matrix3 b = Make({1, 2, 3, 4, 5, 6, 7, 8, 9});
    const Matrix3 identity;
    for (int i = 0; i < 9; ++i)
    {
        // The identity on either side must leave every entry of b unchanged.
        EXPECT_EQ(Matrix3Multiply(identity, b).m[i], b.m[i]);
        EXPECT_EQ(Matrix3Multiply(b, identity).m[i], b.m[i]);
    }
    // A translation by (x, y) multiplied with B: columns 0 and 1 of B, column 2 = B (x, y, 1).
    const Matrix3 translation = Make({1, 0, 0, 0, 1, 0, 10, 20, 1});
    const Matrix3 r = Matrix3Multiply(translation, b);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r.m[i], b.m[i]);
    // Column 2 of the result is B applied to (10, 20, 1): 10 + 80 + 7 = 97, then 128 and 159 below
    // it.
    EXPECT_EQ(r.m[6], 1 * 10 + 4 * 20 + 7 * 1.0f);
    EXPECT_EQ(r.m[7], 2 * 10 + 5 * 20 + 8 * 1.0f);
    EXPECT_EQ(r.m[8], 3 * 10 + 6 * 20 + 9 * 1.0f);
}

TEST(Matrix3, ExactSinglePrecisionSequence)
{
    // ((0 + a0*b0) + a1*b3) + a2*b6 in float; a fused or reordered sum gives another value.
    const Matrix3 a = Make({0.1f, 0.2f, 0.3f, 1, 0, 0, 0, 0, 1});
    const Matrix3 b = Make({0.7f, 0, 0, 1.3f, 0, 0, 1.9f, 0, 0});
    float expected = 0.0f;
    // Each line rounds to float before the next addition, as the multiply must.
    expected = expected + 0.1f * 0.7f;
    expected = expected + 0.2f * 1.3f;
    expected = expected + 0.3f * 1.9f;
    EXPECT_EQ(Matrix3Multiply(a, b).m[0], expected);
}
