// InputEvent: comparison and its JSON form (recordings).
#include "platform/input/input_event.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/input/key_names.h"

namespace platform {

namespace {

using json = nlohmann::json;

// Compares input events and converts them to and from the JSON used in recordings. An event is one
// struct with a kind, and each kind uses only some of its fields; equality, toJson and fromJson
// each switch on that kind and must agree on which fields count. In JSON the kind isn't written as
// such: the presence of a member like "key" or "stick" tells it. The small readers above fromJson
// check shape and type, so malformed input ends in an error text instead of an exception.
const char* pressName(ScriptAction::Press p) {
    return p == ScriptAction::Press::Down ? "down" : p == ScriptAction::Press::Up ? "up" : "tap";
}

const char* phaseName(PointerSample::Kind k) {
    return k == PointerSample::Kind::Down ? "down" : k == PointerSample::Kind::Move ? "move" : "up";
}

bool readVec(const json& j, const char* key, glm::vec2& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    // Checked after the conversion, because 1e300 is finite as a JSON double but too large for a
    // float. out has been overwritten by then, even when the result is false.
    return std::isfinite(out.x) && std::isfinite(out.y);
}

bool readBool(const json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

// Returning false lets a caller report and leave in one statement; a null error just drops the
// text.
bool fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

}  // namespace

// Fields the kind doesn't use are ignored, so two key events with different vec values are still
// equal. A new field must be added here as well as in both JSON functions, or recordings lose it
// unnoticed.
bool InputEvent::operator==(const InputEvent& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case Kind::Key:
        case Kind::PadButton: return name == o.name && down == o.down;
        case Kind::PadStick:
        case Kind::PadRightStick: return vec == o.vec;
        case Kind::Pointer: return id == o.id && pointer == o.pointer && vec == o.vec;
        case Kind::PadConnected:
        case Kind::Focus: return down == o.down;
        case Kind::Script:
            return action.verb == o.action.verb && action.name == o.action.name && action.value == o.action.value &&
                   action.press == o.action.press;
    }
    // The switch has no default, so compilers can warn when a new kind is left out; only a value
    // outside the enum gets here.
    return false;
}

json toJson(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Key: return {{"key", e.name}, {"down", e.down}};
        case InputEvent::Kind::PadButton: return {{"pad", e.name}, {"down", e.down}};
        // A float widens to JSON's double without loss, so a finite stick position reads back
        // exactly and passes the exact comparison in operator==.
        case InputEvent::Kind::PadStick: return {{"stick", {e.vec.x, e.vec.y}}};
        case InputEvent::Kind::PadRightStick: return {{"right_stick", {e.vec.x, e.vec.y}}};
        case InputEvent::Kind::Pointer: return {{"pointer", e.id}, {"phase", phaseName(e.pointer)}, {"at", {e.vec.x, e.vec.y}}};
        case InputEvent::Kind::PadConnected: return {{"pad_connected", e.down}};
        case InputEvent::Kind::Focus: return {{"focus", e.down}};
        case InputEvent::Kind::Script: {
            const platform::ScriptAction& a = e.action;
            switch (a.verb) {
                case ScriptAction::Verb::Axis: return {{"script", "axis"}, {"name", a.name}, {"value", a.value}};
                case ScriptAction::Verb::Button:
                case ScriptAction::Verb::Key:
                    return {{"script", a.verb == ScriptAction::Verb::Key ? "key" : "button"}, {"name", a.name}, {"press", pressName(a.press)}};
                case ScriptAction::Verb::Click: return {{"script", "click"}, {"name", a.name}};
                // The one verb without a name, which is why fromJson returns for it before asking
                // for one.
                case ScriptAction::Verb::Quit: return {{"script", "quit"}};
            }
            break;
        }
    }
    // Reached only for enum values outside the cases above. fromJson refuses the empty object as
    // an unknown event.
    return json::object();
}

