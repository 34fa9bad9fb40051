#pragma once
// Beside the store's stand: five rows of stars rating the viewed character's two- and three-point
// shooting, dunking, stealing and speed, with the viewed shoes' and ball's bonus in blue.
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "ui/UIScreen.h"

namespace cs {

class Material;
class TextMesh;
class UIButton;
struct BallItem;

class AttributeScreen : public UIScreen {
    CS_COMPONENT(AttributeScreen, UIScreen)
public:
    static void Describe(Fields<AttributeScreen>& f);
    static void Messages(MessageMap<AttributeScreen>& m);
    static AttributeScreen* i();

    std::shared_ptr<Material> starMaterial, halfStarMaterial, noStarMaterial;
    std::shared_ptr<Material> blueStarMat, blueHalfStarMat, completedBlueStarMat;
    std::shared_ptr<Material> greenStarMat, greenHalfStarMat;
    /// Two-point shooting, three-point shooting, dunking, stealing, speed.
    std::vector<Ref<Transform>> attributeTransforms;
    Ref<TextMesh> nameText;
    bool showingAttributes = true;
    /// Row index to the row's star objects in name order.
    std::map<int, std::vector<Ref<Transform>>> starsDict;

    bool ShowingAttributes() const { return showingAttributes; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Show() override;
    void Hide() override;

    void UpdateStars();
    /// The ball record shown: the stand ball's, else the selected ball's.
    const BallItem* CurrentBall() const;
    void InfoPressed(UIButton* button);

    /// The material of star d of a row with base b and base plus bonus c (half-star steps).
    const std::shared_ptr<Material>& StarMaterial(double b, double c, int d) const;

private:
    void ApplyRows();
};

}  // namespace cs
