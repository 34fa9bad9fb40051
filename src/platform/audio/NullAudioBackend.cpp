/*
 * Simulates playback without sound, so that play state and time still move on. Voice ids are
 * indices into a list whose freed slots are reused. Parameters and Play fill in a voice, and
 * Advance moves its clock until the clip ends or loops. Calls with an unknown or freed id do
 * nothing, or return zero or false.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace cs {

namespace {

constexpr double kEndSlack = 1e-6;  ///< frame sums that miss the clip's end by rounding still end it

/// Keeps each voice's state; time runs with the frame time times the pitch.
class NullAudioBackend final : public AudioBackend {
public:
    /// Room for the voices of a court's every sound source: a source takes one when it first plays.
    NullAudioBackend() { voices_.reserve(256); }
    int CreateVoice() override {
        for (size_t i = 0; i < voices_.size(); ++i)
            if (!voices_[i].used) {
                // The reset keeps a reused slot from inheriting the pitch, loop flag or time of
                // its previous owner.
                voices_[i] = Voice{};
                voices_[i].used = true;
                return static_cast<int>(i);
            }
        voices_.push_back(Voice{});
        voices_.back().used = true;
        return static_cast<int>(voices_.size() - 1);
    }
    void DestroyVoice(int v) override {
        if (Voice* x = Get(v)) x->used = false;
    }
    void Play(int v, const std::shared_ptr<AudioClip>& clip, float start) override {
        Voice* x = Get(v);
        if (!x || !clip) return;
        x->length = clip->length();
        // A start at or past the end plays from the beginning, and a negative one counts as 0.
        x->time = start < x->length ? std::max(start, 0.0f) : 0.0f;
        // An empty clip never plays, which also keeps Advance from taking a remainder by zero.
        x->playing = x->length > 0.0f;
    }
    void Stop(int v) override {
        if (Voice* x = Get(v)) x->playing = false, x->time = 0.0f;
    }
    void SetParams(int v, const VoiceParams& p) override {
        // A negative pitch becomes 0, so time stands still rather than running backwards.
        if (Voice* x = Get(v)) x->pitch = std::max(p.pitch, 0.0f), x->loop = p.loop;
    }
    void Seek(int v, float s) override {
        // Seeking to the very end is allowed; the next Advance then ends the voice or wraps it.
        if (Voice* x = Get(v); x && x->playing) x->time = std::clamp(s, 0.0f, x->length);
    }
    float Time(int v) override {
        Voice* x = Get(v);
        return x ? static_cast<float>(x->time) : 0.0f;
    }
    bool IsPlaying(int v) override {
        Voice* x = Get(v);
        return x && x->playing;
    }
    void SetListener(const ListenerPose&) override {}
    void Advance(float dt) override {
        for (Voice& x : voices_) {
            if (!x.used || !x.playing) continue;
            x.time += static_cast<double>(dt) * x.pitch;
            if (x.time < x.length - kEndSlack) continue;
            if (x.loop)
                x.time = std::fmod(x.time, static_cast<double>(x.length));
            else
                x.playing = false, x.time = 0.0f;
        }
    }

private:
    struct Voice {
        bool used = false, playing = false, loop = false;
        double time = 0.0;
        float length = 0.0f, pitch = 1.0f;
    };
    // The pointer is for use within one call, as CreateVoice may grow the list and move the
    // voices.
    Voice* Get(int v) {
        return v >= 0 && v < static_cast<int>(voices_.size()) && voices_[static_cast<size_t>(v)].used
                   ? &voices_[static_cast<size_t>(v)]
                   : nullptr;
    }
    std::vector<Voice> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace cs
