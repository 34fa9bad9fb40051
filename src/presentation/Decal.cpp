/*
 * Turns a point, a normal and a half-size into four corners, running round the square from local
 * (+,+) through (-,+) and (-,-) to (+,-).
 */
#include "presentation/Decal.h"

namespace cs {

Decal::Decal(const Vector3& position, const Vector3& normal, float radius) {
    const Quaternion q = Quaternion::LookRotation(normal);
    corners = {position + q * Vector3(radius, radius, 0), position + q * Vector3(-radius, radius, 0),
               position + q * Vector3(-radius, -radius, 0), position + q * Vector3(radius, -radius, 0)};
}

}  // namespace cs
