// A level file's text, read as the game reads it: any text gives a level or an error, never a
// crash, and a level read without error survives being written and read again.
#include <cstdlib>

#include "level/level_data.h"
#include "platform/io/json_record.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    using Corvane::Tools::LevelEditor::LevelData;
    LevelData level;
    if (!LevelData::Parse(fuzz::Text(data, size), "Level 0.json", level)) return 0;
    // What parsed must be what is written back.
    const std::string written = platform::DumpJson(platform::ToJsonValue(level));
    LevelData again;
    if (!LevelData::Parse(written, "Level 0.json", again)) std::abort();
    if (platform::DumpJson(platform::ToJsonValue(again)) != written) std::abort();
    return 0;
}
