/*
 * Declares a scene singleton that holds one displayed size and a visible flag for a meter with two
 * forms, header and controller, each with its own transform, renderer and range. Fill and pulse
 * are routines, so they advance over frames while currentSize, visible and animating hold the
 * state between steps.
 */
#pragma once
// The dunk-power meter: fills as the main player's dunk power rises, pulses while full and empties
// when a dunk uses the power.
#include "foundation/Rangef.h"
#include "foundation/SingletonScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Renderer.h"

namespace cs {

// A forward declaration is enough here because the class only names Player through a Ref and
// pointers.
class Player;

enum class DunkBarKind : int { Header = 0, Controller = 1 };
// Pairs each enumerator with its text name; a new kind needs an entry here too.
template <>
struct EnumNames<DunkBarKind> {
    static constexpr EnumName<DunkBarKind> values[] = {{"Header", DunkBarKind::Header},
                                                       {"Controller", DunkBarKind::Controller}};
};

class DunkBarUI : public SingletonScript<DunkBarUI> {
    CS_COMPONENT(DunkBarUI, SingletonScript<DunkBarUI>)
public:
    static void Describe(Fields<DunkBarUI>& f);

    DunkBarKind kind = DunkBarKind::Controller;
    Ref<Transform> headerTransform, controllerTransform;
    Ref<Renderer> headerBar, headerBarBlurred, controllerBar;
    // Runs downwards: the first value is the larger, so halfway between the ends is 0.04, not a
    // point above 0.5.
    Rangef controllerBarRange{0.5f, -0.42f};
    Rangef headerBarRange{0.49f, 0.0f};
    float currentSize = 0.0f;
    bool visible = false;
    Ref<AudioSource> audioSource;
    Ref<Player> player;
    bool animating = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Show();
    void Hide();
    void Reset();
    Player* GetPlayer() const;
    void SetPlayer(Player* p);
    float CurrentSize() const { return currentSize; }
    bool Visible() const { return visible; }

private:
    Routine FillHelper(float from, float to, float length);
    Routine PulseColor();
    void Use();
    void ApplySize(float s);
    void SetTint(const Color& c);

    // Plain pointers that start null, unlike the Ref fields above, so they must be set before
    // anything reads through them.
    Material* headerBarMat_ = nullptr;
    Material* headerBarBlurredMat_ = nullptr;
    Material* controllerBarMat_ = nullptr;
};

}  // namespace cs
