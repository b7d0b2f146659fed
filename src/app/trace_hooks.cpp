// Hooks that send the store's writes and the log lines into the trace.
#include "app/trace_hooks.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/services/log.h"

namespace app {

using namespace platform;
namespace {

// A float as the double with the same shortest spelling, so 0.3f is traced as 0.3 and not
// as 0.30000001192092896. NaN and infinity have no JSON form and become null.
nlohmann::json floatValue(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    double shortest = static_cast<double>(value);
    std::from_chars(text, result.ptr, shortest);
    return shortest;
}

}  // namespace

nlohmann::json storeWriteFields(const StoreWrite& write) {
    nlohmann::json fields = {{"key", write.key}};
    switch (write.kind) {
        case StoreValueKind::Int:
            fields["type"] = "int";
            fields["value"] = write.intValue;
            break;
        case StoreValueKind::Float:
            fields["type"] = "float";
            fields["value"] = floatValue(write.floatValue);
            break;
        case StoreValueKind::Deleted:
            fields["type"] = "deleted";
            break;
    }
    fields["ok"] = write.landed;
    return fields;
}

void traceStoreWrites(KeyValueStore& store, Trace& trace) {
    store.setWriteObserver([&trace](const StoreWrite& write) {
        trace.record(write.retried ? "store_retry" : "store_write", storeWriteFields(write));
    });
}

void traceDebugLog(Trace& trace) {
    DebugLog::setObserver([&trace](std::string_view line) {
        trace.record("log", {{"channel", "debug"}, {"text", std::string(line)}});
    });
}

void traceDiagnostics(Trace& trace) {
    diag::setObserver([&trace](diag::Severity severity, std::string_view tag, std::string_view message) {
        trace.record("log", {{"channel", std::string(diag::toString(severity))},
                             {"tag", std::string(tag)},
                             {"text", std::string(message)}});
    });
}

void untraceLogs() {
    DebugLog::setObserver(nullptr);
    diag::setObserver(nullptr);
}

}  // namespace app
