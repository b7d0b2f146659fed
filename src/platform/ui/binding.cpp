// Bindings: checking them at load and calling them through the registry.
#include "platform/ui/binding.h"

#include "platform/content/json_numbers.h"
#include "platform/content/registry.h"
#include "platform/services/log.h"

namespace platform {

// Takes a binding from JSON to a call in three stages. check refuses a malformed entry, assign
// then copies it without checking again and so must only see values that passed, and callBindings
// finds and runs the operation when an event fires. The target and the operation are looked up
// again at each call, because the object may have gone since loading.
std::string FieldCodec<Binding>::check(const nlohmann::json& v, const RefChecker& refs) {
    if (!v.is_object()) return "expected " + kind();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "target" && it.key() != "op" && it.key() != "arg") return "unknown binding key '" + it.key() + "'";
    if (!v.contains("target")) return "binding has no \"target\"";
    if (!v.contains("op") || !v["op"].is_string() || v["op"].get<std::string>().empty()) return "binding needs \"op\": an operation name";
    if (std::string bad = checkRef(v["target"]); !bad.empty()) return "target: " + bad;
    // An absent "arg" and an explicit null are treated alike.
    const nlohmann::json arg = v.contains("arg") ? v["arg"] : nlohmann::json();
    if (!arg.is_null() && !arg.is_boolean() && !arg.is_number() && !arg.is_string())
        return "arg: expected a number, string or true/false";
    return refs.checkOperation(refId(v["target"]), v["op"].get<std::string>(), arg);
}

void FieldCodec<Binding>::assign(Binding& out, const nlohmann::json& v, const RefResolver& refs) {
    out.target = ObjectRef(refs.object(refId(v["target"])));
    out.op = v["op"].get<std::string>();
    const nlohmann::json arg = v.contains("arg") ? v["arg"] : nlohmann::json();
    opArgFromJson(arg, out.arg);  // checked at load
    // With "arg": 3 a slider's binding is called with 3 whatever the slider's value; without it, a
    // slider at 0.5 passes 0.5.
    out.passValue = arg.is_null();
}

namespace {

// A component's own type info comes first; otherwise the registry is asked by runtime type, as
// typeid on a polymorphic reference gives the derived class.
const TypeInfo* typeOf(const Component& c) {
    return c.typeInfo() ? c.typeInfo() : Registry::instance().find(std::type_index(typeid(c)));
}

}  // namespace

int callBindings(const std::vector<Binding>& bindings, const OpArg& value) {
    int called = 0;
    for (const Binding& b : bindings) {
        SceneObject* target = b.target.get();
        if (!target) {
            diag::warn("ui", "binding '" + b.op + "': its target is gone");
            continue;
        }
        Component* component = nullptr;
        const Operation* op = nullptr;
        const OpArg& given = b.passValue ? value : b.arg;
        // The first component with a matching operation takes the call, so component order matters
        // when two offer the same name.
        for (const auto& c : target->components()) {
            if (const Operation* o = findOperation(typeOf(*c), b.op, given)) {
                component = c.get();
                op = o;
                break;
            }
        }
        if (!op) {
            diag::warn("ui", "binding: '" + target->path() + "' has no operation '" + b.op + "'");
            continue;
        }
        OpArg fitted;
        // The argument is converted to the kind the operation takes. If that fails, the binding is
        // skipped and not counted, and the rest still run.
        if (!coerceArg(op->arg, given, fitted)) {
            diag::warn("ui", "binding '" + b.op + "' takes " + std::string(argKindName(op->arg)));
            continue;
        }
        callOperation(*op, *component, fitted);
        ++called;
    }
    return called;
}

}  // namespace platform
