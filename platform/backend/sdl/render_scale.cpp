#include "platform/backend/sdl/render_scale.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace platform {

RenderScale::RenderScale(const Settings& settings)
    : settings_(settings),
      startQuality_(std::max(settings.quality, settings.minimumQuality)),
      quality_(startQuality_) {
    intervals_.reserve(static_cast<size_t>(std::max(settings_.frames, 1)));
}

glm::ivec2 RenderScale::PixelSize(glm::vec2 cssSize, float devicePixelRatio, float quality) const {
    cssSize = glm::max(cssSize, glm::vec2(1.0f));
    // By area, so that portrait and landscape get the same number of pixels.
    const float budget = settings_.budget.x * settings_.budget.y * quality * quality;
    const float ratio =
        std::min(std::max(devicePixelRatio, 0.01f), std::sqrt(budget / (cssSize.x * cssSize.y)));
    return {std::max(1, static_cast<int>(std::lround(cssSize.x * ratio))),
            std::max(1, static_cast<int>(std::lround(cssSize.y * ratio)))};
}

bool RenderScale::AddFrame(float seconds) {
    if (quality_ <= settings_.minimumQuality) return false;
    intervals_.push_back(seconds);
    if (static_cast<int>(intervals_.size()) < settings_.frames) return false;
    // The median, so that one hitch (a tab coming back, a level loading) is not a slow phone.
    auto middle = intervals_.begin() + static_cast<std::ptrdiff_t>(intervals_.size() / 2);
    std::nth_element(intervals_.begin(), middle, intervals_.end());
    const bool late = *middle > settings_.lateSeconds;
    intervals_.clear();
    if (!late) return false;
    // The pixels drawn scale with the square of the quality: a drop at least as deep as the frames
    // are late, so that a slow phone gets there in one step (each resize of the canvas is a hitch).
    const float factor = std::min(settings_.step, std::sqrt(settings_.lateSeconds / *middle));
    quality_ = std::max(settings_.minimumQuality, quality_ * factor);
    return true;
}

}  // namespace platform
