#pragma once
// The list of 42 countries of the player cards, and where each flag sits on the flag sheet.
#include <string>
#include <vector>

#include "foundation/Script.h"

namespace cs {

class NationalityManager : public Script {
    CS_COMPONENT(NationalityManager, Script)
public:
    std::vector<std::string> countries;

    /// Found among the loaded objects when unset; logs and gives null when there is none.
    static NationalityManager* instance();
    static inline Ref<NationalityManager> cached;

    void Awake() override;
    void OnDisable() override;
    /// Entry num of the list; an empty name for a number outside it.
    std::string NationalityNameForNum(int num) const;
    int NationalityCount() const { return 42; }
    static Vector2 FlagOffsetsForNum(int num);
};

}  // namespace cs
