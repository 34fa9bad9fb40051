#pragma once
// Drawing shared by the store's tabs.
#include <string>

namespace cs {

class Component;
class GameObject;
class Transform;
class UIButton;
class UnlockScreen;

namespace store_tiles {
/// The lock icon: gold above the player's level, visible only while the item is locked.
void DrawLock(Transform* lock, int itemLevel, bool unlocked);
/// The confirmation body for an item of that cost, e.g. "Would you like to unlock this ball for 1,500 coins?".
std::string BuyText(const std::string& start, int cost);
/// Sends the event through the analytics service and the custom-event analytics.
void Track(const std::string& event, const std::string& object);
/// With fewer coins than cost: the not-enough-coins notice for kind. Otherwise the confirmation
/// dialog whose "Button 1" sends confirmHandler and whose cancel button sends "CloseDialogEvent"
/// to the tab.
void AskToBuy(GameObject* tab, const std::string& kind, int cost, const std::string& title,
              const std::string& bodyStart, const std::string& confirm, const std::string& confirmHandler);
/// Spends cost, or shows the notice for kind and gives false when the balance no longer covers it.
bool Pay(const std::string& kind, int cost);
/// Shows the owned indicator of the shoes and balls tabs: a plate that reads OWNED and takes no
/// press (its handler does nothing, so a press would be a dead button).
void ShowOwned(UIButton* owned);
/// With no tile chosen (the pair or ball on the stand is on no tile of the page): neither the
/// unlock panel nor the owned indicator shows, since there is nothing they could name.
void ShowNothingToBuy(UnlockScreen* panel, UIButton* owned);
/// A tile left empty by the page: its button hidden, then its object put away. A button put away
/// while shown would not listen again when its object comes back.
void PutAway(Component* tile);
/// The shift of the shoes and balls tabs for the main camera's aspect: -1 at 1 or less, +1 at 2 or more.
float AspectShift();
}  // namespace store_tiles

}  // namespace cs
