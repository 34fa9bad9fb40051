/*
 * Plays clips through OpenAL Soft, either on the default output device or on a loopback device
 * that mixes into the caller's memory. Callers hold small integer voice ids, which Impl::voices
 * maps to AL sources; a clip's samples go into an AL buffer on its first play and are shared by
 * the voices that play it. OpenDevice or OpenLoopback must succeed first, then CreateVoice
 * supplies the id that Play, SetParams and the other voice calls take. OpenAL has one current
 * context per process, so the voice and listener calls bind this backend's own context before they
 * touch AL state.
 */
#include "platform/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace cs {

struct OpenAlAudioBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Filled in by OpenLoopback only and null for an output device, which is why RenderSamples
    // tests loopback_ before calling it.
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::vector<ALuint> voices;  ///< AL source per voice id; 0 = free
    struct Buffer {
        // Weak, so that the cache does not keep a clip alive; once it has expired, the address
        // used as key may belong to a different clip.
        std::weak_ptr<AudioClip> clip;
        ALuint id = 0;
    };
    std::unordered_map<const AudioClip*, Buffer> buffers;

    // Needs device to be set; null attributes ask for the device's defaults. On failure a context
    // that was created stays in the field, and ~Impl destroys it.
    bool MakeContext(const ALCint* attributes, std::string& error) {
        context = alcCreateContext(device, attributes);
        if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
            error = "OpenAL context could not be created";
            return false;
        }
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);  // min distance / distance, held beyond max distance
        alDopplerFactor(1.0f);
        return true;
    }
    /// Two worlds may each hold a backend: make ours current before touching AL state.
    void Bind() const {
        if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }
    // Gives 0 for an id that is out of range or freed, so callers need only test for 0. It binds
    // the context as well, so the source can be used at once.
    ALuint Source(int v) const {
        Bind();
        return v >= 0 && v < static_cast<int>(voices.size()) ? voices[static_cast<size_t>(v)] : 0;
    }
    /// The AL buffer of a clip, made on its first play.
    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end() && !it->second.clip.expired()) return it->second.id;
        if (it != buffers.end()) alDeleteBuffers(1, &it->second.id);  // an older clip at the same address
        ALuint id = 0;
        alGenBuffers(1, &id);
        ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // The size is in bytes: 1000 samples of int16_t are passed as 2000. AL copies the data, so
        // the buffer does not depend on the clip staying alive.
        alBufferData(id, format, clip->data().data(), static_cast<ALsizei>(clip->data().size() * sizeof(int16_t)),
                     clip->frequency());
        buffers[clip.get()] = {clip, id};
        return id;
    }
    // The order matters: AL refuses to delete a buffer still attached to a source, a context
    // should not be current when it is destroyed, and a device cannot be closed while it has
    // contexts. It also runs after a failed open, when the context or the device may be null.
    ~Impl() {
        Bind();
        for (ALuint s : voices)
            if (s) alDeleteSources(1, &s);
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

namespace {
/// Sends the process's stderr to /dev/null while it lives. Opening a device makes the sound libraries
/// (ALSA, OpenAL Soft's backends) print their probing of every absent device there; the game says
/// what matters in one line of its own. Used only around the calls that open the device.
class QuietStderr {
public:
    QuietStderr() {
        // Text already buffered must go out before the descriptor changes, or it would end up in
        // /dev/null; the destructor flushes for the opposite reason.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the old descriptor was saved, since otherwise stderr could not be
        // restored.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
}  // namespace

OpenAlAudioBackend::OpenAlAudioBackend() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
OpenAlAudioBackend::~OpenAlAudioBackend() = default;

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenDevice(std::string& error) {
    std::unique_ptr<OpenAlAudioBackend> b(new OpenAlAudioBackend());
    // The last argument 0 keeps a value that is already in the environment.
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // OpenAL Soft's own warnings, unless the user asks for them
    {
        QuietStderr quiet;
        b->impl_->device = alcOpenDevice(nullptr);
        // MakeContext has set error here, so the test below is left with the case of no device.
        if (b->impl_->device && !b->impl_->MakeContext(nullptr, error)) return nullptr;
    }
    if (!b->impl_->device) {
        error = "no sound device";
        return nullptr;
    }
    return b;
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenLoopback(int frequency, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback device";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    std::unique_ptr<OpenAlAudioBackend> b(new OpenAlAudioBackend());
    b->loopback_ = true;
    b->impl_->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    b->impl_->device = open ? open(nullptr) : nullptr;
    // Both entry points are looked up at run time and may be null; a device without the render
    // function would be of no use.
    if (!b->impl_->device || !b->impl_->renderSamples) {
        error = "OpenAL loopback device could not be opened";
        return nullptr;
    }
    // Pairs of key and value ended by 0. Stereo floats match what RenderSamples writes: 512 frames
    // fill 1024 floats of out.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE, 0};
    if (!b->impl_->MakeContext(attributes, error)) return nullptr;
    return b;
}

void OpenAlAudioBackend::RenderSamples(float* out, int frames) {
    impl_->Bind();
    if (loopback_ && frames > 0) impl_->renderSamples(impl_->device, out, frames);
}

int OpenAlAudioBackend::CreateVoice() {
    ALuint s = 0;
    impl_->Bind();
    // Clears an error left by an earlier call, so that the check below sees only the result of
    // alGenSources.
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) return -1;
    auto& v = impl_->voices;
    // Freed slots are used again before the list grows: with voices {5, 0, 7} a new source gets id
    // 1. An id kept after DestroyVoice can therefore come to mean another voice.
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == 0) return v[i] = s, static_cast<int>(i);
    v.push_back(s);
    return static_cast<int>(v.size() - 1);
}

void OpenAlAudioBackend::DestroyVoice(int voice) {
    ALuint s = impl_->Source(voice);
    if (!s) return;
    alSourceStop(s);
    alDeleteSources(1, &s);
    // Source returned a non-zero name, so the index is known to be in range. The slot is zeroed,
    // not erased, because erasing would shift the ids of later voices.
    impl_->voices[static_cast<size_t>(voice)] = 0;
}

void OpenAlAudioBackend::Play(int voice, const std::shared_ptr<AudioClip>& clip, float startTime) {
    ALuint s = impl_->Source(voice);
    if (!s || !clip || clip->samples() == 0) return;
    // AL rejects a new AL_BUFFER on a source that is playing or paused, so the source is stopped
    // first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(impl_->BufferFor(clip)));
    // The offset is set after the buffer, which it refers to, and before playing. A start outside
    // the clip plays from the beginning: for a clip of 2 seconds, 0.5 is used but 2.0 is not.
    if (startTime > 0.0f && startTime < clip->length()) alSourcef(s, AL_SEC_OFFSET, startTime);
    alSourcePlay(s);
}

void OpenAlAudioBackend::Stop(int voice) {
    if (ALuint s = impl_->Source(voice)) alSourceStop(s);
}

void OpenAlAudioBackend::SetParams(int voice, const VoiceParams& p) {
    ALuint s = impl_->Source(voice);
    if (!s) return;
    alSourcef(s, AL_GAIN, std::clamp(p.gain, 0.0f, 1.0f));
    alSourcef(s, AL_PITCH, std::max(p.pitch, 0.0f));
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // A sound without a position sits at the listener's own origin, so moving or turning the
    // listener does not affect it.
    alSourcei(s, AL_SOURCE_RELATIVE, p.positional ? AL_FALSE : AL_TRUE);
    Vector3 at = p.positional ? p.position : Vector3{};
    Vector3 vel = p.positional ? p.velocity : Vector3{};
    // Our axes are left-handed (+z forward), OpenAL's right-handed (-z forward): flip z.
    alSource3f(s, AL_POSITION, at.x, at.y, -at.z);
    alSource3f(s, AL_VELOCITY, vel.x, vel.y, -vel.z);
    // With rolloff 1, minDistance 2 and maxDistance 10, a source 8 away has gain 2/8 = 0.25, and
    // from 10 on it stays at 0.2. Rolloff 0 switches distance out of the result.
    alSourcef(s, AL_ROLLOFF_FACTOR, p.positional ? 1.0f : 0.0f);
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.0001f));
    // Keeps the maximum from falling below minDistance, as the clamped model expects an ordered
    // range.
    alSourcef(s, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
}

void OpenAlAudioBackend::Seek(int voice, float seconds) {
    if (ALuint s = impl_->Source(voice)) alSourcef(s, AL_SEC_OFFSET, std::max(seconds, 0.0f));
}

float OpenAlAudioBackend::Time(int voice) {
    ALfloat t = 0.0f;
    if (ALuint s = impl_->Source(voice)) alGetSourcef(s, AL_SEC_OFFSET, &t);
    return t;
}

// A paused or unknown voice counts as not playing.
bool OpenAlAudioBackend::IsPlaying(int voice) {
    ALint state = AL_STOPPED;
    if (ALuint s = impl_->Source(voice)) alGetSourcei(s, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudioBackend::SetListener(const ListenerPose& pose) {
    impl_->Bind();
    alListener3f(AL_POSITION, pose.position.x, pose.position.y, -pose.position.z);
    // AL takes the forward vector followed by the up vector; both have z flipped like the
    // positions, or left and right would be swapped.
    const ALfloat orientation[] = {pose.forward.x, pose.forward.y, -pose.forward.z, pose.up.x, pose.up.y, -pose.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    // The listener counts as still, so Doppler shift comes from the velocity of the sources alone.
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alListenerf(AL_GAIN, std::max(pose.gain, 0.0f));
}

}  // namespace cs
