#pragma once
// Templates of the shootable blocks: "LevelBlock" and "WeaponBlock", rounded blocks about 1.2 on
// a side resting on the track (origin at the centre of their base), with their health in big
// outlined numbers. The weapon block carries its own gun controller spinning above it.
namespace platform {
class TemplateLibrary;
}

namespace content {

void RegisterBlockTemplates(platform::TemplateLibrary& templates);

}  // namespace content
