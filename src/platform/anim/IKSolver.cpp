/*
 * Poses bones in place and keeps no state between calls. The limb solver first bends the middle
 * joint until the reach is right, then swings the whole limb from its upper joint onto the target
 * line. Aiming a single bone is one turn, scaled by weight and then capped.
 */
#include "platform/anim/IKSolver.h"

namespace cs {

namespace {
float AngleBetween(const Vector3& a, const Vector3& b) {
    const float m = a.magnitude() * b.magnitude();
    if (m < 1e-8f) return 0.0f;
    return std::acos(Mathf::Clamp(Vector3::Dot(a, b) / m, -1.0f, 1.0f));
}
}  // namespace

void SolveTwoBoneIK(Transform* upper, Transform* lower, Transform* end, const Vector3& target, float weight,
                    const Vector3& bendAxis) {
    if (!upper || !lower || !end || weight <= 0.0f) return;
    const Vector3 a = upper->position(), b = lower->position(), c = end->position();
    const Vector3 t = Vector3::Lerp(c, target, weight);
    const float lab = (b - a).magnitude(), lcb = (c - b).magnitude();
    if (lab < 1e-5f || lcb < 1e-5f) return;
    // Keeps the reach just inside what a triangle allows: lengths 3 and 2 give 1.0001 to 4.9999,
    // so a far target leaves the limb almost straight.
    const float lat = Mathf::Clamp((t - a).magnitude(), std::fabs(lab - lcb) + 1e-4f, lab + lcb - 1e-4f);

    // The elbow angle that puts the end at distance lat from the upper joint (law of cosines).
    const float elbowNow = AngleBetween(a - b, c - b);
    // With both lengths and the reach at 3 this is 9 / 18 = 0.5, an elbow of 60 degrees.
    const float cosElbow = (lab * lab + lcb * lcb - lat * lat) / (2.0f * lab * lcb);
    const float elbowWanted = std::acos(Mathf::Clamp(cosElbow, -1.0f, 1.0f));
    Vector3 axis = Vector3::Cross(a - b, c - b);
    if (axis.magnitude() < 1e-4f * lab * lcb) axis = bendAxis;
    lower->SetRotation(Quaternion::AngleAxis((elbowWanted - elbowNow) * Mathf::Rad2Deg, axis) * lower->rotation());

    // Then swing the whole limb so the end lies on the line to the target.
    const Vector3 reach = end->position() - a;
    // The reach is measured after the elbow turn, because that turn moved the end.
    upper->SetRotation(Quaternion::FromToRotation(reach, t - a) * upper->rotation());
}

void TurnToward(Transform* bone, const Vector3& target, float weight, float maxAngle) {
    if (!bone || weight <= 0.0f) return;
    const Vector3 dir = target - bone->position();
    if (dir.sqrMagnitude() < 1e-8f) return;
    const Quaternion full = Quaternion::FromToRotation(bone->forward(), dir);
    Quaternion turn = Quaternion::Slerp(Quaternion::identity(), full, Mathf::Clamp01(weight));
    const float angle = Quaternion::Angle(Quaternion::identity(), turn);
    // An 80 degree turn at weight 0.5 is 40; a limit of 30 keeps 30 / 40 of it.
    if (angle > maxAngle && angle > 0.0f) turn = Quaternion::Slerp(Quaternion::identity(), turn, maxAngle / angle);
    bone->SetRotation(turn * bone->rotation());
}

}  // namespace cs
