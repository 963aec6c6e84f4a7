// Rotations: Euler angle order and turns in world and own space.

#include "platform/core/math.hpp"
#include "platform/engine/engine.hpp"

#include <gtest/gtest.h>

using namespace engine;

TEST(MathTest, euler_angles_compose_z_then_x_then_y_and_read_back_in_range)
{
    struct Case {
        Vec3 euler;
    } cases[] = {{{30, 0, 0}}, {{0, 45, 0}}, {{0, 0, 60}}, {{10, 20, 30}}, {{-10, 370, 0}}, {{80, 200, 300}}};
    for (const auto& c : cases) {
        Quat q = Quat::Euler(c.euler);
        Quat expected = Quat::AngleAxis(c.euler.y, {0, 1, 0}) * Quat::AngleAxis(c.euler.x, {1, 0, 0}) *
                        Quat::AngleAxis(c.euler.z, {0, 0, 1});
        EXPECT_NEAR(q.x, expected.x, 1e-6);
        EXPECT_NEAR(q.w, expected.w, 1e-6);
        Vec3 back = q.EulerAngles();
        // Angles read back lie in [0, 360), even for the inputs -10 and 370.
        for (float angle : {back.x, back.y, back.z}) {
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
        }
        // The turns are compared by what they do to a point, since different angles can name the
        // same turn: (-10, 370, 0) equals (350, 10, 0).
        Quat again = Quat::Euler(back);
        Vec3 p{0.3f, -0.7f, 1.1f};
        Vec3 d = (q * p) - (again * p);
        EXPECT_LT(d.SqrMagnitude(), 1e-8f) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
    // Rotate in world space applies the turn after, about own axes before.
    Engine engine;
    auto* o = engine.CreateGameObject("O");
    o->transform().SetLocalRotation(Quat::Euler({0, 90, 0}));
    o->transform().Rotate(Vec3{90, 0, 0}, Space::Self);
    Vec3 selfForward = o->transform().forward();
    // The rotation is set back so that both turns start from the same quarter turn about y.
    o->transform().SetLocalRotation(Quat::Euler({0, 90, 0}));
    o->transform().Rotate(Vec3{90, 0, 0}, Space::World);
    Vec3 worldForward = o->transform().forward();
    // About its own x axis, forward pitches down to (0, -1, 0). About the world's x axis, forward
    // already points along x and stays at (1, 0, 0).
    EXPECT_LT((selfForward - Vec3{0, -1, 0}).SqrMagnitude(), 1e-8f);
    EXPECT_LT((worldForward - Vec3{1, 0, 0}).SqrMagnitude(), 1e-8f);
}
