#pragma once
// The real court with the player managers kept beside it: the catalogue, the animation timings and
// the player manager from their game templates, then "Court Base" and the dressing "Court-1000".
#include "platform/content/ContentLibrary.h"
#include "support/CourtWorld.h"

namespace cs::test {

class PlayerWorld : public CourtWorld {
public:
    explicit PlayerWorld(uint32_t seed = 1) : CourtWorld(seed) {
        for (const char* name : {"CharacterManager", "AnimationManager", "PlayerManager"}) {
            GameObject* tmpl = ContentLibrary::Get().LoadTemplate(name);
            GameObject* go = Instantiate(tmpl);
            DontDestroyOnLoad(go);
        }
        Step();
    }
};

}  // namespace cs::test
