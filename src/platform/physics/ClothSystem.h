#pragma once
// Internal to the physics layer: the world's cloths on Bullet soft bodies.
#include "platform/core/Math.h"

namespace cs {

class ClothSystem {
public:
    void Step(float /*dt*/, const Vector3& /*gravity*/) {}
};

}  // namespace cs
