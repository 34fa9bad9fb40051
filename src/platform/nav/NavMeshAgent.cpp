/*
 * Keeps an agent's settings and its moving, failed and stopped flags, and leaves path finding and
 * steering to NavMeshWorld. Enabling registers the agent there, which normally gives it the crowd
 * slot that moving depends on; disabling gives the slot back. Setters store the value first and
 * then push the whole set, so a setting made without a slot is kept and sent when the agent joins
 * the crowd. The path queries combine moving_ with the crowd's target state, because the world
 * clears moving_ on arrival or failure.
 */
#include "platform/nav/NavMeshAgent.h"

#include <DetourCrowd.h>

#include "platform/content/Register.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshWorld.h"

namespace cs {

CS_REGISTER_COMPONENT(NavMeshAgent)

template <>
struct EnumNames<ObstacleAvoidanceType> {
    static constexpr EnumName<ObstacleAvoidanceType> values[] = {
        {"NoObstacleAvoidance", ObstacleAvoidanceType::NoObstacleAvoidance},
        {"LowQualityObstacleAvoidance", ObstacleAvoidanceType::LowQualityObstacleAvoidance},
        {"MedQualityObstacleAvoidance", ObstacleAvoidanceType::MedQualityObstacleAvoidance},
        {"GoodQualityObstacleAvoidance", ObstacleAvoidanceType::GoodQualityObstacleAvoidance},
        {"HighQualityObstacleAvoidance", ObstacleAvoidanceType::HighQualityObstacleAvoidance}};
};

// Settings the crowd holds a copy of go through their setters; the plain fields are read afresh by
// the world at each step.
void NavMeshAgent::Describe(Fields<NavMeshAgent>& f) {
    f.Property("speed", &NavMeshAgent::speed, &NavMeshAgent::SetSpeed);
    f.Property("acceleration", &NavMeshAgent::acceleration, &NavMeshAgent::SetAcceleration);
    f.Add("angularSpeed", &NavMeshAgent::angularSpeed);
    f.Add("stoppingDistance", &NavMeshAgent::stoppingDistance);
    f.Property("radius", &NavMeshAgent::radius, &NavMeshAgent::SetRadius);
    f.Property("height", &NavMeshAgent::height, &NavMeshAgent::SetHeight);
    f.Property("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType, &NavMeshAgent::SetObstacleAvoidanceType);
    f.Add("updatePosition", &NavMeshAgent::updatePosition);
    f.Add("updateRotation", &NavMeshAgent::updateRotation);
}

void NavMeshAgent::OnEnable() { NavMeshWorld::Get().AgentEnabled(this); }

void NavMeshAgent::OnDisable() {
    if (NavMeshWorld* w = NavMeshWorld::Find()) w->AgentDisabled(this);
    // Cleared so that a later build of the mesh does not send the agent off to its old
    // destination.
    moving_ = false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    NavMeshWorld* w = NavMeshWorld::Find();
    // A pending build hands out the crowd slots, so it must run before isOnNavMesh looks at the
    // index.
    if (w) w->EnsureBuilt();
    if (!isActiveAndEnabled() || !w || !isOnNavMesh()) {
        Log::Error("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    // A refused target leaves the previous destination and flags untouched.
    if (!w->RequestMove(this, target)) return false;
    destination_ = target;
    moving_ = true;
    failed_ = false;
    return true;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavMeshWorld* w = NavMeshWorld::Find();
    if (w) w->EnsureBuilt();
    if (!w || !isOnNavMesh()) {
        // Without a slot the object still moves, though the result is false.
        transform()->SetPosition(position);
        return false;
    }
    // Must come before Place, which asks again for the old destination while this is set.
    moving_ = false;
    if (!w->Place(this, position)) return false;
    w->Stop(this);
    transform()->SetPosition(w->AgentPosition(this));
    // Keeps the next Animate from taking the warp for a move made by game code.
    lastWritten_ = transform()->position();
    return true;
}

void NavMeshAgent::ResetPath() {
    moving_ = false;
    if (NavMeshWorld* w = NavMeshWorld::Find()) w->Stop(this);
}

void NavMeshAgent::SetStopped(bool on) {
    stopped_ = on;
    // The crowd gets a top speed of 0 while stopped and keeps its target, so the walk can resume.
    PushParameters();
}

bool NavMeshAgent::hasPath() const {
    if (!moving_) return false;
    NavMeshWorld* w = NavMeshWorld::Find();
    return w && w->AgentTargetState(this) == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
    NavMeshWorld* w = NavMeshWorld::Find();
    if (!moving_ || !w) return false;
    const int s = w->AgentTargetState(this);
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    // A failure stays reported until the next accepted SetDestination.
    if (failed_) return NavMeshPathStatus::PathInvalid;
    NavMeshWorld* w = NavMeshWorld::Find();
    return w && moving_ && w->AgentPartial(this) ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

Vector3 NavMeshAgent::velocity() const {
    NavMeshWorld* w = NavMeshWorld::Find();
    return w ? w->AgentVelocity(this) : Vector3::zero();
}

float NavMeshAgent::remainingDistance() const {
    if (pathPending()) return Mathf::Infinity;
    if (!hasPath()) return 0.0f;
    // No null check is needed, since hasPath is true only when there is a world.
    return NavMeshWorld::Find()->AgentRemaining(this);
}

Vector3 NavMeshAgent::nextPosition() const {
    NavMeshWorld* w = NavMeshWorld::Find();
    return w ? w->AgentPosition(this) : transform()->position();
}

void NavMeshAgent::PushParameters() {
    if (NavMeshWorld* w = NavMeshWorld::Find()) w->PushParameters(this);
}

void NavMeshAgent::SetSpeed(float s) {
    speed_ = s < 0.0f ? 0.0f : s;
    PushParameters();
}
void NavMeshAgent::SetAcceleration(float a) {
    acceleration_ = a < 0.0f ? 0.0f : a;
    PushParameters();
}
void NavMeshAgent::SetRadius(float r) {
    radius_ = r < 0.01f ? 0.01f : r;
    PushParameters();
}
void NavMeshAgent::SetHeight(float h) {
    height_ = h < 0.01f ? 0.01f : h;
    PushParameters();
}
void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidanceType t) {
    avoidance_ = t;
    PushParameters();
}

}  // namespace cs
