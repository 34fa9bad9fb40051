#pragma once
#include <memory>

#include "ui/UIScreen.h"

namespace cs {

class Material;
class TextMesh;

/// The coin counter with the player's level; its coin glints now and then.
class CoinUI : public UIScreen {
    CS_COMPONENT(CoinUI, UIScreen)
public:
    static void Describe(Fields<CoinUI>& f);
    static CoinUI* i();

    Ref<TextMesh> textMesh;
    Ref<TextMesh> levelNum;
    Ref<Transform> coinTransform;
    Ref<Transform> glowTransform;
    float startYPos = 0.0f;
    std::shared_ptr<Material> glowMat;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;
    /// Shows it on the left during games (a game manager in the scene), on the right in the title.
    void Show() override;

private:
    Routine GlowHelper();
};

}  // namespace cs
