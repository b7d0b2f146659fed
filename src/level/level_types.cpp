// The level layer's behaviours, as the content names them.
#include "level/checkpoint.h"
#include "level/enemycounter.h"
#include "level/levelmanager.h"
#include "level/newpick.h"
#include "level/neweffects.h"
#include "combat/weapons.h"
#include "level/wheelmove.h"
#include "level/wings.h"
#include "platform/content/registry.h"

// Ties the names used in content to the members of the level behaviours: each add names a type,
// each field a data member, each op a method that can be called by name. The strings are a
// contract of their own, since renaming a C++ member leaves the content working only while its
// string stays the same. Some op names are also used from code, where levelmanager schedules its
// own steps by string.
void registerLevelTypes(platform::Registry& r) {
    // levelmanager::registerType lists the same fields and ops, so a member added to one list
    // belongs in the other too. The ops rt, tr, rc, cr, victorydance, waitfail and waitsuccess are
    // passed to invoke as strings in levelmanager.cpp and must keep their spelling.
    r.add<levelmanager>("levelmanager")
        .field("levels", &levelmanager::levels)
        .field("selectedlevel", &levelmanager::selectedlevel)
        .field("selectedgun", &levelmanager::selectedgun)
        .field("remaintargets", &levelmanager::remaintargets)
        .field("seasonnum", &levelmanager::seasonnum)
        .field("coinsearned", &levelmanager::coinsearned)
        .field("targets", &levelmanager::targets)
        .field("targetcoins", &levelmanager::targetcoins)
        .field("players", &levelmanager::players)
        .field("controls", &levelmanager::controls)
        .field("cameras", &levelmanager::cameras)
        .field("Trans", &levelmanager::Trans)
        .field("playerpos", &levelmanager::playerpos)
        .field("player1_colours", &levelmanager::player1_colours)
        .field("player2_colours", &levelmanager::player2_colours)
        .field("player3_colours", &levelmanager::player3_colours)
        .field("minimap", &levelmanager::minimap)
        .field("currentplayer", &levelmanager::currentplayer)
        .field("env", &levelmanager::env)
        .field("windance", &levelmanager::windance)
        .field("enemies_remain", &levelmanager::enemies_remain)
        .field("coinstext", &levelmanager::coinstext)
        .field("dinoavat", &levelmanager::dinoavat)
        .field("dinoanim", &levelmanager::dinoanim)
        .field("currentlevelz", &levelmanager::currentlevelz)
        .field("othercanvas", &levelmanager::othercanvas)
        .field("enemycoinsprefab", &levelmanager::enemycoinsprefab)
        .field("enemycoins", &levelmanager::enemycoins)
        .field("TransfromDumyCars", &levelmanager::TransfromDumyCars)
        .field("trees", &levelmanager::trees)
        .op("delaystartup", &levelmanager::delaystartup)
        .op("RobotoTiger", &levelmanager::RobotoTiger)
        .op("TigertoRobot", &levelmanager::TigertoRobot)
        .op("RobotoCar", &levelmanager::RobotoCar)
        .op("CartoRobot", &levelmanager::CartoRobot)
        .op("CartoFlyingCar", &levelmanager::CartoFlyingCar)
        .op("FlyingCartoCar", &levelmanager::FlyingCartoCar)
        .op("rt", &levelmanager::rt)
        .op("tr", &levelmanager::tr)
        .op("rc", &levelmanager::rc)
        .op("cr", &levelmanager::cr)
        .op("coinscount", &levelmanager::coinscount)
        .op("cointextz", &levelmanager::cointextz)
        .op("countfunt", &levelmanager::countfunt)
        .op("victorydance", &levelmanager::victorydance)
        .op("failcall", &levelmanager::failcall)
        .op("waitfail", &levelmanager::waitfail)
        .op("waitsuccess", &levelmanager::waitsuccess);
    // Both counters are ops as well as methods, so they can be reached by name without the caller
    // including the class.
    r.add<enemycounter>("enemycounter")
        .field("counter", &enemycounter::counter)
        .field("extracounter", &enemycounter::extracounter)
        .field("enemies", &enemycounter::enemies)
        .field("extras", &enemycounter::extras)
        .op("deadcounter", &enemycounter::deadcounter)
        .op("deadcounterextra", &enemycounter::deadcounterextra);
    // The op name waitoff is also registered for neweffects; each entry points at its own class's
    // method, so a call by name depends on which component receives it.
    r.add<newpick>("newpick")
        .field("healthimg", &newpick::healthimg)
        .field("coinimg", &newpick::coinimg)
        .field("coins", &newpick::coins)
        .field("healthbar", &newpick::healthbar)
        .op("coinseffect", &newpick::coinseffect)
        .op("waitoff", &newpick::waitoff);
    // This type and the next two register one field each and no op, so content can set them up but
    // has no operation to call on them.
    r.add<checkpoint>("checkpoint").field("marker", &checkpoint::marker);
    r.add<wheelmove>("wheelmove").field("player", &wheelmove::player);
    r.add<wings>("wings").field("wing", &wings::wing);
    r.add<neweffects>("neweffects")
        .field("effect1", &neweffects::effect1)
        .field("robo", &neweffects::robo)
        .field("totalbtns", &neweffects::totalbtns)
        .op("Smash", &neweffects::Smash)
        .op("GetBodyEffect", &neweffects::GetBodyEffect)
        .op("waitoff", &neweffects::waitoff);
    // The class comes from the combat folder but is registered here with the level types, again
    // with fields only.
    r.add<weapons>("weapons").field("guns", &weapons::guns).field("firebuttons", &weapons::firebuttons);
}
