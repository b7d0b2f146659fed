// Recordings as JSON lines: the writer and the strict reader.
#include "app/recording.h"

#include <cmath>

namespace app {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Writes a recording as one JSON object per line and reads it back into sparse lists. The writer
// puts down a frame time or screen size only when it changes, and the reader keeps each with the
// frame it starts at, so a frame without lines is normal. The header must be the first line, frame
// numbers may not fall, and nothing may follow the end line. The reader takes only this exact
// version number, so writer and reader have to change together.
constexpr int kVersion = 1;
// Far beyond any run (a year at 1000 frames a second); a number past it is not ours.
constexpr std::uint64_t kMaxFrames = 1ull << 45;

json vec2(glm::vec2 v) { return json::array({v.x, v.y}); }

// Negative numbers and fractions are refused along with anything from kMaxFrames up; out is
// untouched on failure. It also reads the end count and the question numbers.
bool readFrame(const json& j, const char* key, std::uint64_t& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_unsigned() || it->get<std::uint64_t>() >= kMaxFrames) return false;
    out = it->get<std::uint64_t>();
    return true;
}

}  // namespace

bool RecordingWriter::open(const fs::path& file, const RecordingHeader& h, std::string* error) {
    std::error_code ec;
    // A failure here is not reported by itself: the open below then fails and gives the message.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        if (error) *error = "cannot write the recording " + file.string();
        return false;
    }
    // Forgetting the last values makes the first frame write both its dt and its screen line,
    // which readRecording() demands at frame 0.
    dt_.reset();
    screen_.reset();
    line({{"ironshift_recording", kVersion},
          {"seed", h.seed},
          {"command_line", h.commandLine},
          {"content_hash", h.contentHash},
          {"start", h.start},
          {"scene", h.scene},
          {"state", h.state}});
    // The header has been flushed by now, so the stream's state also tells whether it could be
    // written.
    return static_cast<bool>(out_);
}

void RecordingWriter::line(const json& j) {
    if (!out_.is_open()) return;
    // Bytes that are not valid UTF-8 are replaced, where the default handler would throw. Line
    // breaks inside strings are escaped, so each object stays on one line.
    out_ << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    // Without the flush, lines still in the stream's buffer would be lost when the process is
    // killed.
    out_.flush();
}

// The comparison is exact, with no tolerance, so that a replay gets the same seconds. If frames 0
// to 99 last 0.016 and frame 100 lasts 0.02, only frames 0 and 100 get a dt line.
void RecordingWriter::frame(std::uint64_t index, const RecordedFrame& f) {
    if (!dt_ || *dt_ != f.dt) line({{"f", index}, {"dt", f.dt}});
    if (!screen_ || *screen_ != f.screen) line({{"f", index}, {"screen", vec2(f.screen)}});
    dt_ = f.dt;
    screen_ = f.screen;
    for (const platform::InputEvent& e : f.events) line({{"f", index}, {"input", platform::toJson(e)}});
}

void RecordingWriter::network(std::uint64_t frame, const NetworkAnswer& a) {
    line({{"f", frame}, {"network", std::string(platform::toString(a.value))}, {"query", a.query}});
}

bool RecordingWriter::finish(std::uint64_t frames) {
    line({{"end", frames}});
    // A stream's error state stays set once a write fails, so this one check covers every line
    // since open(). It is read before close() so that it speaks for the writes.
    const bool ok = static_cast<bool>(out_);
    out_.close();
    return ok;
}

