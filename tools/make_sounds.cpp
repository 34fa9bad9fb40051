// Writes the game's placeholder sounds (22050 Hz mono 16-bit WAV) into a folder:
//   make_sounds DIR
// Everything is synthesised from fixed formulas and a fixed seed, so every run writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

using Samples = std::vector<double>;

/// A deterministic noise source (xorshift), values in -1..1.
struct Noise {
    uint32_t state = 0x2545F491u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }
};

Samples Make(double seconds, const std::function<double(double t)>& f) {
    Samples s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<double>(i) / kRate);
    return s;
}

/// Ball on the floor: a low thump whose pitch drops, with a short slap on top.
Samples Bounce() {
    Noise n;
    return Make(0.18, [&](double t) {
        double body = std::sin(kTau * (95.0 * t + 60.0 * (1.0 - std::exp(-t * 30.0)) / 30.0)) * std::exp(-t * 22.0);
        double slap = n.Next() * std::exp(-t * 180.0) * 0.35;
        return 0.7 * body + slap * 0.7;
    });
}

/// Ball through the net: band-limited noise that swells and fades.
Samples Swish() {
    Noise n;
    double low = 0.0, band = 0.0;
    return Make(0.42, [&](double t) {
        double x = n.Next();
        low += 0.35 * (x - low);
        band += 0.08 * (low - band);
        double envelope = std::sin(std::min(t / 0.42, 1.0) * kTau / 2.0);
        return (low - band) * envelope * envelope * 1.1;
    });
}

/// End of the period: a harsh square-ish buzz.
Samples Buzzer() {
    return Make(1.1, [](double t) {
        double tone = 0.0;
        for (int h = 1; h <= 9; h += 2) tone += std::sin(kTau * 196.0 * h * t) / h;
        double envelope = std::min(t / 0.01, 1.0) * std::min((1.1 - t) / 0.05, 1.0);
        return 0.55 * tone * envelope;
    });
}

/// Menu button: a very short tick.
Samples Click() {
    return Make(0.035, [](double t) { return std::sin(kTau * 1800.0 * t) * std::exp(-t * 160.0) * 0.8; });
}

/// Ball on the rim: a bright metallic ring of inharmonic partials.
Samples Rim() {
    const double partials[4][2] = {{523.0, 1.0}, {1307.0, 0.6}, {2210.0, 0.35}, {3371.0, 0.2}};
    return Make(0.6, [&](double t) {
        double out = 0.0;
        for (const auto& p : partials) out += p[1] * std::sin(kTau * p[0] * t) * std::exp(-t * (6.0 + p[0] / 400.0));
        return 0.4 * out * std::min(t / 0.002, 1.0);
    });
}

/// Ball on the backboard: a dull wooden knock.
Samples Backboard() {
    Noise n;
    double low = 0.0;
    return Make(0.22, [&](double t) {
        low += 0.15 * (n.Next() - low);
        double knock = std::sin(kTau * 160.0 * t) * std::exp(-t * 35.0);
        return 0.6 * knock + 0.9 * low * std::exp(-t * 60.0);
    });
}

/// Last seconds of the clock: a short wooden tick.
Samples Tick() {
    return Make(0.06, [](double t) { return std::sin(kTau * 1200.0 * t) * std::exp(-t * 90.0) * 0.7; });
}

/// Coin picked up: two quick rising chimes.
Samples Coin() {
    return Make(0.32, [](double t) {
        double f = t < 0.08 ? 988.0 : 1319.0;
        double local = t < 0.08 ? t : t - 0.08;
        return 0.45 * std::sin(kTau * f * t) * std::exp(-local * 14.0);
    });
}

/// Burning rim: a soft roaring loop (starts and ends on silence so it loops without a click).
Samples Flames() {
    Noise n;
    double low = 0.0, lower = 0.0;
    return Make(1.0, [&](double t) {
        low += 0.08 * (n.Next() - low);
        lower += 0.02 * (low - lower);
        double swell = 0.7 + 0.3 * std::sin(kTau * 3.0 * t);
        return 2.2 * lower * swell * std::sin(t * kTau / 2.0);
    });
}

