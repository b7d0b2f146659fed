// FieldCodec: how one authored field type is read from content JSON.
// Each codec checks a value's shape (with reference checks against the file
// being loaded) and then assigns it; assign only ever sees checked values.
//
// Value forms: int, float, bool, string as JSON scalars; vectors as arrays;
// colours as [r,g,b(,a)] in 0..1 or "#rrggbb(aa)"; rotations as Euler degrees
// [x,y,z]; object references "#id"; component references "#id" (the first
// component of the field's type on that object); templates by name; null for
// an empty reference; arrays of any of these.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/content/json_numbers.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/operation.h"
#include "platform/core/scene_object.h"

namespace platform {

class Template;
struct Binding;

// Answers reference questions while a file is checked.
class RefChecker {
public:
    virtual ~RefChecker() = default;
    virtual std::string checkObject(std::string_view id) const = 0;
    // `wanted` is the field's component type, named in the message by its registered name.
    virtual std::string checkComponent(std::string_view id, const std::function<bool(const Component&)>& isType,
                                       std::type_index wanted) const = 0;
    virtual std::string checkTemplate(std::string_view name) const = 0;
    virtual std::string checkOperation(std::string_view id, std::string_view op, const nlohmann::json& arg) const = 0;
};

// Resolves references while objects are built.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual SceneObject* object(std::string_view id) const = 0;
    virtual Component* component(std::string_view id, const std::function<bool(const Component&)>& isType) const = 0;
    virtual const Template* templ(std::string_view name) const = 0;
};

// A reference to a template (a blueprint in content) that can be copied into the scene.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(const Template* t) : template_(t) {}
    // The template, ready to copy; null when none is named or the one named is refused (a
    // template file is read and checked on its first use: `Template::usable`).
    const Template* get() const;
    explicit operator bool() const { return get() != nullptr; }
    // Whether a template is named at all, usable or not.
    bool named() const { return template_ != nullptr; }

private:
    const Template* template_ = nullptr;
};

// A file under the content folder that an authored value names (an animator's controller
// file, say), with the check its contents must pass. The game reads such files when it needs
// them; the content check (`--validate-content`) reads them all up front. A codec whose values
// name files has `static void files(const nlohmann::json& v, std::vector<ContentFileRef>& out)`.
struct ContentFileRef {
    std::string where;  // the place inside the field's value: "" or "[2]"
    std::string path;   // relative to the content folder: "animators/robot.json"
    std::function<std::string(const nlohmann::json&)> check;  // empty string, or what is wrong
};

// "#id" -> "id"; empty when the string is not a reference.
std::string_view refId(const nlohmann::json& v);
std::string checkRef(const nlohmann::json& v);

template <class T, class Enable = void>
struct FieldCodec;  // no codec: a compile error names the type

template <>
struct FieldCodec<int> {
    static std::string kind() { return "an integer"; }
    static std::string check(const nlohmann::json& v, const RefChecker&) { return checkIntValue(v); }
    static void assign(int& out, const nlohmann::json& v, const RefResolver&) { out = intValue(v); }
};

template <>
struct FieldCodec<float> {
    static std::string kind() { return "a number"; }
    static std::string check(const nlohmann::json& v, const RefChecker&) { return checkFloatValue(v); }
    static void assign(float& out, const nlohmann::json& v, const RefResolver&) { out = v.get<float>(); }
};

template <>
struct FieldCodec<double> {
    static std::string kind() { return "a number"; }
    static std::string check(const nlohmann::json& v, const RefChecker&) { return v.is_number() ? "" : "expected a number"; }
    static void assign(double& out, const nlohmann::json& v, const RefResolver&) { out = v.get<double>(); }
};

template <>
struct FieldCodec<bool> {
    static std::string kind() { return "true or false"; }
    static std::string check(const nlohmann::json& v, const RefChecker&) { return v.is_boolean() ? "" : "expected true or false"; }
    static void assign(bool& out, const nlohmann::json& v, const RefResolver&) { out = v.get<bool>(); }
};

template <>
struct FieldCodec<std::string> {
    static std::string kind() { return "a string"; }
    static std::string check(const nlohmann::json& v, const RefChecker&) { return v.is_string() ? "" : "expected a string"; }
    static void assign(std::string& out, const nlohmann::json& v, const RefResolver&) { out = v.get<std::string>(); }
};

