#pragma once
// The speed pad's template, "SpeedModifier": a strip across the track, z -2 … 2 around its
// origin, with arrows that scroll the way the pad changes the runner's speed.
namespace platform {
class TemplateLibrary;
}

namespace content {

void RegisterSpeedPadTemplate(platform::TemplateLibrary& templates);

}  // namespace content
