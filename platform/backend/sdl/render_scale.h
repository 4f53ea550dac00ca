#pragma once
// How many pixels the browser's canvas draws. A phone's screen has far more pixels than a runner
// needs (1170 x 2532 on a 390 x 844 phone at 3x), and filling them all costs a mid-range phone
// its frame rate: the canvas draws at most the area of 540 x 960 device-independent pixels times
// the quality, never more than the screen has, and the page stretches it to the screen. When
// frames keep coming late, the quality drops a step, down to a floor; it never climbs back within
// a visit, so the picture does not swing between sharp and soft.
#include <glm/vec2.hpp>
#include <vector>

namespace platform {

class RenderScale {
  public:
    struct Settings {
        glm::vec2 budget{540.0f, 960.0f};  // device-independent pixels at quality 1, either way up
        float quality = 1.0f;              // the start
        float minimumQuality = 0.6f;
        float step = 0.85f;                // each drop multiplies the quality by this, or less when
                                           // the frames are later than that would mend
        float lateSeconds = 1.0f / 45.0f;  // a median frame interval above this is late
        int frames = 90;                   // frames judged together
    };

    RenderScale() : RenderScale(Settings{}) {}
    explicit RenderScale(const Settings& settings);

    // The size in pixels to draw a page of `cssSize` at `devicePixelRatio` pixels each.
    glm::ivec2 PixelSize(glm::vec2 cssSize, float devicePixelRatio) const {
        return PixelSize(cssSize, devicePixelRatio, quality_);
    }
    // The same at the starting quality: the most this will ever draw (the canvas's size).
    glm::ivec2 MostPixels(glm::vec2 cssSize, float devicePixelRatio) const {
        return PixelSize(cssSize, devicePixelRatio, startQuality_);
    }

    // Tells the time since the previous frame; true when the quality dropped because of it.
    bool AddFrame(float seconds);

    float quality() const { return quality_; }

  private:
    glm::ivec2 PixelSize(glm::vec2 cssSize, float devicePixelRatio, float quality) const;

    Settings settings_;
    float startQuality_;
    float quality_;
    std::vector<float> intervals_;
};

}  // namespace platform