template <int N>
struct VecCodec {
    static std::string kind() { return "an array of " + std::to_string(N) + " numbers"; }
    static std::string check(const nlohmann::json& v, const RefChecker&) {
        if (!v.is_array() || v.size() != N) return "expected " + kind();
        for (const auto& e : v)
            if (!e.is_number()) return "expected " + kind();
        for (std::size_t i = 0; i < N; ++i)
            if (std::string bad = checkFloatValue(v[i]); !bad.empty()) return "[" + std::to_string(i) + "]: " + bad;
        return {};
    }
};
template <>
struct FieldCodec<glm::vec2> : VecCodec<2> {
    static void assign(glm::vec2& o, const nlohmann::json& v, const RefResolver&) { o = {v[0].get<float>(), v[1].get<float>()}; }
};
template <>
struct FieldCodec<glm::vec3> : VecCodec<3> {
    static void assign(glm::vec3& o, const nlohmann::json& v, const RefResolver&) {
        o = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
};
template <>
struct FieldCodec<glm::vec4> : VecCodec<4> {
    static void assign(glm::vec4& o, const nlohmann::json& v, const RefResolver&) {
        o = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    }
};

template <>
struct FieldCodec<glm::quat> {
    static std::string kind() { return "Euler degrees [x, y, z]"; }
    static std::string check(const nlohmann::json& v, const RefChecker& r) { return VecCodec<3>::check(v, r); }
    static void assign(glm::quat& o, const nlohmann::json& v, const RefResolver&);
};

template <>
struct FieldCodec<Color> {
    static std::string kind() { return "a colour ([r, g, b, a] in 0..1 or \"#rrggbb\")"; }
    static std::string check(const nlohmann::json& v, const RefChecker&);
    static void assign(Color& o, const nlohmann::json& v, const RefResolver&);
};
bool parseHexColor(std::string_view text, Color& out);  // #rgb, #rgba, #rrggbb, #rrggbbaa

template <>
struct FieldCodec<ObjectRef> {
    static std::string kind() { return "an object reference \"#id\" or null"; }
    static std::string check(const nlohmann::json& v, const RefChecker& refs) {
        if (v.is_null()) return {};
        if (std::string bad = checkRef(v); !bad.empty()) return bad;
        return refs.checkObject(refId(v));
    }
    static void assign(ObjectRef& o, const nlohmann::json& v, const RefResolver& refs) {
        o = v.is_null() ? ObjectRef() : ObjectRef(refs.object(refId(v)));
    }
};

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool isType(const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; }
    static std::string kind() { return "a component reference \"#id\" or null"; }
    static std::string check(const nlohmann::json& v, const RefChecker& refs) {
        if (v.is_null()) return {};
        if (std::string bad = checkRef(v); !bad.empty()) return bad;
        return refs.checkComponent(refId(v), &isType, typeid(C));
    }
    static void assign(Ref<C>& o, const nlohmann::json& v, const RefResolver& refs) {
        o = v.is_null() ? Ref<C>() : Ref<C>(static_cast<C*>(refs.component(refId(v), &isType)));
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static std::string kind() { return "a template name or null"; }
    static std::string check(const nlohmann::json& v, const RefChecker& refs) {
        if (v.is_null()) return {};
        if (!v.is_string()) return "expected a template name";
        return refs.checkTemplate(v.get<std::string>());
    }
    static void assign(TemplateRef& o, const nlohmann::json& v, const RefResolver& refs) {
        o = v.is_null() ? TemplateRef() : TemplateRef(refs.templ(v.get<std::string>()));
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static std::string kind() { return "an array of " + FieldCodec<E>::kind(); }
    static std::string check(const nlohmann::json& v, const RefChecker& refs) {
        if (!v.is_array()) return "expected " + kind();
        for (std::size_t i = 0; i < v.size(); ++i)
            if (std::string bad = FieldCodec<E>::check(v[i], refs); !bad.empty()) return "[" + std::to_string(i) + "]: " + bad;
        return {};
    }
    static void files(const nlohmann::json& v, std::vector<ContentFileRef>& out)
        requires requires(std::vector<ContentFileRef>& o) { FieldCodec<E>::files(v, o); }
    {
        if (!v.is_array()) return;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::size_t first = out.size();
            FieldCodec<E>::files(v[i], out);
            for (std::size_t k = first; k < out.size(); ++k) out[k].where = "[" + std::to_string(i) + "]" + out[k].where;
        }
    }
    static void assign(std::vector<E>& o, const nlohmann::json& v, const RefResolver& refs) {
        o.clear();
        o.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            E e{};
            FieldCodec<E>::assign(e, v[i], refs);
            o[i] = std::move(e);
        }
    }
};

}  // namespace platform