bool readRecording(const fs::path& file, Recording& out, std::string* error) {
    out = Recording{};
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // Opening a directory as a stream can succeed on Linux and fail only when read, hence the
    // separate check.
    if (!in || fs::is_directory(file, ec)) {
        if (error) *error = "cannot read the file";
        return false;
    }
    std::string text;
    std::size_t lineNo = 0;
    // Clears out as well, so a refused file never leaves half a recording with the caller.
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
        out = Recording{};
        return false;
    };
    std::uint64_t lastFrame = 0;
    bool anyFrame = false;
    while (std::getline(in, text)) {
        ++lineNo;
        if (text.empty()) continue;
        // With exceptions off, bad JSON comes back as a discarded value. A last line cut short by
        // a kill is refused here too.
        const json j = json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
        if (lineNo == 1) {
            if (!j.contains("ironshift_recording") || j["ironshift_recording"] != kVersion)
                return fail("not an Ironshift recording (version " + std::to_string(kVersion) + ")");
            RecordingHeader& h = out.header;
            if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return fail("\"seed\" must be a whole number");
            h.seed = j["seed"].get<std::uint64_t>();
            if (!j.contains("command_line") || !j["command_line"].is_array()) return fail("\"command_line\" must be a list of words");
            for (const json& w : j["command_line"]) {
                if (!w.is_string()) return fail("\"command_line\" must be a list of words");
                h.commandLine.push_back(w.get<std::string>());
            }
            if (!j.contains("content_hash") || !j["content_hash"].is_string()) return fail("\"content_hash\" must be text");
            h.contentHash = j["content_hash"].get<std::string>();
            if (!j.contains("start") || (j["start"] != "run" && j["start"] != "scene")) return fail("\"start\" must be \"run\" or \"scene\"");
            h.start = j["start"].get<std::string>();
            if (!j.contains("scene") || !j["scene"].is_string() || (h.start == "scene" && j["scene"].get<std::string>().empty()))
                return fail("\"scene\" must name the scene a \"scene\" start builds");
            h.scene = j["scene"].get<std::string>();
            if (!j.contains("state") || !j["state"].is_object()) return fail("\"state\" must be an object");
            h.state = j["state"];
            continue;
        }
        if (out.ended) return fail("nothing may follow the \"end\" line");
        if (j.contains("end")) {
            std::uint64_t end = 0;
            if (!readFrame(j, "end", end) || j.size() != 1) return fail("\"end\" must be the number of frames played");
            // The end is a count while frames are numbered from 0: if the last line is for frame
            // 1199, the end must be at least 1200. It may be more, as the frames after that may
            // have had nothing to write.
            if (anyFrame && end <= lastFrame) return fail("\"end\" is before the last frame recorded");
            out.frames = end;
            out.ended = true;
            continue;
        }
        std::uint64_t f = 0;
        // The exact field count refuses lines with extra or unknown fields instead of ignoring
        // them.
        const std::size_t fields = j.contains("network") ? 3 : 2;  // a network answer also names its question
        if (!readFrame(j, "f", f) || j.size() != fields) return fail("expected {\"f\": frame, ...} with one more field");
        // Equal frame numbers are fine, since one frame can have a dt, a screen and several input
        // lines.
        if (anyFrame && f < lastFrame) return fail("frame " + std::to_string(f) + " comes after frame " + std::to_string(lastFrame));
        if (j.contains("dt")) {
            // The type test has to come first, because get<double>() throws on a value that is not
            // a number.
            if (!j["dt"].is_number() || !std::isfinite(j["dt"].get<double>()) || j["dt"].get<double>() < 0.0 || j["dt"].get<double>() > 3600.0)
                return fail("\"dt\" must be seconds from 0 to 3600");
            out.dts.emplace_back(f, j["dt"].get<double>());
        } else if (j.contains("screen")) {
            const json& s = j["screen"];
            if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number()) return fail("\"screen\" must be [width, height]");
            const glm::vec2 size(s[0].get<float>(), s[1].get<float>());
            // Written as a negated range so that a NaN, for which every comparison is false, would
            // be refused as well.
            if (!(size.x >= 1.0f && size.x <= 65536.0f && size.y >= 1.0f && size.y <= 65536.0f))
                return fail("\"screen\" must be [width, height] in pixels");
            out.screens.emplace_back(f, size);
        } else if (j.contains("input")) {
            platform::InputEvent e;
            std::string bad;
            if (!platform::fromJson(j["input"], e, &bad)) return fail(bad);
            out.events.emplace_back(f, std::move(e));
        } else if (j.contains("network")) {
            const auto value = j["network"].is_string() ? platform::parseReachability(j["network"].get<std::string>()) : std::nullopt;
            std::uint64_t query = 0;
            if (!value || !readFrame(j, "query", query)) return fail("a network answer needs \"network\": none, carrier or lan and \"query\"");
            // A repeated question number is refused too, so the list is strictly ascending.
            if (!out.network.empty() && query <= out.network.back().query) return fail("network answers must come in question order");
            out.network.push_back({query, *value});
        } else {
            return fail("unknown line (expected dt, screen, input, network or end)");
        }
        lastFrame = f;
        anyFrame = true;
    }
    if (lineNo == 0) return fail("the file is empty");
    // A killed game leaves no end line: everything recorded is played.
    if (!out.ended) out.frames = anyFrame ? lastFrame + 1 : 0;
    // The replayer carries the last dt and screen forward, so frame 0 has to supply both. A
    // recording of no frames needs neither.
    if (out.frames > 0 && (out.dts.empty() || out.dts.front().first != 0 || out.screens.empty() || out.screens.front().first != 0))
        return fail("the first frame has no \"dt\" or \"screen\" line");
    return true;
}

}  // namespace app
