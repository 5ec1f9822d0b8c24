/*
 * Derives world-space values on demand by walking up the parent chain; nothing is cached, so a
 * change to a parent shows in its children at the next read. World setters convert back into the
 * parent's space and store only local values.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.h"

namespace platform {

Transform* Transform::parent() const {
    Object* p = owner_.parent();
    return p ? &p->transform : nullptr;
}

Matrix4 Transform::localMatrix() const {
    Matrix4 m = glm::translate(Matrix4(1.0f), localPosition);
    // The product is translation * rotation * scale, so a point is scaled first, then rotated,
    // then moved.
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

Matrix4 Transform::localToWorldMatrix() const {
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? Vector3(p->localToWorldMatrix() * Vector4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition = p ? Vector3(p->worldToLocalMatrix() * Vector4(world, 1.0f)) : world;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    // Only rotations are combined; the parents' scale has no part in it.
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& world) {
    const Transform* p = parent();
    // Takes the parent's rotation off the world one, then normalizes so rounding errors do not
    // build up over repeated turns.
    localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::Rotate(Vector3 e) { localRotation = glm::normalize(localRotation * EulerToQuaternion(e)); }

void Transform::RotateWorld(Vector3 e) { SetRotation(EulerToQuaternion(e) * rotation()); }

void Transform::Translate(Vector3 d) { SetPosition(position() + rotation() * d); }

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 dir = target - position();
    // A target at almost the same position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

}  // namespace platform
