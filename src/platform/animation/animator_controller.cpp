// AnimatorController and Avatar: reading them from JSON, sampling tracks.
#include "platform/animation/animator_controller.h"
#include "platform/content/content_name.h"

#include <algorithm>

#include "platform/content/json_numbers.h"

namespace platform {

// Reads controllers and avatars from JSON and interpolates their keyframes. The parsers return an
// empty string on success and a message on failure, when the output may be partly filled. A
// controller's parameters, clips, states and transitions are read in that order, because later
// sections are checked against names from earlier ones. The field codecs at the end share these
// parsers: check and files judge authored content, while assign keeps a file name for later
// loading or builds an inline value.
glm::vec3 AnimTrack::sample(float t) const {
    if (times.empty() || values.empty()) return glm::vec3(0.0f);
    // Outside the keys the nearest end value is held.
    if (t <= times.front()) return values.front();
    if (t >= times.back()) return values[std::min(values.size(), times.size()) - 1];
    // Finds the first key after t; the two returns above ensure there is one on either side. With
    // keys at 0, 1 and 3 and t at 2, i is 2 and the mix is 0.5. Two inner keys at one time make a
    // step, since the search moves past both.
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    const std::size_t i = static_cast<std::size_t>(it - times.begin());
    const float a = times[i - 1], b = times[i];
    const float u = b > a ? (t - a) / (b - a) : 1.0f;
    return glm::mix(values[i - 1], values[i], u);
}

// The first match wins, so a repeated name hides the later state. The pointer leads into the
// vector and is lost if states grows.
const AnimState* AnimatorController::state(std::string_view n) const {
    for (const AnimState& s : states)
        if (s.name == n) return &s;
    return nullptr;
}

const AnimClip* AnimatorController::clip(std::string_view n) const {
    for (const AnimClip& c : clips)
        if (c.name == n) return &c;
    return nullptr;
}

namespace {

using nlohmann::json;

std::string readKeys(const json& keys, AnimTrack& out, const std::string& where) {
    if (!keys.is_array()) return where + ": keys must be an array of [time, x, y, z]";
    float last = -1e30f;
    for (const json& k : keys) {
        if (!k.is_array() || k.size() != 4) return where + ": each key is [time, x, y, z]";
        for (const json& e : k)
            if (!e.is_number()) return where + ": key values must be numbers";
        const float t = k[0].get<float>();
        // Equal times pass, which is how a step is written. Going backwards is refused because
        // sample() searches by halves and needs sorted times.
        if (t < last) return where + ": key times must not go backwards";
        last = t;
        // Times and values are added as a pair, so sample() can use one index for both.
        out.times.push_back(t);
        out.values.push_back({k[1].get<float>(), k[2].get<float>(), k[3].get<float>()});
    }
    return {};
}

std::string readClip(const json& c, AnimClip& clip) {
    if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) return "a clip needs a \"name\"";
    clip.name = c["name"].get<std::string>();
    const std::string where = "clip \"" + clip.name + "\"";
    if (c.contains("length")) {
        // Loop wrapping and normalised times divide by the length.
        if (!c["length"].is_number() || c["length"].get<float>() <= 0) return where + ": length must be a positive number";
        clip.length = c["length"].get<float>();
    }
    if (c.contains("loop")) {
        if (!c["loop"].is_boolean()) return where + ": loop must be true or false";
        clip.loop = c["loop"].get<bool>();
    }
    if (c.contains("tracks")) {
        if (!c["tracks"].is_array()) return where + ": tracks must be an array";
        for (const json& t : c["tracks"]) {
            AnimTrack track;
            if (!t.is_object() || !t.contains("part") || !t["part"].is_string()) return where + ": a track needs a \"part\"";
            track.part = t["part"].get<std::string>();
            const std::string prop = t.value("property", std::string("position"));
            if (prop == "position") track.property = AnimProperty::Position;
            else if (prop == "rotation") track.property = AnimProperty::Rotation;
            else if (prop == "scale") track.property = AnimProperty::Scale;
            else return where + ": property must be position, rotation or scale";
            // Missing keys count as an empty array, which is accepted; sample() then gives zero
            // for the track.
            if (std::string bad = readKeys(t.value("keys", json::array()), track, where + " track " + track.part); !bad.empty()) return bad;
            clip.tracks.push_back(std::move(track));
        }
    }
    if (c.contains("rootMotion"))
        if (std::string bad = readKeys(c["rootMotion"], clip.rootPosition, where + " rootMotion"); !bad.empty()) return bad;
    // The same four-number keys as the other tracks, though the animator takes only y from them,
    // as a turn in degrees.
    if (c.contains("rootRotation"))
        if (std::string bad = readKeys(c["rootRotation"], clip.rootRotation, where + " rootRotation"); !bad.empty()) return bad;
    if (c.contains("events")) {
        if (!c["events"].is_array()) return where + ": events must be an array";
        for (const json& e : c["events"]) {
            AnimEvent ev;
            if (!e.is_object() || !e.contains("function") || !e["function"].is_string()) return where + ": an event needs a \"function\"";
            ev.function = e["function"].get<std::string>();
            if (!e.contains("time") || !e["time"].is_number()) return where + ": event \"" + ev.function + "\" needs a normalised \"time\"";
            // A fraction of the clip, not seconds: 0.5 in a 2 second clip is reached after 1
            // second. The range is not checked, and a clip that does not loop never reaches a
            // value above 1.
            ev.normalizedTime = e["time"].get<float>();
            if (e.contains("arg")) {
                // Converted while reading, so a bad argument stops the load and is not left to be
                // found when the event fires.
                if (std::string bad = opArgFromJson(e["arg"], ev.argument); !bad.empty())
                    return where + ": event \"" + ev.function + "\": " + bad;
            }
            clip.events.push_back(std::move(ev));
        }
    }
    return {};
}

std::string readCondition(const json& c, AnimCondition& out) {
    if (!c.is_object() || !c.contains("parameter") || !c["parameter"].is_string()) return "a condition needs a \"parameter\"";
    out.parameter = c["parameter"].get<std::string>();
    // A condition with only a parameter means that it must be non-zero. The threshold matters to
    // the four comparing modes and is ignored by if and ifnot.
    const std::string mode = c.value("mode", std::string("if"));
    static const std::map<std::string, AnimConditionMode, std::less<>> modes{
        {"if", AnimConditionMode::If},           {"ifnot", AnimConditionMode::IfNot},   {"greater", AnimConditionMode::Greater},
        {"less", AnimConditionMode::Less},       {"equals", AnimConditionMode::Equals}, {"notequal", AnimConditionMode::NotEqual}};
    auto it = modes.find(mode);
    if (it == modes.end()) return "condition on \"" + out.parameter + "\": mode must be if, ifnot, greater, less, equals or notequal";
    out.mode = it->second;
    if (c.contains("threshold")) {
        if (!c["threshold"].is_number()) return "condition on \"" + out.parameter + "\": threshold must be a number";
        out.threshold = c["threshold"].get<float>();
    }
    return {};
}

}  // namespace

