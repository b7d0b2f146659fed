// Command line parsing: every flag, with a one-line error for anything unknown or malformed.
#include "app/command_line.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

// Turns the argument words into Options, a request for help or a one-line error. parseCommandLine
// goes through the words once, left to right, filling a local Options; numeric flags pass through
// parseNumber, which wants the whole word to be a number, and then through the range check of
// their own branch. The local Options is copied into the result only after the loop and the checks
// between flags, so a result with help or an error carries no options, even where a failed parse
// has already written to a field.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // stod throws both when the text holds no number and when the number is out of range;
        // either becomes a plain false.
        try {
            std::size_t used = 0;
            out = static_cast<T>(std::stod(text, &used));
            // For "1.5s" stod reads 1.5 and sets used to 3 of 4 characters, so the word is
            // refused. stod also reads "inf" and "nan", which isfinite turns away.
            return used == text.size() && std::isfinite(out);
        } catch (...) {
            return false;
        }
    } else {
        // from_chars takes no leading space or plus sign, and no minus for an unsigned type, so
        // "-1" fails as a seed. Overflow comes back in ec; a tail as in "12x" leaves ptr short of
        // the end.
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && ptr == text.data() + text.size();
    }
}

}  // namespace

// Nothing ties this text to the parser: a new flag needs a branch in parseCommandLine and an entry
// here, and a changed default or range has to be changed in both.
std::string helpText() {
    return R"(Usage: ironshift [options]

  --headless             no window, no OpenGL, no audio device; frames advance by --dt
  --dt S                 real seconds per headless frame (default 0.0166667)
  --frames N             quit after N frames
  --data-dir DIR         saved progress, analytics log, screenshots and F9's recordings
                         (default $XDG_DATA_HOME/ironshift or ~/.local/share/ironshift)
  --content DIR          the content folder (default: beside the binary, then
                         <binary's folder>/../share/ironshift, then the source tree's)
  --scene NAME           start in this scene instead of the splash (any file in content/scenes/)
  --level N              write "selectedlevel" = N to the saved store before the first scene
  --character N          write "Gun" = N to the saved store before the first scene
  --input-script FILE    drive input from FILE: lines "<seconds> <verb> <args>"
  --trace FILE           write a JSON line per event (analytics, store writes, scenes, ...)
  --screenshot FILE.png  save the last frame (window mode)
  --no-ads               run without the advertising service
  --network MODE         none | carrier | lan (default: read the machine's interfaces)
  --seed N               seed the game's random numbers (a run without it picks one,
                         and recordings keep it)
  --record FILE          write a recording of this run to FILE: the seed, the command
                         line, the content's hash and every input event with its frame
  --replay FILE          play a recording back frame for frame (its scene, level,
                         character, seed and input; saved progress is neither read nor
                         written); other content than it was made with: exit 2
  --validate-content [DIR]
                         check every scene and template of the content folder (DIR, or
                         the one --content or the default finds), print each problem on
                         one line naming file, object and field; exit 1 if any
  --autoplay             the bot plays: it presses Start, drives the forms with the player's
                         stick and buttons, and goes on to the next level (Restart on a loss);
                         nothing it earns is saved
  --autoplay-once        the bot plays the current level only; the game quits 1 s after its
                         end panel shows
  --graphics Q           auto | full | fast: how much the 3D view draws for this run
                         (default: display.json's "graphics"; auto picks fast on a
                         software renderer such as llvmpipe, full on a GPU)
  --frame-stats          at the end, print the median frame rate and the 99th percentile frame
                         (after the first 120 frames)
  --physics-threads N    threads that step the physics (default 0: several when the process
                         may use four cores or more; 1: one). The simulation is the same for any N.
  --attract-delay S      seconds the main menu waits untouched before the bot plays a demo
                         round behind a "press any key" banner (default 30; 0: never)
  --help                 this text
)";
}

