#pragma once
#include <string>
// The nav mesh of the loaded courts and the crowd that moves the agents, stepped each frame
// after Update.
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace cs {

class NavMeshSurface;
class NavMeshAgent;

class NavMeshWorld : public EngineModule {
public:
    NavMeshWorld();
    ~NavMeshWorld() override;
    static NavMeshWorld& Get() { return Engine::Current().GetModule<NavMeshWorld>(); }
    static NavMeshWorld* Find() { return Engine::HasCurrent() ? Engine::Current().FindModule<NavMeshWorld>() : nullptr; }

    void Animate(float dt) override;

    /// The folder where built nav mesh data is kept between runs, one file per input geometry ("":
    /// none, the default). A file that does not match its geometry, or is damaged, is built again.
    static void SetDiskCacheFolder(std::string folder);
    static std::string DiskCacheFolder();

    /// Builds the mesh now if surfaces changed; false when there is nothing walkable.
    bool EnsureBuilt();
    bool hasNavMesh() const { return navMesh_ != nullptr; }
    /// Nearest point of the mesh within maxDistance of position.
    bool SamplePosition(const Vector3& position, Vector3& hit, float maxDistance);

    void SurfaceEnabled(NavMeshSurface* s);
    void SurfaceDisabled(NavMeshSurface* s);
    void AgentEnabled(NavMeshAgent* a);
    void AgentDisabled(NavMeshAgent* a);

    // Agent operations (see NavMeshAgent).
    bool RequestMove(NavMeshAgent* a, const Vector3& target);
    bool Place(NavMeshAgent* a, const Vector3& position);
    void Stop(NavMeshAgent* a);
    void PushParameters(NavMeshAgent* a);
    Vector3 AgentPosition(const NavMeshAgent* a) const;
    Vector3 AgentVelocity(const NavMeshAgent* a) const;
    int AgentTargetState(const NavMeshAgent* a) const;
    bool AgentPartial(const NavMeshAgent* a) const;
    float AgentRemaining(const NavMeshAgent* a) const;

private:
    bool Build();
    /// Takes Detour's data (freed with the mesh) and makes the mesh, its query and crowd.
    bool UseData(unsigned char* data, int size, float maxRadius);
    void Clear();
    void AddToCrowd(NavMeshAgent* a);
    void StepAgent(NavMeshAgent* a, float dt);
    /// Leaves the agent out of the crowd's next step, standing still.
    void StandAside(NavMeshAgent* a);

    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavMeshAgent*> agents_;
    dtNavMesh* navMesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    bool dirty_ = false;
};

}  // namespace cs
