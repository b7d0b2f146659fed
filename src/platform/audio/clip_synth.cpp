// Clip synthesis: the game's sound effects and its music loop, made from oscillators and noise.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <tuple>

#include "platform/audio/audio_clip.h"

namespace platform {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A float mono buffer the generators add into; turned into int16 at the end.
struct Buffer {
    int rate;
    std::vector<float> s;
    Buffer(int r, double seconds) : rate(r), s(static_cast<std::size_t>(std::lround(seconds * r)), 0.0f) {}
    double t(std::size_t i) const { return static_cast<double>(i) / rate; }
};

// Deterministic noise, so every run sounds (and tests) the same.
struct Noise {
    std::uint32_t state = 0x9e3779b9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

double square(double phase) { return std::sin(kTwoPi * phase) >= 0 ? 1.0 : -1.0; }
double saw(double phase) { return 2.0 * (phase - std::floor(phase + 0.5)); }
double triangle(double phase) { return 2.0 * std::fabs(saw(phase)) - 1.0; }

// Attack then exponential decay, seconds.
double pluck(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

AudioClip finish(const std::string& name, Buffer& b, float gain, bool loopable) {
    AudioClip c;
    c.name = name;
    c.sampleRate = b.rate;
    c.loopable = loopable;
    c.samples.resize(b.s.size());
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const float v = std::tanh(b.s[i] * gain);  // soft limit: never clips
        c.samples[i] = static_cast<std::int16_t>(std::lround(v * 32000.0f));
    }
    if (!loopable && !c.samples.empty()) {
        // A short fade at the very end so a sound never stops with a click.
        const std::size_t fade = std::min<std::size_t>(c.samples.size(), static_cast<std::size_t>(b.rate / 200));
        for (std::size_t k = 0; k < fade; ++k) {
            auto& x = c.samples[c.samples.size() - 1 - k];
            x = static_cast<std::int16_t>(x * static_cast<float>(k) / static_cast<float>(fade));
        }
    }
    return c;
}

AudioClip click(int rate) {
    Buffer b(rate, 0.05);
    Noise n;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = b.t(i);
        b.s[i] = static_cast<float>((0.6 * std::sin(kTwoPi * 1800 * t) + 0.3 * n.next()) * pluck(t, 0.001, 0.008));
    }
    return finish("click", b, 1.2f, false);
}

AudioClip horn(int rate) {
    Buffer b(rate, 0.7);
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = b.t(i);
        const double env = std::min(1.0, t / 0.02) * std::min(1.0, (0.7 - t) / 0.08);
        // Two reeds a third apart, slightly buzzy, like a car horn.
        const double v = 0.5 * square(350 * t) + 0.5 * square(440 * t) + 0.3 * saw(700 * t);
        b.s[i] = static_cast<float>(0.35 * v * env);
    }
    return finish("horn", b, 1.0f, false);
}

AudioClip explosion(int rate) {
    Buffer b(rate, 1.6);
    Noise n;
    float low = 0.0f;
    double phase = 0.0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = b.t(i);
        // Noise darkening as it decays, over a falling thump.
        const float k = static_cast<float>(0.25 * std::exp(-t * 1.5) + 0.02);
        low += k * (n.next() - low);
        phase += (40.0 + 60.0 * std::exp(-t * 6.0)) / rate;
        const double thump = std::sin(kTwoPi * phase) * std::exp(-t * 4.0);
        b.s[i] = static_cast<float>((2.2 * low + 0.8 * thump) * pluck(t, 0.004, 0.45));
    }
    return finish("explosion", b, 1.6f, false);
}

AudioClip typing(int rate) {
    Buffer b(rate, 0.06);
    Noise n;
    float hp = 0.0f, prev = 0.0f;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = b.t(i);
        const float x = n.next();
        hp = 0.7f * (hp + x - prev);  // high-passed: a dry tick
        prev = x;
        b.s[i] = static_cast<float>((0.7 * hp + 0.3 * std::sin(kTwoPi * 2600 * t)) * pluck(t, 0.0005, 0.01));
    }
    return finish("typing", b, 1.0f, false);
}

AudioClip boost(int rate) {
    Buffer b(rate, 0.9);
    Noise n;
    double phase = 0.0;
    float whoosh = 0.0f;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = b.t(i);
        phase += (180.0 + 700.0 * (t / 0.9) * (t / 0.9)) / rate;
        whoosh += 0.15f * (n.next() - whoosh);
        const double env = std::min(1.0, t / 0.05) * std::min(1.0, (0.9 - t) / 0.25);
        b.s[i] = static_cast<float>((0.35 * saw(phase) + 0.6 * whoosh) * env);
    }
    return finish("boost", b, 1.2f, false);
}

