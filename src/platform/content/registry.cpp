// Registry: type lookup, and calling operations by name with checked arguments.
#include "platform/content/registry.h"

#include <cassert>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>

#include "platform/core/engine.h"

namespace platform {

// Keeps component types by name and by C++ type, and calls their operations with arguments made to
// fit. make fills the two maps that the find overloads read. findOperation chooses among
// operations of one name by asking coerceArg what fits, and callOperation converts with that same
// function, so choice and call agree on which conversions exist. The registry is one shared
// object, built on first use.
Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

// The maps hold plain pointers to entries owned by types_. Each entry is allocated on its own, so
// the returned reference and those pointers stay good when types_ grows.
TypeInfo& Registry::make(std::string name, std::type_index type) {
    assert(!byName_.count(name) && "component type registered twice");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    TypeInfo& ref = *info;
    byName_[ref.name] = &ref;
    byType_[type] = &ref;
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Names come in the order of registration.
std::vector<std::string> Registry::typeNames() const {
    std::vector<std::string> names;
    for (const auto& t : types_) names.push_back(t->name);
    return names;
}

std::string Registry::nameOf(std::type_index type) const {
    if (const TypeInfo* info = find(type)) return info->name;
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it has to be released with std::free rather
    // than delete.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string("an unregistered type");
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const Operation* TypeInfo::operation(std::string_view n) const {
    for (const Operation& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

// Looks at the name alone: with several operations of that name, the first one is returned
// whatever it takes.
const Operation* findOperation(const TypeInfo* type, std::string_view name) { return type ? type->operation(name) : nullptr; }

// Prefers an exact kind, then a conversion, then an operation that ignores the value, and takes
// the earliest within each group. Given 2.5 and two operations of the name, one taking nothing and
// one taking an int, it picks the int one in either order.
const Operation* findOperation(const TypeInfo* type, std::string_view name, const OpArg& given) {
    if (!type) return nullptr;
    const ArgKind kind = argKindOf(given);
    const Operation* first = nullptr;
    const Operation* converts = nullptr;  // takes the value in another form (int <-> float, a default)
    const Operation* drops = nullptr;     // takes no argument: the value is ignored
    for (const Operation& o : type->operations) {
        if (o.name != name) continue;
        if (o.arg == kind) return &o;
        // Remembered even if the argument does not fit, so a null result means that the type or
        // the name is unknown. callOperation then does nothing with such a pair.
        if (!first) first = &o;
        OpArg unused;
        if (!coerceArg(o.arg, given, unused)) continue;
        if (o.arg == ArgKind::None) {
            if (!drops) drops = &o;
        } else if (!converts) {
            converts = &o;
        }
    }
    if (converts) return converts;
    return drops ? drops : first;
}

std::string_view argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a number";
        case ArgKind::String: return "a string";
        case ArgKind::Bool: return "true or false";
    }
    return "?";
}

// The numbers are positions in the OpArg variant, so this switch must follow the order of its
// alternatives.
ArgKind argKindOf(const OpArg& arg) {
    switch (arg.index()) {
        case 1: return ArgKind::Int;
        case 2: return ArgKind::Float;
        case 3: return ArgKind::String;
        case 4: return ArgKind::Bool;
        default: return ArgKind::None;
    }
}

// Fits an argument to the wanted kind. A missing one becomes 0, 0.0, an empty string or false; int
// and float convert to each other; other mismatches return false and leave out alone.
bool coerceArg(ArgKind want, const OpArg& given, OpArg& out) {
    const ArgKind have = argKindOf(given);
    if (want == have) {
        out = given;
        return true;
    }
    switch (want) {
        case ArgKind::None: out = std::monostate{}; return true;  // an extra argument is ignored
        case ArgKind::Int:
            if (have == ArgKind::None) { out = 0; return true; }
            if (have == ArgKind::Float) {
                const float f = std::get<float>(given);
                // Beyond int (or NaN) a conversion is undefined: such an argument does not fit.
                if (!(f >= -2147483648.0f && f < 2147483648.0f)) return false;
                // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
                out = static_cast<int>(f);
                return true;
            }
            return false;
        case ArgKind::Float:
            if (have == ArgKind::None) { out = 0.0f; return true; }
            // Above 16777216 a float cannot hold every int, so 16777217 becomes 16777216.
            if (have == ArgKind::Int) { out = static_cast<float>(std::get<int>(given)); return true; }
            return false;
        case ArgKind::String:
            if (have == ArgKind::None) { out = std::string(); return true; }
            return false;
        case ArgKind::Bool:
            if (have == ArgKind::None) { out = false; return true; }
            return false;
    }
    return false;
}

void callOperation(const Operation& op, Component& target, const OpArg& arg) {
    OpArg fitted;
    // An argument that does not fit skips the call without any message.
    if (!coerceArg(op.arg, arg, fitted)) return;
    if (op.isRoutine) {
        Routine routine;
        // A routine operation gets an empty Routine by pointer, and what the call leaves in it is
        // moved to the target and started under the operation's name. A plain operation gets null
        // instead.
        op.call(op, target, fitted, &routine);
        target.startRoutine(std::move(routine), op.name);
    } else {
        op.call(op, target, fitted, nullptr);
    }
}

}  // namespace platform