std::string parseAnimatorController(const json& j, AnimatorController& out) {
    if (!j.is_object()) return "an animator controller must be an object";
    // Clears what an earlier parse left in the object, as the lists below are only appended to.
    out = AnimatorController{};
    out.name = j.value("name", std::string());
    for (const json& p : j.value("parameters", json::array())) {
        AnimParameter param;
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) return "a parameter needs a \"name\"";
        param.name = p["name"].get<std::string>();
        const std::string type = p.value("type", std::string("float"));
        if (type == "float") param.type = AnimParamType::Float;
        else if (type == "int") param.type = AnimParamType::Int;
        else if (type == "bool") param.type = AnimParamType::Bool;
        else if (type == "trigger") param.type = AnimParamType::Trigger;
        else return "parameter \"" + param.name + "\": type must be float, int, bool or trigger";
        if (p.contains("default")) {
            const json& d = p["default"];
            // The animator stores parameters of all types as floats, so true becomes 1 and false
            // 0. The default is not compared with the declared type.
            if (d.is_boolean()) param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
            else if (d.is_number()) param.defaultValue = d.get<float>();
            else return "parameter \"" + param.name + "\": default must be a number or bool";
        }
        out.parameters.push_back(std::move(param));
    }
    for (const json& c : j.value("clips", json::array())) {
        AnimClip clip;
        if (std::string bad = readClip(c, clip); !bad.empty()) return bad;
        out.clips.push_back(std::move(clip));
    }
    for (const json& s : j.value("states", json::array())) {
        AnimState st;
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return "a state needs a \"name\"";
        st.name = s["name"].get<std::string>();
        st.clip = s.value("clip", std::string());
        // A speed that is not a number is passed over and the default stays, unlike a bad name,
        // which fails the parse.
        if (s.contains("speed") && s["speed"].is_number()) st.speed = s["speed"].get<float>();
        st.speedParameter = s.value("speedParameter", std::string());
        if (!st.speedParameter.empty()) {
            const auto p = std::find_if(out.parameters.begin(), out.parameters.end(),
                                        [&](const AnimParameter& a) { return a.name == st.speedParameter; });
            // The animator multiplies the state's speed by this value. Parameters are already
            // complete here, so the check does not depend on the order of sections in the JSON.
            if (p == out.parameters.end() || p->type != AnimParamType::Float)
                return "state \"" + st.name + "\": speedParameter \"" + st.speedParameter + "\" is not a float parameter";
        }
        // A state may go without a clip, but one that is named must exist.
        if (!st.clip.empty() && !out.clip(st.clip)) return "state \"" + st.name + "\": no clip named \"" + st.clip + "\"";
        out.states.push_back(std::move(st));
    }
    // The first state is the default when none is named. With no states the name stays empty and
    // the animator has nothing to run.
    out.defaultState = j.value("defaultState", out.states.empty() ? std::string() : out.states.front().name);
    if (!out.defaultState.empty() && !out.state(out.defaultState)) return "defaultState \"" + out.defaultState + "\" is not a state";
    // The authored order is kept, and the animator takes the first transition that passes, so
    // moving an entry changes its priority.
    for (const json& t : j.value("transitions", json::array())) {
        AnimTransition tr;
        if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) return "a transition needs a \"to\" state";
        tr.to = t["to"].get<std::string>();
        tr.from = t.value("from", std::string());
        // Any, * and a missing source all become an empty name, which the animator reads as any
        // state. A state actually called Any therefore cannot be named as a source.
        if (tr.from == "Any" || tr.from == "*") tr.from.clear();
        if (!out.state(tr.to)) return "transition to unknown state \"" + tr.to + "\"";
        if (!tr.from.empty() && !out.state(tr.from)) return "transition from unknown state \"" + tr.from + "\"";
        // A negative duration becomes 0, which the animator treats as a cut.
        if (t.contains("duration") && t["duration"].is_number()) tr.duration = std::max(0.0f, t["duration"].get<float>());
        if (t.contains("exitTime") && t["exitTime"].is_number()) {
            // The flag keeps an exit time of 0 apart from none: without conditions, 0 leaves at
            // the first evaluation, while none never leaves.
            tr.hasExitTime = true;
            tr.exitTime = t["exitTime"].get<float>();
        }
        for (const json& c : t.value("conditions", json::array())) {
            AnimCondition cond;
            if (std::string bad = readCondition(c, cond); !bad.empty()) return bad;
            bool known = false;
            for (const AnimParameter& p : out.parameters) known = known || p.name == cond.parameter;
            // Refused at load because the animator would only treat the condition as failed, and
            // the transition would silently never fire.
            if (!known) return "condition on unknown parameter \"" + cond.parameter + "\"";
            tr.conditions.push_back(std::move(cond));
        }
        out.transitions.push_back(std::move(tr));
    }
    return {};
}

