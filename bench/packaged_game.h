#pragma once
// The engine set-up the benchmarks of the game share: the program's headless backends, the
// packaged assets (RUNSHOT_ASSETS_DIR, defined for each such benchmark by bench/CMakeLists.txt),
// and a fixed seed where a run must repeat.
#include <cstdint>

#include "app/backends.h"
#include "platform/engine/engine.h"

namespace bench {

inline platform::EngineConfig PackagedGame() {
    platform::EngineConfig c;
    c.assetsDir = RUNSHOT_ASSETS_DIR;
    c.backends = app::ProgramBackends(false);
    return c;
}

inline platform::EngineConfig PackagedGame(uint64_t seed) {
    platform::EngineConfig c = PackagedGame();
    c.seed = seed;
    return c;
}

}  // namespace bench
