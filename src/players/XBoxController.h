#pragma once
// Game-pad button names "A" and "B" mapped to the platform's controller buttons.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Script.h"

namespace cs {

class XBoxController : public Script {
    CS_COMPONENT(XBoxController, Script)
public:
    /// The enabled instance.
    static inline Ref<XBoxController> main;
    std::vector<std::pair<std::string, std::string>> buttonDict;

    void OnEnable() override;
    void OnDisable() override;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    float GetAxis(std::string_view name) const;

private:
    const std::string* KeyFor(std::string_view name) const;
};

}  // namespace cs
