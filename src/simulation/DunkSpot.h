#pragma once
// A floor ring that fills the main player's dunk bar while he stands on it; it lives 4 seconds or
// until he dunks.
#include <memory>

#include "foundation/Script.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Renderer.h"

namespace cs {

class Player;
class Spinner;

class DunkSpot : public Script {
    CS_COMPONENT(DunkSpot, Script)
public:
    static void Describe(Fields<DunkSpot>& f);

    Ref<Renderer> mesh;
    Ref<Spinner> spinner;
    Color outsideColor{1, 1, 1, 1};
    std::shared_ptr<AudioClip> appearClip, activeClip;

    bool Alive() const { return alive; }
    Player* PlayerInside() const;

    void Show();
    void Die(bool immediately);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    Routine LifeHelper();
    Routine ScoreHelper();

    bool alive = false;
    Ref<Player> playerInside;
};

}  // namespace cs
