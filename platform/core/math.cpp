/*
 * Converts quaternions to Euler angles and builds, combines, inverts and applies 4x4 matrices.
 * Vectors are columns and translation sits in column 3, so in A * B the right-hand matrix acts
 * first. Storage is row by row. The builders write only the entries that differ from the identity,
 * so they count on a default Mat4 being one.
 */
#include "platform/core/math.hpp"

namespace engine {

static float Wrap360(float degrees)
{
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0)
        r += 360.0f;
    // A tiny negative such as -0.000001 rounds to exactly 360 when 360 is added; this brings it
    // back to 0 and keeps the range half-open.
    if (r >= 360.0f)
        r -= 360.0f;
    return r;
}

Vec3 Quat::EulerAngles() const
{
    // Inverse of q = qy * qx * qz: the matrix element m21 = -sin(x).
    float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // Within about 0.26 degrees of straight up or down, y and z turn about nearly the same axis
    // and cannot be told apart. The whole turn goes to y: angles (90, 30, 10) come back as (90,
    // 20, 0). The branch also keeps asin within its domain.
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        // Both atan2 calls take a pair of rotation matrix entries that share the factor cos(x),
        // which cancels because it is positive here.
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

// ---- Mat4 --------------------------------------------------------------------------------------

Mat4 Mat4::Translate(Vec3 t)
{
    Mat4 r;
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s)
{
    Mat4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}

Mat4 Mat4::Rotate(Quat q)
{
    // Expects a unit quaternion, as nothing is normalised here; another length would distort the
    // result. For 90 degrees about y, w and y are 0.7071, so r(0, 2) is 1 and the z axis maps to
    // x.
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r(0, 0) = 1 - 2 * (yy + zz);
    r(0, 1) = 2 * (xy - wz);
    r(0, 2) = 2 * (xz + wy);
    r(1, 0) = 2 * (xy + wz);
    r(1, 1) = 1 - 2 * (xx + zz);
    r(1, 2) = 2 * (yz - wx);
    r(2, 0) = 2 * (xz - wy);
    r(2, 1) = 2 * (yz + wx);
    r(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s)
{
    // Equals Translate * Rotate * Scale without the two full products. Scaling the columns applies
    // the scale first, along the object's own axes.
    Mat4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= s.x;
        r(row, 1) *= s.y;
        r(row, 2) *= s.z;
    }
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    // The field of view is the full vertical angle in degrees; 90 gives f = 1. The two planes must
    // differ, since their distance is a divisor.
    float f = 1.0f / std::tan(fieldOfView * kDeg2Rad * 0.5f);
    float depth = farPlane - nearPlane;
    Mat4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Depth maps to -1 at the near plane and 1 at the far one. With planes 1 and 3 the entries are
    // 2 and -3: z = 3 gives (6 - 3) / 3 = 1.
    r(2, 2) = (farPlane + nearPlane) / depth;
    r(2, 3) = -2.0f * farPlane * nearPlane / depth;
    // Copies view depth z into w for the later divide, so the identity's 1 in the corner must be
    // cleared.
    r(3, 2) = 1;
    r(3, 3) = 0;
    return r;
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    Mat4 r;
    // Each axis maps its range to -1..1. With left 0 and right 10 the scale is 0.2 and the offset
    // -1, so x = 10 gives 1. Opposite bounds must differ.
    r(0, 0) = 2.0f / (right - left);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 2) = 2.0f / (farPlane - nearPlane);
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const
{
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += (*this)(row, k) * o(k, column);
            r(row, column) = sum;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const
{
    auto row = [&](int i) { return m[i * 4] * v.x + m[i * 4 + 1] * v.y + m[i * 4 + 2] * v.z + m[i * 4 + 3] * v.w; };
    return {row(0), row(1), row(2), row(3)};
}

Mat4 Mat4::Transposed() const
{
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            r(row, column) = (*this)(column, row);
    return r;
}

std::optional<Mat4> Mat4::Inverse() const
{
    // Cofactor expansion by 2x2 sub-determinants of the upper and lower row pairs, in double so
    // that a camera's view matrix inverts back to its pose without drift.
    double a[16];
    for (int i = 0; i < 16; ++i)
        a[i] = m[i];
    // The s values come from rows 0 and 1, the c values from rows 2 and 3, numbered alike by
    // column pair. The determinant joins complementary pairs, such as s0 (columns 0, 1) with c5
    // (columns 2, 3).
    double s0 = a[0] * a[5] - a[4] * a[1], s1 = a[0] * a[6] - a[4] * a[2], s2 = a[0] * a[7] - a[4] * a[3];
    double s3 = a[1] * a[6] - a[5] * a[2], s4 = a[1] * a[7] - a[5] * a[3], s5 = a[2] * a[7] - a[6] * a[3];
    double c5 = a[10] * a[15] - a[14] * a[11], c4 = a[9] * a[15] - a[13] * a[11], c3 = a[9] * a[14] - a[13] * a[10];
    double c2 = a[8] * a[15] - a[12] * a[11], c1 = a[8] * a[14] - a[12] * a[10], c0 = a[8] * a[13] - a[12] * a[9];
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Only an exact zero or a non-finite determinant is refused, as for Scale({1, 1, 0}). A nearly
    // singular matrix still yields an inverse, with very large entries.
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    double k = 1.0 / det;
    double r[16] = {
        (a[5] * c5 - a[6] * c4 + a[7] * c3) * k,   (-a[1] * c5 + a[2] * c4 - a[3] * c3) * k,
        (a[13] * s5 - a[14] * s4 + a[15] * s3) * k, (-a[9] * s5 + a[10] * s4 - a[11] * s3) * k,
        (-a[4] * c5 + a[6] * c2 - a[7] * c1) * k,  (a[0] * c5 - a[2] * c2 + a[3] * c1) * k,
        (-a[12] * s5 + a[14] * s2 - a[15] * s1) * k, (a[8] * s5 - a[10] * s2 + a[11] * s1) * k,
        (a[4] * c4 - a[5] * c2 + a[7] * c0) * k,   (-a[0] * c4 + a[1] * c2 - a[3] * c0) * k,
        (a[12] * s4 - a[13] * s2 + a[15] * s0) * k, (-a[8] * s4 + a[9] * s2 - a[11] * s0) * k,
        (-a[4] * c3 + a[5] * c1 - a[6] * c0) * k,  (a[0] * c3 - a[1] * c1 + a[2] * c0) * k,
        (-a[12] * s3 + a[13] * s1 - a[14] * s0) * k, (a[8] * s3 - a[9] * s1 + a[10] * s0) * k,
    };
    Mat4 out;
    for (int i = 0; i < 16; ++i)
        out.m[i] = static_cast<float>(r[i]);
    return out;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const
{
    // The divide completes a perspective projection and needs a nonzero w. Under Perspective w is
    // the view depth, so points at z = 0 must not be passed.
    Vec4 h = *this * Vec4{p.x, p.y, p.z, 1};
    return Vec3{h.x, h.y, h.z} / h.w;
}

Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const
{
    // Without the divide this is right only for matrices whose last row is 0, 0, 0, 1, such as
    // those from TRS.
    Vec4 h = *this * Vec4{p.x, p.y, p.z, 1};
    return {h.x, h.y, h.z};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const
{
    // With w = 0 the translation column drops out, so directions are rotated and scaled but not
    // moved.
    Vec4 h = *this * Vec4{v.x, v.y, v.z, 0};
    return {h.x, h.y, h.z};
}

} // namespace engine
