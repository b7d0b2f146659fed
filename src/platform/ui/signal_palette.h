// SignalPalette: the colours the UI's signals are drawn in. Red beside green (health against
// damage, a health pickup against an enemy on the minimap, success against failure) is the
// pair players with red-green colour blindness cannot tell apart; the colour-blind palette
// draws every strong green as blue and every strong red as orange, which those players can.
#pragma once

#include "platform/core/color.h"

namespace platform {

enum class SignalPalette { Standard, ColourBlind };

// The colour `authored` is drawn in under `palette`. Greys, gold, blue and orange keep
// their colour; only saturated greens and reds move, each keeping its brightness and alpha.
Color signalColour(const Color& authored, SignalPalette palette);

}  // namespace platform
