// UiImage: fill amount handling.
#include "platform/ui/image.h"

#include <algorithm>

namespace platform {

void UiImage::setFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace platform
