// Range checks for numbers in content.
#include "platform/content/json_numbers.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {
namespace {

// Guards the step from JSON numbers to int, float and OpArg. The check functions return an empty
// string or a message, and intValue converts without testing what checkIntValue has passed.
// opArgFromJson runs check and conversion together and picks the form of the argument from the
// JSON type.
constexpr double kIntMin = std::numeric_limits<int>::min();
constexpr double kIntMax = std::numeric_limits<int>::max();
constexpr double kFloatMax = std::numeric_limits<float>::max();

std::string outOfIntRange(const nlohmann::json& v) {
    return "expected an integer from -2147483648 to 2147483647, got " + v.dump();
}

}  // namespace

std::string checkIntValue(const nlohmann::json& v) {
    // Unsigned values come first because is_number_integer is true for them too, and reading
    // 18446744073709551615 as a signed 64-bit value would give -1, which looks in range.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kIntMax) ? "" : outOfIntRange(v);
    if (v.is_number_integer()) {
        const std::int64_t i = v.get<std::int64_t>();
        return i >= static_cast<std::int64_t>(kIntMin) && i <= static_cast<std::int64_t>(kIntMax) ? "" : outOfIntRange(v);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d != std::floor(d)) return "expected an integer";  // also NaN and infinities
        // A double holds both int limits exactly, so the comparison needs no margin.
        return d >= kIntMin && d <= kIntMax ? "" : outOfIntRange(v);
    }
    return "expected an integer";
}

int intValue(const nlohmann::json& v) {
    if (v.is_number_float()) return static_cast<int>(v.get<double>());
    // An accepted unsigned value is at most 2147483647, so reading it as signed does not change
    // it.
    return static_cast<int>(v.get<std::int64_t>());
}

std::string checkFloatValue(const nlohmann::json& v) {
    if (!v.is_number()) return "expected a number";
    const double d = v.get<double>();
    // The comparison is negated so that NaN, which fails every ordering test, is refused as well.
    if (!(std::fabs(d) <= kFloatMax)) return "the number " + v.dump() + " is out of range (at most ±3.4e38)";
    return {};
}

std::string opArgFromJson(const nlohmann::json& v, OpArg& out) {
    if (v.is_null()) out = std::monostate{};
    else if (v.is_boolean()) out = v.get<bool>();
    else if (v.is_string()) out = v.get<std::string>();
    else if (v.is_number_integer()) {
        // The JSON spelling decides the form: 3 becomes an int, while 3.0 goes to the next branch
        // and becomes a float. A refused number leaves out untouched.
        if (std::string bad = checkIntValue(v); !bad.empty()) return "argument: " + bad;
        out = intValue(v);
    } else if (v.is_number()) {
        if (std::string bad = checkFloatValue(v); !bad.empty()) return "argument: " + bad;
        out = v.get<float>();
    } else {
        return "an operation argument must be a number, string or boolean";
    }
    return {};
}

}  // namespace platform
