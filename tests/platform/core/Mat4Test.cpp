/*
 * Checks the 4x4 matrix: its builders, products, transpose and inverse, and how it maps points and
 * directions. Matrices multiply column vectors from the left and are indexed by row, then column.
 * The tests share no state, only two helpers that compare within a tolerance, because rotations
 * and inverses leave small rounding errors.
 */
#include "platform/core/math.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectIdentity(const Mat4& m)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(m(row, column), row == column ? 1.0f : 0.0f, 1e-5f) << "at " << row << "," << column;
}

TEST(Mat4, DefaultMatrixIsTheIdentity)
{
    ExpectIdentity(Mat4{});
    ExpectNear(Mat4::Identity().MultiplyPoint({1, 2, 3}), {1, 2, 3});
}

TEST(Mat4, TrsScalesThenRotatesThenTranslates)
{
    // A quarter turn about y takes x to -z in a left-handed space.
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler({0, 90, 0}), {2, 2, 2});
    // The point (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and moved to (1, 2, 1). Any
    // other order of the three steps would end elsewhere.
    ExpectNear(m.MultiplyPoint({1, 0, 0}), {1, 2, 1});
    ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
}

TEST(Mat4, ProductAppliesTheRightFactorFirst)
{
    Mat4 moveThenScale = Mat4::Scale({2, 2, 2}) * Mat4::Translate({1, 0, 0});
    Mat4 scaleThenMove = Mat4::Translate({1, 0, 0}) * Mat4::Scale({2, 2, 2});
    // Moved first, (1, 1, 1) becomes (2, 1, 1) and then (4, 2, 2). Scaled first, it becomes (2, 2,
    // 2) and then (3, 2, 2).
    ExpectNear(moveThenScale.MultiplyPoint({1, 1, 1}), {4, 2, 2});
    ExpectNear(scaleThenMove.MultiplyPoint({1, 1, 1}), {3, 2, 2});
}

TEST(Mat4, RotationMatrixTurnsVectorsAsTheQuaternionDoes)
{
    const Vec3 angles[] = {{0, 0, 90}, {90, 0, 0}, {30, 45, 60}, {-20, 170, 5}, {89, 0, 0}};
    const Vec3 v{0.3f, -1.2f, 2.5f};
    for (Vec3 a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
        Quat q = Quat::Euler(a);
        ExpectNear(Mat4::Rotate(q).MultiplyVector(v), q * v);
    }
}

TEST(Mat4, DirectionsIgnoreTranslation)
{
    Mat4 m = Mat4::TRS({5, 6, 7}, Quat::Identity(), {1, 2, 3});
    // The same matrix would take (1, 1, 1) as a point to (6, 8, 10).
    ExpectNear(m.MultiplyVector({1, 1, 1}), {1, 2, 3});
}

TEST(Mat4, InverseUndoesTheMatrix)
{
    // The perspective matrix has a last row other than 0, 0, 0, 1, so an inverse that handles only
    // scale, rotation and translation would fail here.
    const Mat4 cases[] = {
        Mat4::TRS({1, -2, 30}, Quat::Euler({10, 20, 30}), {0.5f, 2, 4}),
        Mat4::Perspective(60, 9.0f / 16.0f, 0.3f, 1000),
        Mat4::Orthographic(-2, 6, -1, 3, 0.1f, 50),
    };
    for (const Mat4& m : cases) {
        auto inverse = m.Inverse();
        ASSERT_TRUE(inverse.has_value());
        ExpectIdentity(m * *inverse);
        ExpectIdentity(*inverse * m);
    }
}

TEST(Mat4, SingularMatrixHasNoInverse)
{
    EXPECT_FALSE(Mat4::Scale({1, 0, 1}).Inverse().has_value());
    Mat4 rowsAlike;
    // Starting from the identity, row 1 becomes 1, 0, 0, 0, the same as row 0. The determinant is
    // zero although no row or column of the upper left 2x2 block is needed to be tiny elsewhere.
    rowsAlike(1, 0) = 1;
    rowsAlike(1, 1) = 0;
    EXPECT_FALSE(rowsAlike.Inverse().has_value());
}

TEST(Mat4, TransposeSwapsRowsAndColumns)
{
    Mat4 m = Mat4::Translate({1, 2, 3}).Transposed();
    // A translation keeps its offset in column 3, so transposing moves it to row 3 and leaves
    // zeros behind.
    EXPECT_EQ(m(3, 0), 1);
    EXPECT_EQ(m(3, 2), 3);
    EXPECT_EQ(m(0, 3), 0);
}

TEST(Mat4, PerspectiveMapsTheViewFrustumToTheUnitCube)
{
    // A 90 degree view, twice as wide as high: at distance 5 the frustum spans x in [-10, 10].
    Mat4 p = Mat4::Perspective(90, 2, 1, 100);
    // The view looks along positive z, and depth runs from -1 at the near plane to 1 at the far
    // plane.
    ExpectNear(p.MultiplyPoint({0, 0, 1}), {0, 0, -1});
    ExpectNear(p.MultiplyPoint({0, 0, 100}), {0, 0, 1});
    ExpectNear(p.MultiplyPoint({10, 5, 5}), {1, 1, p.MultiplyPoint({0, 0, 5}).z});
    ExpectNear(p.MultiplyPoint({-10, -5, 5}), {-1, -1, p.MultiplyPoint({0, 0, 5}).z});
    // w receives the view depth, and dividing by it is what makes distant things smaller.
    EXPECT_FLOAT_EQ((p * Vec4{0, 0, 7, 1}).w, 7);
}

TEST(Mat4, OrthographicMapsTheBoxToTheUnitCube)
{
    Mat4 o = Mat4::Orthographic(-4, 4, -2, 6, 1, 11);
    ExpectNear(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1});
    ExpectNear(o.MultiplyPoint({4, 6, 11}), {1, 1, 1});
    // The middle of the box, ((-4 + 4) / 2, (-2 + 6) / 2, (1 + 11) / 2) = (0, 2, 6), lands on the
    // origin.
    ExpectNear(o.MultiplyPoint({0, 2, 6}), {0, 0, 0});
}

} // namespace
