// The shop and settings behaviours, as the content names them.
#include "frontend/shop_types.h"

#include "frontend/crosspromoz.h"
#include "frontend/feedback.h"
#include "frontend/gunselection.h"
#include "frontend/settingscript.h"
#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

// Binds four menu behaviours to the names that content uses for them: the character shop, the
// volume settings, feedback and crosspromoz. Each add call ties a type to its content name, and
// the chained calls tie strings to data members and to the methods that content may invoke. The
// compiler checks the member pointers but not the strings, so renaming a string breaks the content
// that uses it without a build error.
void registerShopTypes(platform::Registry& r) {
    // The shop's selectedgun and i are left out because they are running state, not authored
    // values. gunselected takes the character's index, while the other three operations work from
    // the character already shown.
    r.add<gunselection>("gunselection")
        .field("Guns", &gunselection::Guns)
        .field("cost", &gunselection::cost)
        .field("guncost", &gunselection::guncost)
        .field("buybutton", &gunselection::buybutton)
        .field("nocash", &gunselection::nocash)
        .field("buttonSound", &gunselection::buttonSound)
        .field("DroidMaterial", &gunselection::DroidMaterial)
        .field("RobotMaterial", &gunselection::RobotMaterial)
        .field("CarMaterial", &gunselection::CarMaterial)
        .field("DroidTexture1", &gunselection::DroidTexture1)
        .field("DroidTexture2", &gunselection::DroidTexture2)
        .field("DroidTexture3", &gunselection::DroidTexture3)
        .field("RobotTexture1", &gunselection::RobotTexture1)
        .field("RobotTexture2", &gunselection::RobotTexture2)
        .field("RobotTexture3", &gunselection::RobotTexture3)
        .field("CarTexture1", &gunselection::CarTexture1)
        .field("CarTexture2", &gunselection::CarTexture2)
        .field("CarTexture3", &gunselection::CarTexture3)
        .op("gunselected", &gunselection::gunselected)
        .op("left", &gunselection::left)
        .op("right", &gunselection::right)
        .op("buygun", &gunselection::buygun);
    // The two volume operations take no argument: each reads the current value from its own
    // slider. Qualityset has an empty body, but registering it keeps the name resolvable for a
    // button that refers to it.
    r.add<settingscript>("settingscript")
        .field("Musicslider", &settingscript::Musicslider)
        .field("Soundslider", &settingscript::Soundslider)
        .field("Sound", &settingscript::Sound)
        .field("Music", &settingscript::Music)
        .op("MusicSelector", &settingscript::MusicSelector)
        .op("volumeSelector", &settingscript::volumeSelector)
        .op("Qualityset", &settingscript::Qualityset);
    r.add<feedback>("feedback")
        .field("stars", &feedback::stars)
        .field("ok", &feedback::ok)
        .field("storeurl", &feedback::storeurl)
        .op("starfeedback", &feedback::starfeedback)
        .op("OpenStore", &feedback::OpenStore);
    r.add<crosspromoz>("crosspromoz")
        .field("icons", &crosspromoz::icons)
        .field("placeholder", &crosspromoz::placeholder)
        .field("current", &crosspromoz::current)
        .field("gameurls", &crosspromoz::gameurls)
        .op("iconshow", &crosspromoz::iconshow)
        .op("iconpres1", &crosspromoz::iconpres1)
        .op("iconpres2", &crosspromoz::iconpres2);
}
