#pragma once
// Components that scenes may carry and that do nothing.
#include "platform/core/Component.h"

namespace cs {

class DebugCamera : public Behaviour {
    CS_COMPONENT(DebugCamera, Behaviour)
};
class DragTransform : public Behaviour {
    CS_COMPONENT(DragTransform, Behaviour)
};
class NetInstantiateHack : public Behaviour {
    CS_COMPONENT(NetInstantiateHack, Behaviour)
};
class iCloudMigrator : public Behaviour {
    CS_COMPONENT(iCloudMigrator, Behaviour)
};
class AutoLeveler : public Behaviour {
    CS_COMPONENT(AutoLeveler, Behaviour)
};

}  // namespace cs