/// A coin on a scratch card's coating: gritty hiss in quick uneven strokes (it loops while scratching).
Samples Scratch() {
    Noise n;
    double previous = 0.0;
    return Make(0.5, [&](double t) {
        const double x = n.Next();
        const double hiss = x - previous;  // differenced noise: the low end goes
        previous = x;
        const double strokes = 0.6 + 0.4 * std::sin(kTau * 11.0 * t) * std::sin(kTau * 3.0 * t);
        return 0.45 * hiss * strokes * strokes;
    });
}

/// Backboard glass shattering: bright noise bursts with falling shards.
Samples Glass() {
    Noise n;
    return Make(0.9, [&](double t) {
        double crash = n.Next() * std::exp(-t * 9.0) * 0.6;
        double shards = std::sin(kTau * (2600.0 + 900.0 * std::sin(t * 37.0)) * t) * std::exp(-t * 5.0) * 0.15;
        return crash + shards;
    });
}

/// Ball machine firing: a pneumatic pop.
Samples Machine() {
    Noise n;
    return Make(0.3, [&](double t) {
        double pop = std::sin(kTau * (220.0 - 180.0 * t) * t) * std::exp(-t * 18.0);
        return 0.6 * pop + n.Next() * std::exp(-t * 40.0) * 0.3;
    });
}

// ---------------------------------------------------------------- ambience loops (2 s, silent ends)

/// Band-limited noise shaped by an envelope that is 0 at both ends, so the loop joins without a click.
Samples AmbientNoise(uint32_t seed, double smooth, double smoother, const std::function<double(double t)>& shape) {
    Noise n;
    n.state = seed;
    double low = 0.0, lower = 0.0;
    return Make(2.0, [&, smooth, smoother](double t) {
        low += smooth * (n.Next() - low);
        lower += smoother * (low - lower);
        return (low - lower) * shape(t) * std::sin(t * kTau / 4.0);
    });
}
/// An indoor crowd: a murmur that swells a little.
Samples AmbientArena() {
    return AmbientNoise(0x1234567u, 0.3, 0.05, [](double t) { return 1.2 * (0.8 + 0.2 * std::sin(kTau * 0.5 * t)); });
}
/// A city court: a low traffic rumble.
Samples AmbientCity() {
    return AmbientNoise(0x2468ACEu, 0.05, 0.01, [](double t) { return 3.0 * (0.9 + 0.1 * std::sin(kTau * 1.5 * t)); });
}
/// The desert: wind rising and falling.
Samples AmbientDesert() {
    return AmbientNoise(0x13579BDu, 0.12, 0.03, [](double t) { return 2.0 * (0.5 + 0.5 * std::sin(kTau * 0.5 * t)); });
}
/// A harbour: waves washing in twice a loop.
Samples AmbientHarbour() {
    return AmbientNoise(0x0F1E2D3u, 0.2, 0.04, [](double t) { return 1.6 * std::pow(std::sin(kTau * 0.5 * t), 2.0); });
}

double Note(double semitonesFromA) { return 220.0 * std::pow(2.0, semitonesFromA / 12.0); }

