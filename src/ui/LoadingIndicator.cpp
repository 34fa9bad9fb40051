/*
 * Marks its object as persistent when it wakes; the visible flag is plain stored state that
 * nothing here acts on.
 */
#include "ui/LoadingIndicator.h"

#include "platform/content/Register.h"
#include "platform/core/Engine.h"

namespace cs {

CS_REGISTER_COMPONENT(LoadingIndicator)

void LoadingIndicator::Describe(Fields<LoadingIndicator>& f) { f.Add("visible", &LoadingIndicator::visible); }

void LoadingIndicator::Awake() { DontDestroyOnLoad(gameObject()); }

}  // namespace cs
