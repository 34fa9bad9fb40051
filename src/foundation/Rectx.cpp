#include "foundation/Rectx.h"

namespace cs {

namespace {
/// Width of the iPhone screen over the iPad layout width the adjusters were made for.
constexpr float kRectIPhoneRatio = 320.0f / 768.0f;
}  // namespace

Vector3 Rectx::GetCenter(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2, 0}; }
Vector3 Rectx::GetCenterRight(const Rect& r) { return {r.x + r.width, r.y + r.height / 2, 0}; }
Vector3 Rectx::GetUpperCenter(const Rect& r) { return {r.x + r.width / 2, r.y - r.height, 0}; }
Vector3 Rectx::GetUpperLeft(const Rect& r) { return {r.x, r.y + r.height, 0}; }
Vector3 Rectx::GetLowerCenter(const Rect& r) { return {r.x + r.width / 2, r.y + r.height, 0}; }

Rect Rectx::AdjustToIPhone(const Rect& r) {
    return {r.x * kRectIPhoneRatio, r.y * kRectIPhoneRatio, r.width * kRectIPhoneRatio, r.height * kRectIPhoneRatio};
}

}  // namespace cs
