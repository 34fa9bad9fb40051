#pragma once
// Assets referenced from content by file name (textures, clips, curves, fonts, materials, controllers).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace cs {

/// Loads one asset of a type from a full file path; fills error and returns null on failure.
using AssetLoader = std::function<std::shared_ptr<void>(const std::string& fullPath, std::string& error)>;

class Assets {
public:
    /// Makes T loadable from content: the layer that owns T registers it once.
    template <class T>
    static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string&, std::string&)> f) {
        RegisterErased(typeid(T), [f](const std::string& p, std::string& e) -> std::shared_ptr<void> { return f(p, e); });
    }
    /// The asset at a path relative to the content folder, loaded once per world; null with a log line on failure.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& relativePath) {
        std::string error;
        return std::static_pointer_cast<T>(LoadErased(typeid(T), relativePath, error));
    }
    template <class T>
    static std::shared_ptr<T> Load(const std::string& relativePath, std::string& error) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), relativePath, error));
    }
    static bool HasLoader(std::type_index type);
    static void RegisterErased(std::type_index type, AssetLoader loader);
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& relativePath, std::string& error);
};

}  // namespace cs
