/*
 * Checks the rotation conventions against axes worked out by hand, then Transform on top of them,
 * then the frame clock. The Rotation tests use only the free conversion functions, and the
 * Transform tests rely on those same functions for their expected values, so when both fail, look
 * at Rotation first. Time is global state, so the clock tests reset it before they start and again
 * when they are done.
 */
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include "CoreTestKit.h"
#include "platform/core/Math.h"

using namespace platform;
using platform::core_test::CoreTest;

namespace {

// An absolute bound per component, meant for values of modest size. Near 350 neighbouring floats
// are about 3e-5 apart, so there it accepts only the very same float.
constexpr float kTol = 1e-5f;

// Compares axis by axis, with a label that says which vector of a case was off.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

// Same rotation (q and -q are the same).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    // For unit quaternions the size of the dot product is the cosine of half the angle between
    // them. It is flat near 1: a bound of 1e-5 still lets about half a degree through, so finer
    // checks compare turned axes instead.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

// Angles in degrees about X, Y and Z, with the directions the object's own axes must point in
// afterwards.
struct EulerCase {
    Vector3 euler;
    Vector3 forward;
    Vector3 up;
    Vector3 right;
};

// Left-handed: +X right, +Y up, +Z forward. Applied about Z, then X, then Y, all about world axes.
TEST(Rotation, EulerAnglesToAxes) {
    // Sine and cosine of 45 degrees, about 0.7071.
    const float h = std::sqrt(0.5f);
    // A positive X angle pitches forward down: +Z goes to -Y. For {90, 90, 0} the X turn first
    // takes up from +Y to +Z, then the Y turn takes +Z to +X, which gives the up of {1, 0, 0}; the
    // other order would leave it at +Z.
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 180, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 45, 0}, {h, 0, h}, {0, 1, 0}, {h, 0, -h}},
        // Z first, then X, then Y: the roll stays about the final forward.
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{90, 0, 90}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {{30, 0, 0}, {0, -0.5f, std::sqrt(3.0f) / 2}, {0, std::sqrt(3.0f) / 2, 0.5f}, {1, 0, 0}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        const Quaternion q = EulerToQuaternion(c.euler);
        ExpectNear(Forward(q), c.forward, "forward");
        ExpectNear(Up(q), c.up, "up");
        ExpectNear(Right(q), c.right, "right");
    }
}