/// Title track, 8 s: a calm four-chord loop, and from 6.2 s the intense part (drums and a lead).
Samples Title() {
    const double chords[4][3] = {{0, 4, 7}, {-4, 0, 3}, {-7, -3, 0}, {-5, -1, 2}};  // A, F, D, E
    const double lead[8] = {12, 16, 19, 16, 14, 12, 11, 14};
    Noise n;
    return Make(8.0, [&](double t) {
        int bar = static_cast<int>(t / 1.0) % 4;
        double inBar = std::fmod(t, 1.0);
        double pad = 0.0;
        for (double s : chords[bar]) pad += std::sin(kTau * Note(s) * t);
        pad *= 0.12 * std::min(inBar / 0.05, 1.0);
        double bass = 0.25 * std::sin(kTau * Note(chords[bar][0] - 12) * t) * std::exp(-std::fmod(t, 0.5) * 4.0);
        double out = pad + bass;
        if (t >= 6.2) {
            double beat = std::fmod(t - 6.2, 0.25);
            double kick = std::sin(kTau * 60.0 * beat) * std::exp(-beat * 30.0) * 0.5;
            double hat = n.Next() * std::exp(-std::fmod(t - 6.2 + 0.125, 0.25) * 90.0) * 0.12;
            double step = lead[static_cast<int>((t - 6.2) / 0.125) % 8];
            double tone = std::sin(kTau * Note(step) * t) > 0 ? 0.12 : -0.12;  // a bright square lead
            out += kick + hat + tone;
        }
        double fadeIn = std::min(t / 0.2, 1.0), fadeOut = std::min((8.0 - t) / 0.3, 1.0);
        return out * fadeIn * fadeOut;
    });
}

/// The store's track, 4 s: a bright plucked arpeggio over a walking bass, looped.
Samples Store() {
    const double arp[8] = {0, 4, 7, 12, 5, 9, 12, 17};  // A then D, up and up
    return Make(4.0, [&](double t) {
        const int step = static_cast<int>(t / 0.25) % 16;
        const double inStep = std::fmod(t, 0.25);
        const double pluck = std::sin(kTau * Note(arp[step % 8] + 12) * t) * std::exp(-inStep * 14.0) * 0.22;
        const double root = step < 8 ? -12.0 : -7.0;
        const double bass = std::sin(kTau * Note(root) * t) * std::exp(-std::fmod(t, 0.5) * 5.0) * 0.3;
        const double fadeIn = std::min(t / 0.02, 1.0), fadeOut = std::min((4.0 - t) / 0.05, 1.0);
        return (pluck + bass) * fadeIn * fadeOut;
    });
}

/// The end screen's track, 4 s: two slow swelling chords, looped.
Samples EndScreen() {
    const double chords[2][3] = {{-2, 2, 5}, {0, 3, 7}};  // G, then A minor
    return Make(4.0, [&](double t) {
        const int bar = t < 2.0 ? 0 : 1;
        const double inBar = std::fmod(t, 2.0);
        double pad = 0.0;
        for (double s : chords[bar]) pad += std::sin(kTau * Note(s) * t) + 0.3 * std::sin(kTau * Note(s + 12) * t);
        const double swell = std::sin(std::min(inBar / 2.0, 1.0) * kTau / 2.0);
        return pad * 0.1 * swell;
    });
}

// ---------------------------------------------------------------- player sounds

