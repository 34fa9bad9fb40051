#pragma once
// Random choices, weighted choices, shuffles and a clock-based reseed of the global generator.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace cs {

class ExtRandom {
public:
    /// One in two.
    static bool SplitChance();
    /// True when a draw from [0, nProbabilitySpace) is below nProbabilityFactor.
    static bool Chance(int nProbabilityFactor, int nProbabilitySpace);

    /// A uniformly chosen element; an empty list logs and gives T{}.
    template <class T>
    static T Choice(const std::vector<T>& items) {
        if (items.empty()) {
            Log::Error("ExtRandom.Choice on an empty list");
            return T{};
        }
        return items[static_cast<size_t>(Random::Range(0, static_cast<int>(items.size())))];
    }

    /// An element chosen with the weight of the same index; all weights 0 give the first. Fewer
    /// weights than items logs and gives T{}.
    template <class T>
    static T WeightedChoice(const std::vector<T>& items, const std::vector<int>& nWeights) {
        if (nWeights.size() < items.size()) {
            Log::Error("ExtRandom.WeightedChoice has fewer weights than items");
            return T{};
        }
        if (items.empty()) return T{};
        long long sum = 0;
        for (size_t i = 0; i < items.size(); ++i) sum += nWeights[i];
        int n = Random::Range(0, static_cast<int>(std::min<long long>(sum, 0x7fffffff)));
        for (size_t i = 0; i < items.size(); ++i) {
            if (n < nWeights[i]) return items[i];
            n -= nWeights[i];
        }
        return items[0];
    }

    /// A new array with the elements in random order; the given one is left as it was.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& array) {
        std::vector<size_t> indices(array.size());
        for (size_t i = 0; i < indices.size(); ++i) indices[i] = i;
        std::vector<T> out;
        out.reserve(array.size());
        while (!indices.empty()) {
            size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(indices.size())));
            out.push_back(array[indices[pick]]);
            indices.erase(indices.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        return out;
    }

    /// The list form: each element is moved out of *list into the result, leaving *list empty.
    template <class T>
    static std::vector<T> Shuffle(std::vector<T>* list) {
        std::vector<T> out;
        out.reserve(list->size());
        while (!list->empty()) {
            size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(list->size())));
            out.push_back(std::move((*list)[pick]));
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(pick));
        }
        return out;
    }

    /// Reseeds the global generator from the local clock and the time since start-up.
    static void RandomizeSeed();
    /// |whole part of x + 1| brought into 0..2^31-1 before it becomes an integer seed.
    static uint32_t ReduceToSeed(double x);
};

}  // namespace cs