AudioClip warning(int rate) {
    Buffer b(rate, 1.0);
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = b.t(i);
        const double local = std::fmod(t, 0.25);
        const double hz = (static_cast<int>(t / 0.25) % 2 == 0) ? 880.0 : 660.0;
        const double env = local < 0.2 ? std::min(1.0, local / 0.005) * std::min(1.0, (0.2 - local) / 0.01) : 0.0;
        b.s[i] = static_cast<float>(0.3 * square(hz * t) * env);
    }
    return finish("warning", b, 1.0f, false);
}

AudioClip pickup(int rate) {
    Buffer b(rate, 0.35);
    const double notes[] = {midiHz(81), midiHz(85), midiHz(88), midiHz(93)};
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = b.t(i);
        double v = 0.0;
        for (int k = 0; k < 4; ++k) v += std::sin(kTwoPi * notes[k] * t) * pluck(t - k * 0.05, 0.003, 0.08);
        b.s[i] = static_cast<float>(0.4 * v);
    }
    return finish("pickup", b, 1.0f, false);
}

AudioClip gunshot(int rate) {
    Buffer b(rate, 0.16);
    Noise n;
    float body = 0.0f;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = b.t(i);
        // A sharp crack of bright noise over a short low knock.
        body += 0.35f * (n.next() - body);
        const double crack = n.next() * pluck(t, 0.0005, 0.012);
        const double knock = std::sin(kTwoPi * (160.0 - 300.0 * t) * t) * pluck(t, 0.001, 0.04);
        b.s[i] = static_cast<float>(0.7 * crack + 0.8 * body * pluck(t, 0.001, 0.05) + 0.5 * knock);
    }
    return finish("gunshot", b, 1.5f, false);
}

// A struck metal plate: a few inharmonic partials ringing down, with a click of noise at the
// start. Two plates of different size give the two hit sounds.
AudioClip plate(const std::string& name, int rate, double hz, double ring) {
    Buffer b(rate, 0.35);
    Noise n;
    const double partials[] = {1.0, 2.32, 4.25, 6.63};
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = b.t(i);
        double v = 0.25 * n.next() * pluck(t, 0.0005, 0.006);
        for (int k = 0; k < 4; ++k) v += std::sin(kTwoPi * hz * partials[k] * t) * pluck(t, 0.001, ring / (1 + k)) / (1 + k);
        b.s[i] = static_cast<float>(0.45 * v);
    }
    return finish(name, b, 1.3f, false);
}

AudioClip missile(int rate) {
    Buffer b(rate, 0.8);
    Noise n;
    float roar = 0.0f;
    double phase = 0.0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = b.t(i);
        // Ignition pop, then a rushing roar falling away as the missile leaves.
        roar += 0.2f * (n.next() - roar);
        phase += (420.0 - 260.0 * t) / rate;
        const double env = std::min(1.0, t / 0.02) * std::exp(-t * 2.5);
        b.s[i] = static_cast<float>((1.4 * roar + 0.2 * saw(phase)) * env + 0.5 * n.next() * pluck(t, 0.001, 0.015));
    }
    return finish("missile", b, 1.4f, false);
}

AudioClip reload(int rate) {
    Buffer b(rate, 0.5);
    Noise n;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = b.t(i);
        // Two clacks of the breech, the second heavier.
        double v = 0.0;
        for (const auto& [at, hz, gain] : {std::tuple{0.0, 2200.0, 0.5}, std::tuple{0.28, 1400.0, 0.8}}) {
            const double e = pluck(t - at, 0.0005, 0.02);
            v += gain * (0.6 * n.next() + 0.5 * std::sin(kTwoPi * hz * (t - at))) * e;
        }
        b.s[i] = static_cast<float>(v);
    }
    return finish("reload", b, 1.2f, false);
}

AudioClip engineLoop(int rate) {
    // One second, every partial a whole number of cycles: it repeats without a seam.
    Buffer b(rate, 1.0);
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = b.t(i);
        const double firing = 0.6 + 0.4 * std::sin(kTwoPi * 25 * t);  // cylinder pulses
        double v = 0.0;
        for (int h = 1; h <= 6; ++h) v += std::sin(kTwoPi * 50.0 * h * t + h) / h;
        b.s[i] = static_cast<float>(0.3 * v * firing);
    }
    return finish("engine", b, 1.0f, true);
}

