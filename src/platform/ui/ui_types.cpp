// registerUiTypes: every UI component type with the fields content may author.
#include "platform/content/registry.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/active_switch.h"
#include "platform/ui/ad_overlay.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/minimap.h"
#include "platform/ui/objective_pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/tweens.h"
#include "platform/ui/ui_system.h"

namespace platform {

// Fills a Registry with the names under which content reaches the UI components. For each type
// added here, add gives the content name, field ties an authored name to a data member, and op
// ties a callable name to a member function, all chained on one registration. The touch control,
// ad and active switch types come from their own functions, called last. It must run before
// content that names these types is read, and a second call on the same registry returns at once.
void registerUiTypes(Registry& registry) {
    // Canvas is the first type added below, so finding it stands for the whole set being
    // registered. A type moved outside this guard would be added again on the second call.
    if (registry.find("Canvas")) return;  // the app and each test may ask again
    registry.add<Canvas>("Canvas")
        .field("renderMode", &Canvas::renderMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("scaleMode", &Canvas::scaleMode)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("navigation", &Canvas::navigation)
        .field("playControls", &Canvas::playControls)
        .field("layoutGroup", &Canvas::layoutGroup);
    registry.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
    // The content name differs from the C++ type here: content says Image, while platform::Image
    // is the pixel buffer the window reads its frames into. The string is what authored files
    // depend on, so the C++ type can be renamed freely but the string cannot.
    registry.add<UiImage>("Image")
        .field("color", &UiImage::color)
        .field("sprite", &UiImage::sprite)
        .field("fillAmount", &UiImage::fillAmount)
        .field("fillMethod", &UiImage::fillMethod)
        .field("raycastTarget", &UiImage::raycastTarget)
        .op("SetFillAmount", &UiImage::setFillAmount);
    registry.add<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText)
        .field("bold", &Text::bold)
        .field("wrap", &Text::wrap)
        .op("SetText", &Text::setText);
    registry.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("hotkey", &Button::hotkey)
        .field("padButton", &Button::padButton)
        .field("action", &Button::action)
        .field("showHint", &Button::showHint)
        .field("sound", &Button::sound)
        .op("SetInteractable", &Button::SetInteractable);
    // The value can be reached in two ways: the field binds straight to the member, while the
    // SetValue op goes through the setValue method.
    registry.add<Slider>("Slider")
        .field("value", &Slider::value)
        .field("interactable", &Slider::interactable)
        .field("keyStep", &Slider::keyStep)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("backgroundColor", &Slider::backgroundColor)
        .field("fillColor", &Slider::fillColor)
        .field("handleColor", &Slider::handleColor)
        .op("SetValue", &Slider::setValue);
    registry.add<Minimap>("Minimap")
        .field("player", &Minimap::player)
        .field("worldRadius", &Minimap::worldRadius)
        .field("rotateWithPlayer", &Minimap::rotateWithPlayer)
        .field("tags", &Minimap::tags)
        .field("tagColors", &Minimap::tagColors)
        .field("background", &Minimap::background)
        .field("arrowColor", &Minimap::arrowColor)
        .field("refreshSeconds", &Minimap::refreshSeconds)
        .field("markerTags", &Minimap::markerTags)
        .field("markerColors", &Minimap::markerColors)
        .field("markerRadius", &Minimap::markerRadius);
    registry.add<ObjectivePointer>("ObjectivePointer")
        .field("tags", &ObjectivePointer::tags)
        .field("firstTags", &ObjectivePointer::firstTags)
        .field("playerTag", &ObjectivePointer::playerTag)
        .field("color", &ObjectivePointer::color)
        .field("size", &ObjectivePointer::size)
        .field("margin", &ObjectivePointer::margin)
        .field("lift", &ObjectivePointer::lift)
        .field("showDistance", &ObjectivePointer::showDistance)
        .field("refreshSeconds", &ObjectivePointer::refreshSeconds);
    // From Minimap down to the tweens the types added here have fields but no ops, so these
    // registrations offer content nothing to call on them. Both tweens register an unscaledTime,
    // each bound to its own struct's member.
    registry.add<ScaleTween>("ScaleTween")
        .field("minScale", &ScaleTween::minScale)
        .field("maxScale", &ScaleTween::maxScale)
        .field("period", &ScaleTween::period)
        .field("unscaledTime", &ScaleTween::unscaledTime);
    registry.add<RotationTween>("RotationTween")
        .field("degreesPerSecond", &RotationTween::degreesPerSecond)
        .field("unscaledTime", &RotationTween::unscaledTime);
    // These three sit behind the same Canvas check as the types above, so they too run once for
    // each registry.
    registerTouchControlTypes(registry);
    registerAdTypes(registry);
    registerActiveSwitchType(registry);
}

}  // namespace platform