// out is reset first and then filled step by step, so after a false result it may hold part of an
// event and must not be used. The first matching member decides the kind: an object with both
// "key" and "pad" is read as a key event.
bool fromJson(const json& j, InputEvent& out, std::string* error) {
    out = InputEvent{};
    if (!j.is_object()) return fail(error, "an input event must be a JSON object");
    auto name = [&](const char* key) -> const json* {
        auto it = j.find(key);
        // Gives a pointer into j, or null when the member is absent, not a string or empty. So
        // {"key": ""} isn't taken as a key event and, with nothing else in it, ends as unknown.
        return it != j.end() && it->is_string() && !it->get<std::string>().empty() ? &*it : nullptr;
    };
    if (const json* k = name("key")) {
        out.kind = InputEvent::Kind::Key;
        // Normalized like the binding tables, so a spelling typed by hand yields the same name as
        // the normalized one.
        out.name = normalizeKeyName(k->get<std::string>());
        if (!readBool(j, "down", out.down)) return fail(error, "a key event needs \"down\": true or false");
    } else if (const json* p = name("pad")) {
        out.kind = InputEvent::Kind::PadButton;
        out.name = normalizePadButtonName(p->get<std::string>());
        if (!readBool(j, "down", out.down)) return fail(error, "a pad button event needs \"down\": true or false");
    } else if (j.contains("stick")) {
        out.kind = InputEvent::Kind::PadStick;
        if (!readVec(j, "stick", out.vec)) return fail(error, "a stick event needs \"stick\": [x, y] (finite numbers)");
    } else if (j.contains("right_stick")) {
        out.kind = InputEvent::Kind::PadRightStick;
        if (!readVec(j, "right_stick", out.vec))
            return fail(error, "a right stick event needs \"right_stick\": [x, y] (finite numbers)");
    } else if (j.contains("pointer")) {
        out.kind = InputEvent::Kind::Pointer;
        const json& id = j["pointer"];
        // The range is tested on the wide value before narrowing: 4294967296 would become 0 in a
        // 32-bit int and pass for a valid id.
        if (!id.is_number_integer() || id.get<long long>() < 0 || id.get<long long>() > 1'000'000)
            return fail(error, "a pointer event needs \"pointer\": an id from 0");
        out.id = id.get<int>();
        const json* phase = name("phase");
        // A missing phase becomes an empty string, matches no case and shares the error for a
        // wrong one.
        const std::string ph = phase ? phase->get<std::string>() : "";
        if (ph == "down") out.pointer = PointerSample::Kind::Down;
        else if (ph == "move") out.pointer = PointerSample::Kind::Move;
        else if (ph == "up") out.pointer = PointerSample::Kind::Up;
        else return fail(error, "a pointer event needs \"phase\": down, move or up");
        if (!readVec(j, "at", out.vec)) return fail(error, "a pointer event needs \"at\": [x, y] (finite numbers)");
    } else if (j.contains("pad_connected")) {
        out.kind = InputEvent::Kind::PadConnected;
        if (!readBool(j, "pad_connected", out.down)) return fail(error, "\"pad_connected\" must be true or false");
    } else if (j.contains("focus")) {
        out.kind = InputEvent::Kind::Focus;
        if (!readBool(j, "focus", out.down)) return fail(error, "\"focus\" must be true or false");
    } else if (const json* verb = name("script")) {
        out.kind = InputEvent::Kind::Script;
        ScriptAction& a = out.action;
        const std::string v = verb->get<std::string>();
        const json* n = name("name");
        if (v == "quit") {
            a.verb = ScriptAction::Verb::Quit;
            return true;
        }
        if (!n) return fail(error, "a script " + v + " needs a \"name\"");
        a.name = n->get<std::string>();
        if (v == "axis") {
            a.verb = ScriptAction::Verb::Axis;
            auto value = j.find("value");
            // Written as a negated range so that NaN, for which both comparisons are false, is
            // refused. Testing the double also rejects 1.00000001, which would round to 1 as a
            // float.
            if (value == j.end() || !value->is_number() || !(value->get<double>() >= -1.0 && value->get<double>() <= 1.0))
                return fail(error, "a script axis needs \"value\" in -1..1");
            a.value = value->get<float>();
        } else if (v == "button" || v == "key") {
            a.verb = v == "key" ? ScriptAction::Verb::Key : ScriptAction::Verb::Button;
            // Only key names are normalized; axis, button and click names stay exactly as given,
            // case included.
            if (a.verb == ScriptAction::Verb::Key) a.name = normalizeKeyName(a.name);
            const json* press = name("press");
            const std::string p = press ? press->get<std::string>() : "";
            if (p == "down") a.press = ScriptAction::Press::Down;
            else if (p == "up") a.press = ScriptAction::Press::Up;
            else if (p == "tap" && v == "button") a.press = ScriptAction::Press::Tap;
            else return fail(error, "a script " + v + " needs \"press\": " + (v == "key" ? "down or up" : "down, up or tap"));
        } else if (v == "click") {
            a.verb = ScriptAction::Verb::Click;
        } else {
            return fail(error, "unknown script verb '" + v + "' (expected axis, button, key, click or quit)");
        }
    } else {
        return fail(error, "unknown input event (expected key, pad, stick, right_stick, pointer, pad_connected, focus or script)");
    }
    return true;
}

}  // namespace platform
