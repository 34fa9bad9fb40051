#pragma once
#include <string>
#include <vector>

#include "platform/content/ContentJson.h"
#include "platform/content/Fields.h"

namespace cs {

/// Builds the dormant roots of a scene file ({"objects": [...]}); throws ContentError, leaving nothing behind.
std::vector<GameObject*> BuildSceneObjects(const std::string& path);

/// Builds the dormant root of a template file (one object); throws ContentError, leaving nothing behind.
GameObject* BuildTemplateObject(const std::string& path);

}  // namespace cs
