// The SDL2_mixer backend: clips converted to the device format once, played on mixer channels.
#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <cstring>
#include <vector>

#include "platform/audio/detail/audio_backend.h"
#include "platform/services/log.h"

namespace platform::detail {
namespace {

// Converts the synthesized clips to the device's own format when the backend opens, then plays
// them by name on a fixed pool of mixer channels. A backend is handed out only after open
// succeeds, so the playing methods run with the mixer up. The channel number that play returns is
// the handle stop, setVolume and playing take; they accept its -1 and do nothing.
constexpr int kChannels = 32;

// ALSA prints a line of its own for every step of a failed open (eight with no sound card);
// SDL's error already says what failed, in the one line the game prints.
void dropAlsaLine(const char*, int, const char*, int, const char*, ...) {}

// While it lives, ALSA's error lines are dropped.
struct QuietAlsa {
    QuietAlsa() { snd_lib_error_set_handler(dropAlsaLine); }
    // The handler is global to ALSA; null puts its default back, not one set earlier.
    ~QuietAlsa() { snd_lib_error_set_handler(nullptr); }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;
};

class MixerBackend final : public AudioBackend {
public:
    ~MixerBackend() override {
        // A failed open has already undone its own steps, so there is nothing to close here.
        if (!opened_) return;
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(const std::map<std::string, AudioClip>& clips) {
        const QuietAlsa quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            diag::warn("audio", std::string("no audio device, the game runs silent: ") + SDL_GetError());
            return false;
        }
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            diag::warn("audio", std::string("no audio device, the game runs silent: ") + Mix_GetError());
            // Balances the init above, because the destructor skips its cleanup while opened_ is
            // false.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        opened_ = true;
        Mix_AllocateChannels(kChannels);
        int freq = 0, chans = 0;
        Uint16 format = 0;
        // The device may settle on another rate or channel count than was asked for, so conversion
        // aims at what it reports.
        Mix_QuerySpec(&freq, &format, &chans);
        // A clip that fails to convert is left out, and play then answers -1 for its name.
        for (const auto& [name, clip] : clips)
            if (Mix_Chunk* c = convert(clip, freq, format, chans)) chunks_[name] = c;
        return true;
    }

    int play(const std::string& clip, float volume, bool loop) override {
        auto it = chunks_.find(clip);
        if (it == chunks_.end()) return -1;
        const int ch = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
        // A mixer channel keeps the volume of its last sound, so each start sets it anew.
        if (ch >= 0) setVolume(ch, volume);
        return ch;
    }
    void stop(int channel) override {
        if (channel >= 0) Mix_HaltChannel(channel);
    }
    void setVolume(int channel, float volume) override {
        if (channel < 0) return;
        const float v = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
        // Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6, then 90.1,
        // stored as 90.
        Mix_Volume(channel, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
    }
    bool playing(int channel) const override { return channel >= 0 && Mix_Playing(channel) != 0; }

private:
    std::map<std::string, Mix_Chunk*> chunks_;
    bool opened_ = false;

    // Our mono 16-bit clips, converted to whatever the device opened with.
    static Mix_Chunk* convert(const AudioClip& clip, int freq, Uint16 format, int chans) {
        if (clip.samples.empty()) return nullptr;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, format, static_cast<Uint8>(chans), freq) < 0) return nullptr;
        const int bytes = static_cast<int>(clip.samples.size() * sizeof(std::int16_t));
        cvt.len = bytes;
        // SDL converts in place, so the buffer needs room for the largest stage: 1000 samples are
        // 2000 bytes, and a len_mult of 2 reserves 4000.
        Uint8* buf = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult)));
        if (!buf) return nullptr;
        std::memcpy(buf, clip.samples.data(), static_cast<std::size_t>(bytes));
        cvt.buf = buf;
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            SDL_free(buf);
            return nullptr;
        }
        // With no conversion needed, the copied bytes are already in device format and keep their
        // length.
        const Uint32 outLen = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes);
        // The chunk owns the buffer (allocated with SDL_malloc, freed by Mix_FreeChunk).
        Mix_Chunk* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
        if (!chunk) {
            SDL_free(buf);
            return nullptr;
        }
        chunk->allocated = 1;
        chunk->abuf = buf;
        chunk->alen = outLen;
        chunk->volume = MIX_MAX_VOLUME;
        return chunk;
    }
};

}  // namespace

std::unique_ptr<AudioBackend> openMixerBackend(const std::map<std::string, AudioClip>& clips) {
    auto backend = std::make_unique<MixerBackend>();
    if (!backend->open(clips)) return nullptr;
    return backend;
}

}  // namespace platform::detail
