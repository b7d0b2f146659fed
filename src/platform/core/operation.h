// Operations: a behaviour's public operations, callable by name from content
// (buttons, animation events), scheduled calls and routines started by name.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/core/routine.h"

namespace platform {

class Component;
class SceneObject;
struct TypeInfo;

// The one argument an operation may take.
using OpArg = std::variant<std::monostate, int, float, std::string, bool>;

enum class ArgKind { None, Int, Float, String, Bool };

std::string_view argKindName(ArgKind kind);
ArgKind argKindOf(const OpArg& arg);

struct Operation {
    std::string name;
    ArgKind arg = ArgKind::None;
    bool isRoutine = false;  // returns a Routine: started on its component when called
    // Calls it on `target` (of the registered type). A routine operation returns the
    // routine through `started` instead of running it.
    void (*call)(const Operation& self, Component& target, const OpArg& arg, Routine* started) = nullptr;
    const void* member = nullptr;  // the member function, kept by the registry
};

// Finds an operation of a registered type by name; null if there is none.
const Operation* findOperation(const TypeInfo* type, std::string_view name);
// The same for a call with `given`: when a type has several operations of that name (one
// taking no argument, one an int...), the one taking exactly the given kind, else one taking
// it converted, else one taking no argument, else the first of that name.
const Operation* findOperation(const TypeInfo* type, std::string_view name, const OpArg& given);

// Converts an argument to what the operation takes (int <-> float, none -> default).
// Returns false when it cannot.
bool coerceArg(ArgKind want, const OpArg& given, OpArg& out);

// Calls op on target now: a routine operation is started on target under op's name.
void callOperation(const Operation& op, Component& target, const OpArg& arg);

// The first component of `object` (in component order, `except` left out) whose type has the
// operation `name`; null when none has. How one behaviour reaches another it may not include.
Component* firstAnswering(SceneObject& object, std::string_view name, const Component* except = nullptr);

// Calls `name` on firstAnswering(object, name, except); false (nothing called) when none answers.
bool callFirstAnswering(SceneObject& object, std::string_view name, const OpArg& arg = {},
                        const Component* except = nullptr);

}  // namespace platform