std::string parseAvatar(const json& j, Avatar& out) {
    if (!j.is_object()) return "an avatar must be an object";
    out = Avatar{};
    out.name = j.value("name", std::string());
    const json parts = j.value("parts", json::object());
    if (!parts.is_object()) return "avatar parts must be an object of part name -> child path";
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        if (!it.value().is_string()) return "avatar part \"" + it.key() + "\" must name a child path";
        // The path is searched from the animator's object, and an empty path means that object
        // itself.
        out.parts[it.key()] = it.value().get<std::string>();
    }
    return {};
}

// A name without a dot gets the extension: run becomes animators/run.json, while run.v2 is kept as
// animators/run.v2. A rejected name gives an empty string, which callers take as no file.
std::string animatorFile(std::string_view name) {
    const std::string n(name);
    if (!isSafeContentName(n)) return {};
    return "animators/" + (n.find('.') == std::string::npos ? n + ".json" : n);
}

namespace {

// A named file: one reference whose contents must parse as `T`.
template <class T>
void namedFile(const json& v, std::string (*parse)(const json&, T&), std::vector<ContentFileRef>& out) {
    // Only a string names a file; an inline object is judged by check().
    if (!v.is_string()) return;
    const std::string path = animatorFile(v.get<std::string>());
    if (path.empty()) return;  // the field's own check names a bad name
    // The parsed value is thrown away, as only the message matters. The parser is captured by
    // value, so the closure can be called after this function has returned.
    out.push_back({"", path, [parse](const json& j) {
                       T parsed;
                       return parse(j, parsed);
                   }});
}

}  // namespace

