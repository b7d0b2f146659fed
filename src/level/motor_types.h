// Registration of the form motors (walking, flying, wheeled assists).
#pragma once

namespace platform { class Registry; }

// Registers ThirdPersonCharacter, ThirdPersonUserControl, flyingcontrol and aircontrol.
void registerMotorTypes(platform::Registry& registry);
