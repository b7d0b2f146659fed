// Replayer: the recording's frames, one at a time.
#include "app/replayer.h"

namespace app {

// Plays a recording by moving three cursors, for frame times, screen sizes and events, through its
// sparse lists as frame_ grows. load() comes first and rewinds them; options() then merges the two
// command lines. For each frame beginFrame() and feed() take what is due, and only endFrame()
// moves on to the next.
bool Replayer::load(const std::filesystem::path& file, std::string* error) {
    frame_ = 0;
    nextDt_ = nextScreen_ = nextEvent_ = 0;
    return readRecording(file, rec_, error);
}

bool Replayer::options(const Options& replay, Options& out, std::string* error) const {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    // What the recording decides may not be given again.
    const Options defaults;
    // The first match is the one named in the message. The frame time and attract delay count as
    // given only when they differ from a default Options.
    const char* clash = !replay.scene.empty()       ? "--scene"
                        : replay.level              ? "--level"
                        : replay.character          ? "--character"
                        : replay.seed               ? "--seed"
                        : !replay.network.empty()   ? "--network"
                        : replay.noAds              ? "--no-ads"
                        : !replay.inputScript.empty() ? "--input-script"
                        : !replay.recordFile.empty()  ? "--record"
                        : replay.dt != defaults.dt  ? "--dt"
                        : replay.attractDelay != defaults.attractDelay ? "--attract-delay"
                                                    : nullptr;
    if (clash)
        return fail(std::string("--replay plays the recording's scene, level, character, seed, adverts, frame times and input; drop ") + clash);
    const ParseResult recorded = parseCommandLine(rec_.header.commandLine);
    if (!recorded.options) return fail("the recorded command line is not one this game takes: " + recorded.error);
    // Starts from the replay's own options and overwrites just what the recording decides. Both
    // failures return before this, leaving out untouched.
    out = replay;
    out.scene = recorded.options->scene;
    out.level = recorded.options->level;
    out.character = recorded.options->character;
    out.noAds = recorded.options->noAds;
    out.attractDelay = recorded.options->attractDelay;
    // Taken from the header, so it does not depend on the recorded command line naming a seed.
    out.seed = rec_.header.seed;
    return true;
}

// A value holds until the next entry: with entries (0, 0.016) and (100, 0.02), frames 0 to 99
// return 0.016.
double Replayer::beginFrame(glm::vec2* screen) {
    while (nextDt_ < rec_.dts.size() && rec_.dts[nextDt_].first <= frame_) dt_ = rec_.dts[nextDt_++].second;
    while (nextScreen_ < rec_.screens.size() && rec_.screens[nextScreen_].first <= frame_) screen_ = rec_.screens[nextScreen_++].second;
    if (screen) *screen = screen_;
    return dt_;
}

// Appends to out without clearing it. The cursor moves past each event, so a second call in the
// same frame adds nothing.
void Replayer::feed(std::vector<platform::InputEvent>& out) {
    while (nextEvent_ < rec_.events.size() && rec_.events[nextEvent_].first <= frame_) out.push_back(rec_.events[nextEvent_++].second);
}

}  // namespace app