// At a pitch of 90 or -90 degrees the Y and Z turns share an axis, so many triples mean the same
// rotation. The loop therefore compares rotations, and only the two checks at the end compare the
// angles.
TEST(Rotation, EulerRoundTrips) {
    const Vector3 cases[] = {{0, 0, 0},     {10, 20, 30},   {-10, 200, 350}, {89, 45, 10},  {-89, 300, 100},
                             {90, 30, 0},   {-90, 0, 45},   {45, 0, 270},    {180, 0, 0},   {0, 0, 180},
                             {359, 1, 359}, {12.5f, -170, 3}, {89.8f, 40, 30}, {-89.9f, 10, 20},
                             {89.99f, 200, 15}};
    for (Vector3 e : cases) {
        SCOPED_TRACE(::testing::Message() << e.x << " " << e.y << " " << e.z);
        const Quaternion q = EulerToQuaternion(e);
        const Vector3 back = QuaternionToEuler(q);
        for (int i = 0; i < 3; ++i) {
            // Each angle must lie in [0, 360): 360 itself has to come back as 0.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectSameRotation(EulerToQuaternion(back), q);
        // Close to the poles too: the axes come back, not just roughly the same rotation.
        for (Vector3 axis : {Vector3(0, 0, 1), Vector3(0, 1, 0)}) {
            // A gap of 1e-4 on a unit axis is about 0.006 degrees, far finer than
            // ExpectSameRotation can see. Forward and up together fix the whole rotation.
            const Vector3 a = q * axis, b = EulerToQuaternion(back) * axis;
            EXPECT_LT(glm::length(a - b), 1e-4f);
        }
    }
    // Away from the poles the angles themselves come back (wrapped into [0, 360)).
    ExpectNear(QuaternionToEuler(EulerToQuaternion({10, 20, 30})), {10, 20, 30}, "angles");
    // Each negative angle gains a full turn: -10 becomes 350.
    ExpectNear(QuaternionToEuler(EulerToQuaternion({-10, -20, -30})), {350, 340, 330}, "wrapped");
}

class TransformTest : public CoreTest {};

TEST_F(TransformTest, RotateTurnsAboutTheObjectsOwnAxes) {
    Scene& s = LoadEmpty();
    Transform& t = s.CreateObject("Camera")->transform;
    t.SetLocalEulerAngles({0, 90, 0});  // facing +X
    t.Rotate({90, 0, 0});               // pitch about its own right (world -Z): forward goes down
    ExpectNear(t.forward(), {0, -1, 0}, "own pitch");
    ExpectNear(t.up(), {1, 0, 0}, "own pitch up");

    // Starts exactly like the camera above, so the different result comes only from turning about
    // world axes.
    Transform& w = s.CreateObject("World")->transform;
    w.SetLocalEulerAngles({0, 90, 0});
    w.RotateWorld({90, 0, 0});  // pitch about world X: forward +X is on the axis and stays
    ExpectNear(w.forward(), {1, 0, 0}, "world pitch");
    // The yaw leaves up at +Y, and a quarter turn about world X then takes +Y to +Z.
    ExpectNear(w.up(), {0, 0, 1}, "world pitch up");

    // Own-axes rotation composes after the current one: q = q * euler(e).
    Transform& c = s.CreateObject("Compose")->transform;
    c.SetLocalEulerAngles({10, 20, 30});
    c.Rotate({5, -15, 40});
    ExpectSameRotation(c.rotation(), EulerToQuaternion({10, 20, 30}) * EulerToQuaternion({5, -15, 40}));
}

// SetEulerAngles sets the world rotation, so the rolled parent must first be divided out to get
// the local one.
TEST_F(TransformTest, RotateUnderARotatedParentIsStillAboutOwnAxes) {
    Scene& s = LoadEmpty();
    Object* parent = s.CreateObject("Rig");
    parent->transform.SetLocalEulerAngles({0, 0, 90});
    Transform& t = s.CreateObject("Cam", parent)->transform;
    t.SetEulerAngles({0, 90, 0});
    // World rotation is parent * local. Rotate multiplies the local part on the right, so the
    // world rotation gains the same factor on the right and the parent drops out of the
    // comparison.
    const Quaternion before = t.rotation();
    t.Rotate({0, 30, 0});
    ExpectSameRotation(t.rotation(), before * EulerToQuaternion({0, 30, 0}));
}

// An `up` of all zeros means that the case does not prescribe one.
struct LookCase {
    Vector3 from;
    Vector3 target;
    Vector3 forward;
    Vector3 up;
};

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetWithWorldUp) {
    Scene& s = LoadEmpty();
    const float h = std::sqrt(0.5f);
    // From {1, 1, 1} to {1, 2, 2} the direction is (0, 1, 1), so forward is (0, h, h). World up
    // less its part along forward is (0, 0.5, -0.5), which scales to (0, h, -h).
    const LookCase cases[] = {
        {{0, 0, 0}, {0, 0, 5}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 0}, {3, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {0, 0, -2}, {0, 0, -1}, {0, 1, 0}},
        {{1, 1, 1}, {1, 2, 2}, {0, h, h}, {0, h, -h}},
        {{0, 0, -10}, {0, -10, 0}, {0, -h, h}, {0, h, h}},
        // Straight up: any up at right angles to forward is fine; checked below.
        {{0, 0, 0}, {0, 4, 0}, {0, 1, 0}, {0, 0, 0}},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "target " << c.target.x << " " << c.target.y << " " << c.target.z);
        Transform& t = s.CreateObject("Eye")->transform;
        t.localPosition = c.from;
        t.LookAt(c.target);
        ExpectNear(t.forward(), c.forward, "forward");
        if (c.up != Vector3(0, 0, 0)) ExpectNear(t.up(), c.up, "up");
        // These checks hold for every target, and for the one straight overhead they are all that
        // is asked of up: world up is parallel to forward there and cannot settle the roll.
        EXPECT_NEAR(glm::dot(t.up(), t.forward()), 0.0f, kTol);
        EXPECT_NEAR(glm::length(t.up()), 1.0f, kTol);
        // Left-handed frame: right = up x forward.
        ExpectNear(t.right(), glm::cross(t.up(), t.forward()), "handedness");
    }
    // Looking at its own position changes nothing.
    Transform& still = s.CreateObject("Still")->transform;
    // Begins away from the identity, so a LookAt that reset the rotation would be noticed.
    still.SetLocalEulerAngles({0, 45, 0});
    const Quaternion before = still.rotation();
    // The direction has length zero here and cannot be normalised, so the call has to leave the
    // rotation alone.
    still.LookAt(still.position());
    ExpectSameRotation(still.rotation(), before);
}

