// Numbers read from content: a whole-number field takes only values an int holds, a
// number field only values a float holds; anything else is refused at load, never
// converted (out of range, a conversion is undefined or a silently wrong value).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/operation.h"

namespace platform {

// Empty when v is a whole number from -2147483648 to 2147483647 (3 and 3.0 alike); otherwise
// what is wrong, naming the range.
std::string checkIntValue(const nlohmann::json& v);
int intValue(const nlohmann::json& v);  // of a value checkIntValue accepted

// Empty when v is a number a float holds (within about ±3.4e38).
std::string checkFloatValue(const nlohmann::json& v);

// An operation argument as authored: null, true/false, a whole number in int range, another
// number in float range, or a string. Empty with `out` set, or what is wrong.
std::string opArgFromJson(const nlohmann::json& v, OpArg& out);

}  // namespace platform
