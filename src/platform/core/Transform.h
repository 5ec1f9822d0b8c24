#pragma once
// Position, rotation and scale of an object, local to its parent, with world-space accessors.
#include "platform/core/Math.h"

namespace platform {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};

    Object& object() const { return owner_; }
    Transform* parent() const;

    Matrix4 localMatrix() const;
    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);

    Vector3 localEulerAngles() const { return QuaternionToEuler(localRotation); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation = EulerToQuaternion(degrees); }
    Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(EulerToQuaternion(degrees)); }

    Vector3 forward() const { return Forward(rotation()); }
    Vector3 up() const { return Up(rotation()); }
    Vector3 right() const { return Right(rotation()); }

    // Rotate about the object's own axes: rotation = rotation * euler(e).
    void Rotate(Vector3 eulerDegrees);
    // Rotate about the world axes: rotation = euler(e) * rotation.
    void RotateWorld(Vector3 eulerDegrees);
    // Move along the object's own axes.
    void Translate(Vector3 localDelta);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = {0, 1, 0});

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    Object& owner_;
};

class FieldTable;

// Layout of a canvas object, in the parent rectangle's space (canvas pixels, origin bottom-left, y up).
// The anchors are fractions of the parent's rectangle; the object's rectangle spans the anchors' rectangle
// grown by sizeDelta, and its pivot sits anchoredPosition away from the anchor point the pivot picks.
// The canvas layer (platform/ui/layout/RectLayout.h) works out `rect` and `screenRect` every frame.
struct RectTransform {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // Output: the rectangle in the object's own space, whose origin is the pivot (x = -pivot.x * width).
    Rect rect;
    // Output: the rectangle in screen pixels, with the canvas's scale and every parent's scale applied.
    Rect screenRect;
    // Internal: where the pivot lies on the screen and the screen pixels per own pixel along x and y
    // (a vertex v of the object's own space is drawn at screenPivot + v * screenScale).
    Vector2 screenPivot{0, 0};
    Vector2 screenScale{1, 1};

    Vector2 size() const { return {rect.width, rect.height}; }
    void SetSizeWithCurrentAnchors(int axis, float size);  // 0: width, 1: height
    // Both anchors at one point (the usual pointed layout).
    void SetAnchors(Vector2 point) { anchorMin = anchorMax = point; }

    // Authored fields and the two outputs; scenes write `rect: {anchorMin: ..., ...}` on an object.
    static const FieldTable& Fields();
};

}  // namespace platform