// Expects the words without the program's name, which would be refused as an unknown option. Stops
// at the first error. When a flag with a value is repeated, the later value replaces the earlier
// one.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options o;
    std::optional<std::string> validateDir;  // --validate-content DIR
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as it stands, even one starting with "-", which is how "--level -1"
        // gets its number. Moving i here makes the loop skip that word; a stays bound to the flag
        // itself, so messages still name the flag.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                result.error = "option " + a + " needs a value (see --help)";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Returns a copy of the result with the error set and options still empty, so a branch can
        // return it directly.
        auto bad = [&](const std::string& v, const char* what) {
            result.error = "bad value for " + a + ": \"" + v + "\" (expected " + what + ")";
            return result;
        };
        std::string v;
        // Ends the parse at once: words after --help are not looked at, but a bad word before it
        // has already returned its error.
        if (a == "--help" || a == "-h") {
            result.help = true;
            return result;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--no-ads") {
            o.noAds = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--autoplay-once") {
            // Sets both flags, so --autoplay-once works without --autoplay beside it.
            o.autoplay = true;
            o.autoplayOnce = true;
        } else if (a == "--frame-stats") {
            o.frameStats = true;
        } else if (a == "--graphics") {
            if (!value(v)) return result;
            // Parsed into a local first, so the optional is set only by a valid word; left empty,
            // it means the flag was not given and display.json decides.
            platform::GraphicsQuality q{};
            if (!platform::parseGraphicsQuality(v, q)) return bad(v, "auto, full or fast");
            o.graphics = q;
        } else if (a == "--attract-delay") {
            if (!value(v)) return result;
            // Both ends are allowed: 0 turns the demo off and 86400 is one day.
            if (!parseNumber(v, o.attractDelay) || !(o.attractDelay >= 0.0) || o.attractDelay > 86400.0)
                return bad(v, "seconds from 0 to 86400");
        } else if (a == "--dt") {
            if (!value(v)) return result;
            // Unlike the delay above, 0 is refused, since time would not advance between frames;
            // 10 itself is allowed.
            if (!parseNumber(v, o.dt) || o.dt <= 0.0 || o.dt > 10.0) return bad(v, "seconds between 0 and 10");
        } else if (a == "--frames") {
            if (!value(v)) return result;
            // 0 is a valid count. The default of -1 means no limit and cannot be given as a word.
            if (!parseNumber(v, o.frames) || o.frames < 0) return bad(v, "a whole number >= 0");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return result;
            // An empty word gets past value(), but an empty dataDir stands for the default folder,
            // so it is refused rather than taken as "not given". v is still empty here and shows
            // as "" in the message, just like the word itself.
            if (o.dataDir.empty()) return bad(v, "a folder");
        } else if (a == "--content") {
            if (!value(o.contentDir)) return result;
            if (o.contentDir.empty()) return bad(v, "a folder");
        } else if (a == "--scene") {
            if (!value(o.scene)) return result;
            if (o.scene.empty()) return bad(v, "a scene name");
        } else if (a == "--level") {
            if (!value(v)) return result;
            // Only the form is checked here: negative numbers pass, and a number too large for int
            // fails. The optional keeps a given 0 apart from a flag that was not used.
            int n = 0;
            if (!parseNumber(v, n)) return bad(v, "a whole number");
            o.level = n;
        } else if (a == "--character") {
            if (!value(v)) return result;
            int n = 0;
            if (!parseNumber(v, n)) return bad(v, "a whole number");
            o.character = n;
        } else if (a == "--input-script") {
            if (!value(o.inputScript)) return result;
        } else if (a == "--trace") {
            if (!value(o.tracePath)) return result;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return result;
            // The length test comes first because size() - 4 would wrap around on a shorter name.
            // It also asks for a character before the ending: "a.png" has 5 and passes, ".png" has
            // 4 and fails. The match is case-sensitive, so "a.PNG" is refused.
            if (o.screenshot.size() < 5 || o.screenshot.substr(o.screenshot.size() - 4) != ".png") return bad(o.screenshot, "a .png file");
        } else if (a == "--network") {
            if (!value(o.network)) return result;
            if (o.network != "none" && o.network != "carrier" && o.network != "lan") return bad(o.network, "none, carrier or lan");
        } else if (a == "--seed") {
            if (!value(v)) return result;
            // 0 is a valid seed, so the optional, not the value, tells whether one was given.
            unsigned long long n = 0;
            if (!parseNumber(v, n)) return bad(v, "a whole number >= 0");
            o.seed = n;
        } else if (a == "--record") {
            if (!value(o.recordFile)) return result;
            if (o.recordFile.empty()) return bad(o.recordFile, "a file");
        } else if (a == "--replay") {
            if (!value(o.replayFile)) return result;
            if (o.replayFile.empty()) return bad(o.replayFile, "a file");
        } else if (a == "--validate-content") {
            o.validateContent = true;
            // The folder is optional: the next word is it unless it is another option.
            if (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0) validateDir = args[++i];
        } else if (a == "--physics-threads") {
            if (!value(v)) return result;
            if (!parseNumber(v, o.physicsThreads) || o.physicsThreads < 0 || o.physicsThreads > 16)
                return bad(v, "a whole number from 0 to 16");
        } else {
            // Also reached by a bare word that no flag took, since there are no positional
            // arguments.
            result.error = "unknown option \"" + a + "\" (see --help)";
            return result;
        }
    }
    // Checked after the loop so that the order of the two flags makes no difference.
    if (!o.recordFile.empty() && !o.replayFile.empty()) {
        result.error = "--record and --replay cannot go together (a replay is not recorded again)";
        return result;
    }
    // The folder waits in validateDir until here; written straight to contentDir it would hide a
    // clash with --content, or be overwritten by it, depending on their order.
    if (validateDir) {
        if (!o.contentDir.empty()) {
            result.error = "--validate-content DIR and --content DIR both name the folder; give it once";
            return result;
        }
        o.contentDir = *validateDir;
    }
    // Keeps the words as given, flags and values alike, not the options parsed from them.
    o.commandLine = args;
    result.options = o;
    return result;
}

}  // namespace app
