#pragma once
// The switching that both unlock panels share.
namespace cs {

class TextMesh;
class Transform;
class UIButton;

namespace unlock_panel {
/// Below the item's level: the requirement shows and the price and button hide; else the reverse.
void Show(int cost, int level, UIButton* unlockButton, Transform* costGroup, Transform* requiresGroup,
          TextMesh* costText, TextMesh* requiresText);
}  // namespace unlock_panel

}  // namespace cs
