// Builds small .wfn fonts in memory for the text tests.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "assets/font.h"

namespace wfn {

struct Glyph {
    int width, height;
    std::vector<uint8_t> rows;  // height * ((width + 7) / 8) bytes
};

inline void PutWord(std::vector<uint8_t>& out, std::size_t at, int value) {
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Every code not in glyphs gets fallback. The table sits at offset 17.
inline std::vector<uint8_t> Build(const std::map<int, Glyph>& glyphs, const Glyph& fallback) {
    std::vector<uint8_t> out(17 + 256, 0);
    PutWord(out, 15, 17);
    for (int code = 0; code < 128; ++code) {
        auto it = glyphs.find(code);
        const Glyph& g = it == glyphs.end() ? fallback : it->second;
        const std::size_t at = out.size();
        PutWord(out, 17 + 2 * code, static_cast<int>(at));
        out.resize(at + 4);
        PutWord(out, at, g.width);
        PutWord(out, at + 2, g.height);
        out.insert(out.end(), g.rows.begin(), g.rows.end());
    }
    return out;
}

// A Font over bytes the caller keeps alive.
inline Font View(std::vector<uint8_t>& bytes) { return Font{bytes.data(), bytes.size()}; }

}  // namespace wfn