AudioClip music(int rate) {
    // Four bars at 120 bpm: C - G - Am - F, pad chords, a walking bass, kick, snare and hats.
    constexpr double beat = 0.5;
    constexpr int bars = 4;
    Buffer b(rate, bars * 4 * beat);
    Noise n;
    const int chords[bars][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}};
    const int roots[bars] = {36, 43, 45, 41};
    std::vector<float> hat(b.s.size()), snare(b.s.size());
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        hat[i] = n.next();
        snare[i] = n.next();
    }
    float hatHp = 0.0f, hatPrev = 0.0f;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = b.t(i);
        const int bar = std::min(bars - 1, static_cast<int>(t / (4 * beat)));
        const double inBar = t - bar * 4 * beat;
        const double inBeat = std::fmod(t, beat);
        const double inEighth = std::fmod(t, beat / 2);
        double v = 0.0;
        // Pad: soft triangles swelling over each bar, faded before the bar line.
        const double padEnv = std::min(1.0, inBar / 0.15) * std::min(1.0, (4 * beat - inBar) / 0.1);
        for (int k = 0; k < 3; ++k) v += 0.12 * triangle(midiHz(chords[bar][k]) * t) * padEnv;
        // Bass: root and octave in eighths.
        const int eighth = static_cast<int>(inBar / (beat / 2));
        const double bassHz = midiHz(roots[bar] + (eighth % 2 ? 12 : 0));
        v += 0.3 * std::sin(kTwoPi * bassHz * t) * pluck(inEighth, 0.005, 0.12);
        // Kick on every beat: a falling sine.
        const double kickHz = 50.0 + 90.0 * std::exp(-inBeat * 40.0);
        v += 0.6 * std::sin(kTwoPi * kickHz * inBeat) * pluck(inBeat, 0.001, 0.09);
        // Snare on 2 and 4.
        const int beatNo = static_cast<int>(inBar / beat);
        if (beatNo == 1 || beatNo == 3) v += 0.25 * snare[i] * pluck(inBeat, 0.001, 0.06);
        // Hats on the off-beats, high-passed noise.
        hatHp = 0.5f * (hatHp + hat[i] - hatPrev);
        hatPrev = hat[i];
        if (static_cast<int>(inBar / (beat / 2)) % 2 == 1) v += 0.12 * hatHp * pluck(inEighth, 0.0005, 0.025);
        b.s[i] = static_cast<float>(v);
    }
    // Every voice starts from silence on the downbeat; ease the tail into it too.
    const std::size_t fade = static_cast<std::size_t>(rate / 100);
    for (std::size_t k = 0; k < fade && k < b.s.size(); ++k) b.s[b.s.size() - 1 - k] *= static_cast<float>(k) / fade;
    return finish("music", b, 0.9f, true);
}

}  // namespace

const std::vector<std::string>& builtinClipNames() {
    static const std::vector<std::string> names{"click",  "horn",   "explosion", "typing",  "boost",
                                                "warning", "pickup", "engine",    "music",   "gunshot",
                                                "hit",     "clang",  "missile",   "reload"};
    return names;
}

AudioClip synthesizeClip(const std::string& name, int rate) {
    if (name == "click") return click(rate);
    if (name == "horn") return horn(rate);
    if (name == "explosion") return explosion(rate);
    if (name == "typing") return typing(rate);
    if (name == "boost") return boost(rate);
    if (name == "warning") return warning(rate);
    if (name == "pickup") return pickup(rate);
    if (name == "engine") return engineLoop(rate);
    if (name == "music") return music(rate);
    if (name == "gunshot") return gunshot(rate);
    if (name == "hit") return plate("hit", rate, 620.0, 0.09);
    if (name == "clang") return plate("clang", rate, 340.0, 0.16);
    if (name == "missile") return missile(rate);
    if (name == "reload") return reload(rate);
    AudioClip none;
    none.name = name;
    none.sampleRate = rate;
    return none;
}

std::map<std::string, AudioClip> synthesizeAllClips(int rate) {
    std::map<std::string, AudioClip> all;
    for (const std::string& n : builtinClipNames()) all.emplace(n, synthesizeClip(n, rate));
    return all;
}

}  // namespace platform
