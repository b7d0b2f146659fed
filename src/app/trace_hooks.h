// Hooks that send the store's writes and the log lines into the trace.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/services/trace.h"
#include "platform/store/store.h"

namespace app {

using platform::KeyValueStore;
using platform::StoreWrite;
using platform::Trace;

// Records every write to store as a "store_write" line: key, type ("int", "float",
// "deleted"), value, and ok (false: the disk refused it and the store holds it in memory).
// A held write that reaches the disk later gets a "store_retry" line with ok true. Replaces
// the store's write observer; trace must outlive store's use.
void traceStoreWrites(KeyValueStore& store, Trace& trace);
// Records every debug log line as a "log" line with channel "debug". Replaces the
// debug log's observer.
void traceDebugLog(Trace& trace);
// Records every engine warning and error as a "log" line with channel "warn"/"error" and
// the tag. Replaces the diagnostics observer.
void traceDiagnostics(Trace& trace);
// Detaches the debug log and diagnostics observers (before the trace goes away).
void untraceLogs();
// The fields of a "store_write" (or "store_retry") line for write.
nlohmann::json storeWriteFields(const StoreWrite& write);

}  // namespace app
