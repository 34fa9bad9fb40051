#pragma once
// The real court: "Court Base" with the dressing "Court-1000" loaded beside it, and a sound pool,
// so tests run shots, clocks and props on the game's own content with Bullet.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "presentation/AudioManager.h"
#include "presentation/AudioPlayer.h"
#include "support/TestWorld.h"

namespace cs::test {

class CourtWorld : public TestWorld {
public:
    explicit CourtWorld(uint32_t seed = 1) : TestWorld(ContentDir(), seed) {
        GameObject* audio = GameObject::Create("AudioManager");
        DontDestroyOnLoad(audio);
        sound_ = audio->AddComponent<AudioManager>();
        ok_ = Load("Court Base") && Load("Court-1000", LoadSceneMode::Additive);
        Step();
    }
    bool ok() const { return ok_; }

    /// Sources of busy pooled sound players whose clip is named name (e.g. "sounds/tick.wav").
    std::vector<AudioSource*> Playing(std::string_view clipName) const {
        std::vector<AudioSource*> out;
        for (const Ref<AudioPlayer>& p : sound_->audioObjects) {
            AudioPlayer* player = p.get();
            if (!player || !player->enabled()) continue;
            AudioSource* s = player->AudioSource();
            if (s && s->clip && s->clip->name().find(clipName) != std::string::npos) out.push_back(s);
        }
        return out;
    }

private:
    AudioManager* sound_ = nullptr;
    bool ok_ = false;
};

}  // namespace cs::test
