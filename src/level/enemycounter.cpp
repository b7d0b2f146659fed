// enemycounter: the level's enemy sequence, advanced only by deaths.
#include "level/enemycounter.h"

#include <string>

#include "platform/content/registry.h"
#include "platform/services/log.h"
#include "platform/core/list_entry.h"

void enemycounter::registerType(platform::Registry& r) {
    r.add<enemycounter>("enemycounter")
        .field("counter", &enemycounter::counter)
        .field("extracounter", &enemycounter::extracounter)
        .field("enemies", &enemycounter::enemies)
        .field("extras", &enemycounter::extras)
        .op("deadcounter", &enemycounter::deadcounter)
        .op("deadcounterextra", &enemycounter::deadcounterextra);
}

platform::Ref<enemycounter> enemycounter::instance;

namespace {

constexpr const char* kTag = "enemycounter";

// Shows list[index] when it is set; an index outside the list is one diagnostic line.
void bringOn(const std::vector<platform::ObjectRef>& list, int index, const char* listName) {
    if (const platform::ObjectRef* r = platform::listEntry(list, index, kTag, listName)) setActive(*r, true);
}

// Moves `at` to the next entry and shows it; stays on the last entry.
void advance(const std::vector<platform::ObjectRef>& list, int& at, const char* listName) {
    if (at < static_cast<int>(list.size()) - 1) {
        ++at;
        bringOn(list, at, listName);
    }
}

}  // namespace

void enemycounter::onStart() {
    instance = this;
    bringOn(enemies, counter, "enemies");
    if (!extras.empty()) bringOn(extras, extracounter, "extras");
}

void enemycounter::deadcounter() {
    ++kills;
    advance(enemies, counter, "enemies");
}

void enemycounter::deadcounterextra() {
    ++kills;
    advance(extras, extracounter, "extras");
}
