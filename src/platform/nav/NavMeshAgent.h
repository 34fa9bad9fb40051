#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

enum class NavMeshPathStatus : int { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };
enum class ObstacleAvoidanceType : int {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};

class NavMeshWorld;

/// Walks its object over the nav mesh to a destination, avoiding other agents. When game code
/// moves the transform, the agent continues from the new place.
class NavMeshAgent : public Behaviour {
    CS_COMPONENT(NavMeshAgent, Behaviour)
public:
    static void Describe(Fields<NavMeshAgent>& f);

    /// Plans a path to the nearest nav mesh point of target; false when that is off the mesh.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }
    /// Puts the agent at once at the nav mesh point nearest to position and drops its path.
    bool Warp(const Vector3& position);
    void ResetPath();
    bool isStopped() const { return stopped_; }
    void SetStopped(bool on);
    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    Vector3 velocity() const;
    /// Distance left along the path (infinite while it is being computed, 0 without one).
    float remainingDistance() const;
    Vector3 nextPosition() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    float speed() const { return speed_; }
    void SetSpeed(float s);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float a);
    float angularSpeed = 120.0f;  ///< degrees per second the facing turns towards the motion
    float stoppingDistance = 0.0f;
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
    void SetObstacleAvoidanceType(ObstacleAvoidanceType t);
    bool updatePosition = true;
    bool updateRotation = true;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;
    void PushParameters();

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    bool stopped_ = false;

    int crowdIndex_ = -1;
    bool moving_ = false;  ///< a destination is set and not yet reached
    bool failed_ = false;
    Vector3 destination_;
    Vector3 lastWritten_;
    bool asideThisStep_ = false;  ///< left out of the crowd's current step (see NavMeshWorld::StandAside)
};

}  // namespace cs
