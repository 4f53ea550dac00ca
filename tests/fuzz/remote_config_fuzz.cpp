// A remote-config file and the progression lists read from it: any file gives values or the
// defaults with a warning; every list the game reads keeps its table's length and range.
#include <cstdlib>

#include "core/remote_lists.h"
#include "platform/io/remote_config.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    using namespace Corvane::Core;
    const std::filesystem::path file = fuzz::WriteScratch("remote_config.json", fuzz::Text(data, size));
    platform::RemoteConfig remote;
    remote.LoadFile(file);
    remote.GetBool("Debugger", false);
    remote.GetString("RemoteStringExample", "Text from remote");
    for (const RemoteTable& table :
         {RemoteLists::WeaponEvolveHeight, RemoteLists::ExtraHealthElevation,
          RemoteLists::EnemyHealthIncrease, RemoteLists::MoneyIncrease, RemoteLists::WeaponDamageValues}) {
        const std::vector<double> values = RemoteLists::Read(&remote, table);
        if (values.size() < table.minimumCount) std::abort();
        for (double v : values)
            if (!(v >= table.minimum && v <= table.maximum)) std::abort();
        RemoteLists::ReadFloats(&remote, table);
        RemoteLists::ReadInts(&remote, table);
    }
    // The list text alone, as a remote value would hold it.
    std::vector<double> out;
    std::string error;
    RemoteLists::Parse(fuzz::Text(data, size), true, out, error);
    RemoteLists::Parse(fuzz::Text(data, size), false, out, error);
    return 0;
}
