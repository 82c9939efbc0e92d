// libFuzzer target: the key-script reader on arbitrary bytes, and every entry
// it accepts replayed into KeyState and written back as a recording would.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "automation/keyscript.h"
#include "shell/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // An exact-size copy, so reading one byte past it is caught.
    char* copy = static_cast<char*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(copy, data, size);
    static std::vector<KeyScriptEntry> entries;
    KeyScriptError error{};
    const bool good = ParseKeyScript(copy, size, entries, error);
    std::free(copy);
    if (!good) {
        if (error.line < 1 || error.reason == nullptr) std::abort();
        return 0;
    }
    if (error.line != 0) std::abort();
    for (const KeyScriptEntry& e : entries) {
        if (e.count < 1 || e.count > KeyScriptMaxCount || e.keys >= (1u << KeyScriptKeyCount)) std::abort();
        KeyStateOf(e.keys, KeyState);
        if (KeySetOf(KeyState) != e.keys) std::abort();
        // The line a recording writes for this entry reads back as it.
        char line[96];
        char names[64];
        FormatKeySet(e.keys, names, sizeof names);
        const int length = std::snprintf(line, sizeof line, "%u %s\n", e.count, names);
        static std::vector<KeyScriptEntry> again;
        KeyScriptError againError{};
        if (!ParseKeyScript(line, static_cast<std::size_t>(length), again, againError) || again.size() != 1 ||
            again[0].count != e.count || again[0].keys != e.keys)
            std::abort();
    }
    return 0;
}
