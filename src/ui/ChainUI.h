#pragma once
#include <memory>
#include <string>

#include "foundation/SingletonScript.h"

namespace cs {

class AudioClip;
class ParticleSystem;
class Player;
class TextMesh;

/// A burning banner for a run of made shots ("10 SHOTS IN A ROW!"); a run shown while one is up is
/// dropped.
class ChainUI : public SingletonScript<ChainUI> {
    CS_COMPONENT(ChainUI, SingletonScript<ChainUI>)
public:
    static void Describe(Fields<ChainUI>& f);

    Ref<TextMesh> textMesh;
    Ref<ParticleSystem> particles;
    std::shared_ptr<AudioClip> burnClip;
    bool visible = false;

    void Awake() override;
    /// The player is not used.
    void Show(Player* p, int shots);
    void Hide(bool immediately);

private:
    Routine AutoHideHelper();
    Routine HideHelper();
    void SetShown(bool on);
    std::string chainText_;  ///< the shown text, written in place
};

}  // namespace cs
