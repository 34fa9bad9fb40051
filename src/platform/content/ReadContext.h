#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

class GameObject;

/// A malformed content file: the message names the file, the JSON path and the problem.
/// Control characters (a NUL in a key) are written as \u00XX so the whole message prints.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::string_view message);
};

/// Where a content read is (file and JSON path) and what must be resolved once the tree is built.
class ReadContext {
public:
    explicit ReadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    /// JSON pointer of the value being read, "/" at the top.
    std::string Path() const;
    [[noreturn]] void Fail(std::string_view problem) const;
    /// Formats "file: path: problem".
    std::string Where(std::string_view problem) const;

    void Push(std::string segment) { path_.push_back(std::move(segment)); }
    void Push(size_t index) { path_.push_back(std::to_string(index)); }
    void Pop() { path_.pop_back(); }

    /// Runs after the whole file is built (object references inside the file).
    void Defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
    void RunFixups();

    /// Finds an object of this file by path; set by the loader.
    std::function<GameObject*(std::string_view path)> resolveObject;

private:
    std::string file_;
    std::vector<std::string> path_;
    std::vector<std::function<void()>> fixups_;
};

/// Pushes one JSON path segment for the scope.
class PathScope {
public:
    template <class S>
    PathScope(ReadContext& ctx, S segment) : ctx_(ctx) {
        ctx_.Push(segment);
    }
    ~PathScope() { ctx_.Pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    ReadContext& ctx_;
};

}  // namespace cs
