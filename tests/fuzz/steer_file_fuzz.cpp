// A steering script (--steer FILE): lines or an error naming the file and the line; what reads
// can be played through from start to end.
#include <cstdlib>

#include "app/steer_script.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::filesystem::path file = fuzz::WriteScratch("steer.txt", fuzz::Text(data, size));
    std::vector<app::SteerLine> lines;
    std::string error;
    if (!app::ReadSteerFile(file.string(), lines, error)) {
        if (error.find(file.string()) == std::string::npos || !lines.empty()) std::abort();
        return 0;
    }
    app::SteerScript script(lines);
    size_t fired = 0;
    for (int step = 0; step <= 100; ++step)
        fired += script.Advance(step * 1.0, static_cast<float>(step) * 10.0f).size();
    fired += script.Advance(1e300, 3e38f).size();
    if (fired > lines.size()) std::abort();
    return 0;
}
