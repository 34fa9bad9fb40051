#pragma once
// The main menu's widget group: the rewarded-video box that plays a video, opens the scratch-off
// reward window and then stays locked for a while, showing the time left.
#include <string>
#include <vector>

#include "foundation/Script.h"
#include "platform/core/Event.h"

namespace cs {

class Dialog;
class Renderer;
class TextMesh;
class UIButton;

class TitleWidgets : public Script {
    CS_COMPONENT(TitleWidgets, Script)
public:
    static void Describe(Fields<TitleWidgets>& f);
    static void Messages(MessageMap<TitleWidgets>& m);

    /// The rewarded-video box; its click calls WatchVideoPressed.
    Ref<UIButton> rewardButton;
    /// The time left until the box unlocks; its object is active only while the box is locked.
    Ref<TextMesh> rewardTimeLeft;
    int rewardedVideoCooldownSeconds = 300;
    bool visible = false;
    std::vector<Ref<Renderer>> childRenderers;
    std::vector<Ref<UIButton>> childButtons;

    bool Visible() const { return visible; }

    void Awake() override;
    void Update() override;

    virtual void Show();
    virtual void Hide();

    void WatchVideoPressed(UIButton* button);
    void WatchVideoEvent(Dialog* dialog);
    void CloseDialogEvent(Dialog* dialog);
    /// The advert paid out.
    void finishedVideoCallback();

    /// "5m 0s" for 300 seconds.
    static std::string TimeString(int seconds);

private:
    void WatchVideo();
    bool BoxOpen(int secondsSinceStamp) const;
    int SecondsSinceVideo() const;

    int shownSeconds_ = -1;
};

}  // namespace cs
