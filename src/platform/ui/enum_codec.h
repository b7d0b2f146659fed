// EnumCodec: reads an enum field from content by name, refusing names it does not know.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/content/field_codec.h"

namespace platform {

// A codec for enum E given a table of {name, value} pairs (Names::table()).
template <class E, class Names>
struct EnumCodec {
    static std::string kind() {
        std::string k = "one of";
        bool first = true;
        for (const auto& [name, value] : Names::table()) {
            k += first ? " \"" : ", \"";
            k += name;
            k += "\"";
            first = false;
        }
        return k;
    }
    static std::string check(const nlohmann::json& v, const RefChecker&) {
        if (v.is_string())
            for (const auto& [name, value] : Names::table())
                if (v.get<std::string>() == name) return {};
        return "expected " + kind();
    }
    static void assign(E& out, const nlohmann::json& v, const RefResolver&) {
        for (const auto& [name, value] : Names::table())
            if (v.get<std::string>() == name) out = value;
    }
    // The name of a value (for messages and traces).
    static std::string_view nameOf(E e) {
        for (const auto& [name, value] : Names::table())
            if (value == e) return name;
        return "?";
    }
};

}  // namespace platform
