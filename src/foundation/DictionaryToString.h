#pragma once
// The text form of a whole dictionary stored under one key: key + "::" + value + ";;" per pair,
// with ":" and ";" inside keys and values escaped as "\<col>\" and "\<semi>\".
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cs {

/// Pairs in insertion order (the order their text is written in).
template <class K, class V>
struct OrderedDict {
    std::vector<std::pair<K, V>> pairs;

    V* Find(const K& key) {
        for (auto& p : pairs)
            if (p.first == key) return &p.second;
        return nullptr;
    }
    const V* Find(const K& key) const { return const_cast<OrderedDict*>(this)->Find(key); }
    /// Adds the pair; false (and nothing added) when the key is already there.
    bool Add(K key, V value) {
        if (Find(key)) return false;
        pairs.emplace_back(std::move(key), std::move(value));
        return true;
    }
    size_t size() const { return pairs.size(); }
    bool operator==(const OrderedDict&) const = default;
};

using StringDict = OrderedDict<std::string, std::string>;
using IntDict = OrderedDict<int, int>;

class DictionaryToString {
public:
    static std::string ToString(const StringDict& dictionary);
    static std::string ToString(const IntDict& dictionary);
    /// Pairs of the text, unescaped. A piece that repeats a key is skipped; when error is given,
    /// the first such problem is described there.
    static StringDict Parse(std::string_view input, std::string* error = nullptr);
    /// Pairs of integers, not unescaped; pieces that are not two integers, or repeat a key, are skipped.
    static IntDict ParseAsIntInt(std::string_view input, std::string* error = nullptr);
};

}  // namespace cs