void FieldCodec<AnimatorControllerRef>::files(const json& v, std::vector<ContentFileRef>& out) {
    namedFile<AnimatorController>(v, &parseAnimatorController, out);
}

void FieldCodec<AvatarRef>::files(const json& v, std::vector<ContentFileRef>& out) { namedFile<Avatar>(v, &parseAvatar, out); }

std::string FieldCodec<AnimatorControllerRef>::check(const nlohmann::json& v, const RefChecker&) {
    // Null is a valid value and means that no controller is set.
    if (v.is_null()) return {};
    // Only the name is judged here; the contents are left to the closure that files() adds.
    if (v.is_string()) return isSafeContentName(v.get<std::string>()) ? "" : "expected a plain file name in animators/";
    AnimatorController c;
    return parseAnimatorController(v, c);
}

void FieldCodec<AnimatorControllerRef>::assign(AnimatorControllerRef& o, const nlohmann::json& v, const RefResolver&) {
    // Emptied first so that null clears the reference and an old inline controller cannot remain
    // beside a new file name, where useController would prefer it.
    o = {};
    if (v.is_string()) {
        o.file = v.get<std::string>();
    } else if (v.is_object()) {
        auto c = std::make_shared<AnimatorController>();
        // The message is dropped here, so the value is expected to have passed check() first.
        parseAnimatorController(v, *c);
        o.controller = std::move(c);
    }
}

std::string FieldCodec<AvatarRef>::check(const nlohmann::json& v, const RefChecker&) {
    if (v.is_null()) return {};
    if (v.is_string()) return isSafeContentName(v.get<std::string>()) ? "" : "expected a plain file name in animators/";
    Avatar a;
    return parseAvatar(v, a);
}

void FieldCodec<AvatarRef>::assign(AvatarRef& o, const nlohmann::json& v, const RefResolver&) {
    // Emptied for the same reason: useAvatar takes an inline avatar before a file.
    o = {};
    if (v.is_string()) {
        o.file = v.get<std::string>();
    } else if (v.is_object()) {
        auto a = std::make_shared<Avatar>();
        parseAvatar(v, *a);
        o.avatar = std::move(a);
    }
}

}  // namespace platform
