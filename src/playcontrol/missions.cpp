// missions: the typewriter of the mission briefing.
#include "playcontrol/missions.h"

#include "platform/content/registry.h"
#include "platform/services/log.h"
#include "progress/savedkeys.h"
#include "platform/core/list_entry.h"

// Types the mission statement into the briefing text. onStart turns the saved level into the index
// n; missionbottomread is a coroutine that clears the text, waits, then adds one character per
// wait with a sound; skipstartstatement stops that coroutine and shows the whole statement.
void missions::registerType(platform::Registry& r) {
    r.add<missions>("missions")
        .field("typingSound", &missions::typingSound)
        .field("n", &missions::n)
        .field("missionbottom", &missions::missionbottom)
        .field("bottomstatements", &missions::bottomstatements)
        .op("missionbottomread", &missions::missionbottomread)
        .op("skipstartstatement", &missions::skipstartstatement);
}

namespace {

// The characters of a UTF-8 statement, each kept whole (a multi-byte letter is one step).
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        // The lead byte gives the length: a letter starting with 0xC3 takes two bytes, one
        // starting with 0xE2 takes three. Bytes below 0xC0 count as one step.
        std::size_t len = 1;
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0xF0) len = 4;
        else if (b >= 0xE0) len = 3;
        else if (b >= 0xC0) len = 2;
        // A sequence cut off at the end of the string is shortened, so i lands exactly on the size
        // and the loop ends.
        len = std::min(len, s.size() - i);
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace

missions::missions()
    : wait1(platform::waitSeconds(kFirstWait)), wait2(platform::waitSeconds(kCharWait)) {}

void missions::onStart() {
    n = savedkeys::levelToPlay("missions") - 1;
}

platform::Routine missions::missionbottomread() {
    if (missionbottom) missionbottom->setText("");
    co_await platform::WaitAwaiter(wait1);
    // Read after the first wait, so a run begun with the scene sees this level's index.
    const std::string* statement = platform::listEntry(bottomstatements, n, "missions", "bottomstatements");
    if (!statement) co_return;
    // The characters are copied before the typing starts, so the loop does not hold on to the list
    // entry across its waits.
    const std::vector<std::string> chars = characters(*statement);
    for (const std::string& c : chars) {
        co_await platform::WaitAwaiter(wait2);
        if (typingSound) typingSound->play();
        if (missionbottom) missionbottom->text += c;
    }
}

void missions::skipstartstatement() {
    // The typewriter has to stop first; a run still going would append its remaining characters
    // after the full statement.
    stopRoutine("missionbottomread");
    const std::string* statement = platform::listEntry(bottomstatements, n, "missions", "bottomstatements");
    if (statement && missionbottom) missionbottom->setText(*statement);
}