/// A sneaker on the floor: a short high squeak over a soft tap.
Samples PlayerStep() {
    Noise n;
    return Make(0.07, [&](double t) {
        return (0.3 * std::sin(kTau * (2400.0 + 800.0 * t) * t) + 0.4 * n.Next()) * std::exp(-t * 70.0);
    });
}
/// Take-off: a rising whoosh.
Samples PlayerJump() {
    Noise n;
    double low = 0.0;
    return Make(0.25, [&](double t) {
        low += (0.05 + t) * (n.Next() - low);
        return low * std::sin(std::min(t / 0.25, 1.0) * kTau / 2.0) * 0.8;
    });
}
/// Landing: a dull thud.
Samples PlayerLand() {
    return Make(0.16, [](double t) { return std::sin(kTau * (70.0 - 80.0 * t) * t) * std::exp(-t * 28.0) * 0.8; });
}
/// Effort: a short voiced grunt (a buzzy low tone with a falling pitch).
Samples PlayerGrunt() {
    return Make(0.22, [](double t) {
        double f = 140.0 - 60.0 * t;
        double v = 0.0;
        for (int h = 1; h <= 6; ++h) v += std::sin(kTau * f * h * t) / (h * h);
        return v * std::sin(std::min(t / 0.22, 1.0) * kTau / 2.0) * 0.6;
    });
}
/// Taunt: a cheerful two-note call.
Samples PlayerTaunt() {
    return Make(0.45, [](double t) {
        double f = t < 0.2 ? Note(3) : Note(10);
        double local = t < 0.2 ? t : t - 0.2;
        return std::sin(kTau * f * t) * std::exp(-local * 6.0) * 0.5;
    });
}
/// A ball slapped away or passed hard: a crisp smack.
Samples PlayerSlap() {
    Noise n;
    return Make(0.09, [&](double t) { return n.Next() * std::exp(-t * 90.0) * 0.9; });
}
/// A player knocked dizzy: a falling wobble with a few bright chirps over it.
Samples PlayerStun() {
    return Make(0.6, [](double t) {
        double wobble = std::sin(kTau * (420.0 - 260.0 * t + 30.0 * std::sin(kTau * 9.0 * t)) * t) * std::exp(-t * 3.5);
        double chirp = std::sin(kTau * Note(27) * t) * std::exp(-std::fmod(t, 0.15) * 40.0) * 0.3;
        return (0.5 * wobble + chirp) * std::min((0.6 - t) / 0.05, 1.0);
    });
}
/// The dunk slow motion setting in: a deep whoosh whose pitch sinks.
Samples SlowMo() {
    Noise n;
    double low = 0.0;
    return Make(0.9, [&](double t) {
        low += (0.12 - 0.1 * t) * (n.Next() - low);
        double tone = std::sin(kTau * (180.0 - 120.0 * t) * t) * 0.3;
        return (low * 1.4 + tone) * std::sin(std::min(t / 0.9, 1.0) * kTau / 2.0) * 0.7;
    });
}

void Put(std::ofstream& o, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::string& path, const Samples& s) {
    std::ofstream o(path, std::ios::binary);
    if (!o) return false;
    uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    o.write("RIFF", 4);
    Put(o, 36 + dataBytes, 4);
    o.write("WAVEfmt ", 8);
    Put(o, 16, 4);
    Put(o, 1, 2);  // PCM
    Put(o, 1, 2);  // mono
    Put(o, kRate, 4);
    Put(o, kRate * 2, 4);
    Put(o, 2, 2);
    Put(o, 16, 2);
    o.write("data", 4);
    Put(o, dataBytes, 4);
    for (double v : s) {
        long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        Put(o, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xFFFF, 2);
    }
    return static_cast<bool>(o);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    struct Sound {
        const char* name;
        Samples (*make)();
    };
    const Sound sounds[] = {{"bounce", Bounce}, {"swish", Swish}, {"buzzer", Buzzer}, {"click", Click}, {"title", Title},
                            {"store", Store}, {"end-screen", EndScreen},
                            {"player-step", PlayerStep}, {"player-jump", PlayerJump}, {"player-land", PlayerLand},
                            {"player-grunt", PlayerGrunt}, {"player-taunt", PlayerTaunt}, {"player-slap", PlayerSlap},
                            {"player-stun", PlayerStun}, {"slowmo", SlowMo},
                            {"rim", Rim}, {"backboard", Backboard}, {"tick", Tick}, {"coin", Coin},
                            {"flames", Flames}, {"glass", Glass}, {"machine", Machine}, {"scratch", Scratch},
                            {"ambient-arena", AmbientArena}, {"ambient-city", AmbientCity},
                            {"ambient-desert", AmbientDesert}, {"ambient-harbour", AmbientHarbour}};
    for (const Sound& s : sounds) {
        std::string path = dir + "/" + s.name + ".wav";
        if (!WriteWav(path, s.make())) {
            std::fprintf(stderr, "make_sounds: can't write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
