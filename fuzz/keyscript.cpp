// libFuzzer target: the key-script reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "automation/keyscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<KeyScriptEntry> entries;
    KeyScriptError error{};
    const bool good = ParseKeyScript(reinterpret_cast<const char*>(data), size, entries, error);
    if (good) {
        if (error.line != 0) std::abort();
        for (const KeyScriptEntry& e : entries)
            if (e.count < 1 || e.count > KeyScriptMaxCount || e.keys >= (1u << KeyScriptKeyCount)) std::abort();
    } else if (error.line < 1 || error.reason == nullptr) {
        std::abort();
    }
    return 0;
}
