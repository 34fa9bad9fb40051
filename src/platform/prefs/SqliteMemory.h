#pragma once
// The memory SQLite works in, kept in free lists by size: the cursors and values a statement takes
// as it runs and gives back when it is reset are taken again by the next statement without reaching
// the heap, so the stores' writes in play and at a game's end allocate nothing once warm. (The
// system's SQLite has no lookaside memory of its own.)

namespace cs {

class SqliteMemory {
public:
    /// Hands SQLite this memory; call before SQLite is first used in the process. False when SQLite
    /// was already in use and keeps the C library's, as the sanitizer build's does.
    static bool Install();
};

}  // namespace cs
