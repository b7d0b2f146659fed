// FanRotate: spins a prop (rooftop fans, radar dishes, wind wheels) about one of its own axes
// by a fixed angle every physics step.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/component.h"
#include "platform/ui/enum_codec.h"

namespace platform {
class Registry;
}

class FanRotate : public platform::Component {
public:
    // The local axis to turn about.
    enum class Axis { X = 0, Y = 1, Z = 2 };

    float speed = 0.0f;          // degrees per physics step (1 at 0.02 s steps: 50 degrees a second)
    Axis RotateAxis = Axis::X;   // X: the right axis, Y: the up axis, Z: the forward axis

    // The local axis `axis` stands for (any value but Y or Z turns about the right axis).
    static glm::vec3 localAxis(Axis axis);

    void onPhysics() override;

    static void registerType(platform::Registry& r);
};

struct FanRotateAxisNames {
    static constexpr std::array<std::pair<std::string_view, FanRotate::Axis>, 3> table() {
        return {{{"X", FanRotate::Axis::X}, {"Y", FanRotate::Axis::Y}, {"Z", FanRotate::Axis::Z}}};
    }
};

template <>
struct platform::FieldCodec<FanRotate::Axis> : platform::EnumCodec<FanRotate::Axis, FanRotateAxisNames> {};
