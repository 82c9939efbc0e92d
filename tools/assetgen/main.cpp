// droidmaze-assets: draws every picture and both fonts of the game into
// <out>/gfx, then has the sound generator write <out>/sounds, and draws
// the desktop and window icon into <out>/icon.
//   droidmaze-assets --out DIR [--contact-sheet FILE.png]
//                    [--sheet-filter PREFIX[,PREFIX...]] [--sheet-scale N] [--preview]
#include "art.h"
#include "sounds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Opens the file in binary mode and writes every byte; it returns false and prints a message if
// the open, the write or the close fails.
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "droidmaze-assets: cannot write %s\n", path.string().c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close runs even after a short write, so the handle is always released, and a failed
    // close also makes the result false.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) std::fprintf(stderr, "droidmaze-assets: write error on %s\n", path.string().c_str());
    return ok;
}

// Returns 2 so that main can hand it straight back as the exit status.
int Usage() {
    std::fprintf(stderr,
                 "usage: droidmaze-assets --out DIR [--contact-sheet FILE.png] [--sheet-filter PREFIX[,PREFIX...]] "
                 "[--sheet-scale N] [--preview]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* out = nullptr;
    const char* sheet = nullptr;
    bool preview = false;  // adds a review scene to the contact sheet only
    // An option that takes a value consumes the next argument through ++i. If such an option is
    // the last argument it has no value, so it falls through to Usage like any unknown word. A
    // repeated option keeps its last value, and atoi turns a non-number scale into 0.
    for (int i = 1; i < argc; i++) {
        bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && hasValue) out = argv[++i];
        else if (std::strcmp(argv[i], "--contact-sheet") == 0 && hasValue) sheet = argv[++i];
        else if (std::strcmp(argv[i], "--sheet-filter") == 0 && hasValue) SheetFilter = argv[++i];
        else if (std::strcmp(argv[i], "--sheet-scale") == 0 && hasValue) SheetScale = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--preview") == 0) preview = true;
        else return Usage();
    }
    // With neither an output folder nor a contact sheet there is nothing to make.
    if (!out && !sheet) return Usage();

    BuildArtPalette();
    // The glyph sets must exist before MakeScenery, whose panel and menu icons measure and print
    // text with MediumGlyphs.
    BuildGlyphSets();
    MakeFigures();
    MakeScenery();
    MakeTitle();

    if (out) {
        std::filesystem::path gfx = std::filesystem::path(out) / "gfx";
        std::error_code error;
        std::filesystem::create_directories(gfx, error);
        if (error) {
            std::fprintf(stderr, "droidmaze-assets: cannot create %s\n", gfx.string().c_str());
            return 1;
        }
        // Each picture made so far becomes <name>.pcx, and the first failure stops the run with
        // exit status 1.
        for (const Canvas& c : Pictures)
            if (!WriteFile(gfx / (c.name + ".pcx"), EncodePcx(c))) return 1;
        if (!WriteFile(gfx / "medium.wfn", EncodeFont(MediumGlyphs))) return 1;
        if (!WriteFile(gfx / "little.wfn", EncodeFont(LittleGlyphs))) return 1;
        if (!GenerateSounds(out)) return 1;
        std::filesystem::create_directories(std::filesystem::path(out) / "icon", error);
        if (error || !WriteIcons((std::filesystem::path(out) / "icon").string())) return 1;
    }
    // The previews are made only after the gfx files are written, so the preview_* pictures reach
    // the contact sheet and never become .pcx files.
    if (sheet && preview) MakePreview();
    if (sheet && !WriteContactSheet(sheet)) return 1;
    return 0;
}