// The parent moves, turns and scales, so any of the three left out of a conversion shifts a
// result.
TEST_F(TransformTest, LookAtUnderAParentWorksInWorldSpace) {
    Scene& s = LoadEmpty();
    Object* parent = s.CreateObject("Rig");
    parent->transform.localPosition = {5, 0, 0};
    parent->transform.SetLocalEulerAngles({0, 90, 0});
    parent->transform.localScale = {2, 2, 2};
    Transform& t = s.CreateObject("Cam", parent)->transform;
    // The parent's scale makes it (0, 0, 2), its yaw turns that to (2, 0, 0), and its position
    // adds 5 along X.
    t.localPosition = {0, 0, 1};  // world (7, 0, 0)
    ExpectNear(t.position(), {7, 0, 0}, "world position");
    t.LookAt({7, 0, 10});
    ExpectNear(t.forward(), {0, 0, 1}, "forward");
    ExpectNear(t.up(), {0, 1, 0}, "up");
    // After LookAt the world rotation is the identity, but the scale of 2 still applies: (0, 0, 1)
    // becomes (0, 0, 2), plus (7, 0, 0).
    ExpectNear(t.TransformPoint({0, 0, 1}), {7, 0, 2}, "point");
    ExpectNear(t.InverseTransformPoint({7, 0, 2}), {0, 0, 1}, "inverse point");
}

TEST(TimeTest, FrameTimeIsClampedAndScaled) {
    struct Case {
        double real;
        float scale;
        float unscaled;
        float scaled;
    };
    // A real frame of 1 second is cut to a third and a negative one counts as 0. The scale acts
    // after that, 0.2 x 0.5 = 0.1, and a negative scale counts as 0 while the unscaled time runs
    // on.
    const Case cases[] = {
        {0.1, 1, 0.1f, 0.1f}, {1.0, 1, 1.0f / 3.0f, 1.0f / 3.0f}, {0.1, 0, 0.1f, 0},
        {0.2, 0.5f, 0.2f, 0.1f}, {-1, 1, 0, 0}, {0.1, -2, 0.1f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.real << " x" << c.scale);
        // The scale is set after the reset and before Advance, which reads it.
        Time::Reset();
        Time::timeScale = c.scale;
        Time::Advance(c.real);
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, c.unscaled);
        EXPECT_FLOAT_EQ(Time::deltaTime, c.scaled);
        // The expected value is a float widened to double. 0.1f widened differs from the double
        // 0.1, so the total has to be summed from the float frame time.
        EXPECT_DOUBLE_EQ(Time::time, c.scaled);
        EXPECT_DOUBLE_EQ(Time::unscaledTime, c.unscaled);
        EXPECT_EQ(Time::frameCount, 1);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    }
    Time::Reset();
}

TEST(TimeTest, FixedFrameTimeIsUsedAsIs) {
    Time::Reset();
    // An engine given a step advances time by it and ignores the real clock: 4 x 0.25 is exactly
    // 1.0 in binary, so the sum carries no rounding.
    Engine engine(0.25);
    for (int i = 0; i < 4; ++i) engine.RunFrame();
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.25f);
    EXPECT_DOUBLE_EQ(Time::unscaledTime, 1.0);
    EXPECT_EQ(Time::frameCount, 4);
    Time::Reset();
}

}  // namespace
