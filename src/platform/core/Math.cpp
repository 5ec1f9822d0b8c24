#include "platform/core/Math.h"

namespace platform {

bool SameColor(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

Color BlendColor(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quaternion EulerToQuaternion(Vector3 d) {
    const Vector3 r = glm::radians(d);
    const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 QuaternionToEuler(const Quaternion& qIn) {
    // Inverse of Ry * Rx * Rz: the matrix element m[2][1] (row 1, column 2) is -sin(x). Worked in double:
    // close to the poles y and z come from small entries, where float rounding shows.
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(qIn)));
    // glm is column-major: m[col][row].
    const double sx = -m[2][1];
    // cos(x) from the other two entries of the column stays accurate near the poles, where asin(sx) does
    // not; only at the pole itself is z folded into y.
    const double cx = std::hypot(m[2][0], m[2][2]);
    double x, y, z;
    if (cx > 1e-9) {
        x = std::atan2(sx, cx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<double>() : -glm::half_pi<double>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](double rad) {
        double deg = std::fmod(glm::degrees(rad), 360.0);
        if (deg < 0) deg += 360.0;
        float out = static_cast<float>(deg);
        return out >= 360.0f ? 0.0f : out;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const float len = glm::length(forward);
    if (!(len > 1e-6f)) return Quaternion(1, 0, 0, 0);
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);  // left-handed: right = up x forward
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: pick any right perpendicular to forward.
        r = glm::cross(Vector3(0, 0, f.y > 0 ? -1.0f : 1.0f), f);
        if (glm::length(r) < 1e-6f) r = Vector3(1, 0, 0);
    }
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace platform
