// Binding: one "call this operation on that object" entry of a button's or slider's event list,
// authored as {"target":"#manager","op":"Paused","arg":3}.
#pragma once

#include <string>
#include <vector>

#include "platform/content/field_codec.h"
#include "platform/core/operation.h"
#include "platform/core/scene_object.h"

namespace platform {

struct Binding {
    ObjectRef target;
    std::string op;
    OpArg arg;             // the authored argument (none when absent)
    bool passValue = false;  // no authored argument: events with a value (sliders) pass theirs
};

// Calls every binding in order through the registry. `value` is passed to bindings that
// have no authored argument (a slider's float); bindings whose target is gone or lacks the
// operation are skipped with a diagnostic. Returns how many were called.
int callBindings(const std::vector<Binding>& bindings, const OpArg& value = {});

template <>
struct FieldCodec<Binding> {
    static std::string kind() { return "a binding {\"target\": \"#id\", \"op\": name, \"arg\": value}"; }
    static std::string check(const nlohmann::json& v, const RefChecker& refs);
    static void assign(Binding& out, const nlohmann::json& v, const RefResolver& refs);
};

}  // namespace platform
