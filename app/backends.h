#pragma once
// The program's backends, chosen here and nowhere else: the settings store in a SQLite file,
// physics on Bullet, and with `devices` (a run with a window) SDL's audio output and haptics;
// without, the engine's silent ones. The game's programs and tools put their engines together
// with these.
#include "platform/engine/engine.h"

namespace app {

platform::EngineBackends ProgramBackends(bool devices);

}  // namespace app
