#pragma once
#include <string>
#include <vector>

#include "platform/content/Fields.h"

namespace cs {

/// Reads a whole JSON file; throws ContentError naming the file when it is missing or not JSON.
Json ReadJsonFile(const std::string& path);

/// Builds the dormant roots of a scene file ({"objects": [...]}); throws ContentError, leaving nothing behind.
std::vector<GameObject*> BuildSceneObjects(const std::string& path);

/// Builds the dormant root of a template file (one object); throws ContentError, leaving nothing behind.
GameObject* BuildTemplateObject(const std::string& path);

}  // namespace cs
