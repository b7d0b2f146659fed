// The play-control layer's behaviours, as the content names them.
#include "playcontrol/playcontrol_types.h"

#include "platform/content/registry.h"
#include "playcontrol/TimeController.h"
#include "playcontrol/failcall.h"
#include "playcontrol/missions.h"
#include "playcontrol/mygamemanager.h"
#include "playcontrol/panelsound.h"

// Builds the table that links content names to the play-control classes, one chained entry per
// behaviour. A field entry exposes a member for content to fill in, and an op entry exposes a
// method that can be reached by its name. The strings are the contract with the content: a C++
// member can be renamed freely as long as its string stays, while a changed string no longer
// matches content that uses the old one. For mygamemanager the ops cover the panel actions as well
// as the delayed freeze and the two scene-loading routines.
void registerPlaycontrolTypes(platform::Registry& r) {
    r.add<mygamemanager>("mygamemanager")
        .field("dummyAds_Loading", &mygamemanager::dummyAds_Loading)
        .field("successpanel", &mygamemanager::successpanel)
        .field("failpanel", &mygamemanager::failpanel)
        .field("pausedpanel", &mygamemanager::pausedpanel)
        .field("missionpanel", &mygamemanager::missionpanel)
        .field("gameplaycontrols", &mygamemanager::gameplaycontrols)
        .field("timeuppanel", &mygamemanager::timeuppanel)
        .field("loading", &mygamemanager::loading)
        .field("buttonSound", &mygamemanager::buttonSound)
        .op("Success", &mygamemanager::Success)
        .op("Failed", &mygamemanager::Failed)
        .op("Paused", &mygamemanager::Paused)
        .op("Resume", &mygamemanager::Resume)
        .op("Mission", &mygamemanager::Mission)
        .op("Startmission", &mygamemanager::Startmission)
        .op("Timeup", &mygamemanager::Timeup)
        .op("Next", &mygamemanager::Next)
        .op("Next1", &mygamemanager::Next1)
        .op("Restart", &mygamemanager::Restart)
        .op("Home", &mygamemanager::Home)
        .op("EventCallAnalytics", &mygamemanager::EventCallAnalytics)
        .op("hidecontrols", &mygamemanager::hidecontrols)
        .op("delays", &mygamemanager::delays)
        .op("LoadYourAsyncScene", &mygamemanager::LoadYourAsyncScene)
        .op("LoadYourAsyncScene1", &mygamemanager::LoadYourAsyncScene1);
    // This entry has fields only, so no TimeController method can be reached by name through it.
    r.add<TimeController>("TimeController")
        .field("timeTM", &TimeController::timeTM)
        .field("timeToCompleteLevels", &TimeController::timeToCompleteLevels)
        .field("timeToCompleteLevel", &TimeController::timeToCompleteLevel)
        .field("timer", &TimeController::timer);
    // The two ops sit beside the data they belong with; their strings, like the field names, must
    // stay as the content spells them.
    r.add<missions>("missions")
        .field("typingSound", &missions::typingSound)
        .field("n", &missions::n)
        .field("missionbottom", &missions::missionbottom)
        .field("bottomstatements", &missions::bottomstatements)
        .op("missionbottomread", &missions::missionbottomread)
        .op("skipstartstatement", &missions::skipstartstatement);
    // With no fields or ops listed, content can name this behaviour but sets nothing on it here.
    r.add<failcall>("failcall");
    r.add<panelsound>("panelsound").field("gamesound", &panelsound::gamesound);
}
