#pragma once
// Alerts as desktop message boxes (SDL), each shown from a helper thread so the game loop and the
// room connection go on; the answer waits in a queue until Poll hands it over on the main thread.
#include <memory>

#include "platform/services/Alerts.h"

namespace cs {

class SdlAlerts : public Alerts {
public:
    SdlAlerts();
    ~SdlAlerts() override;

    void Show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              AlertAnswer onAnswer = {}) override;
    int openCount() const override;
    void Poll(double now) override;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace cs
