// A review scene (not a game file): a small maze drawn with the game's own
// image positions, so the wall pieces and the figures can be judged together.
#include "art.h"

#include <cstdio>
#include <cstring>

namespace {

// Searches Pictures linearly by name and returns null when no picture has that name.
const Canvas* Find(const char* name) {
    for (const Canvas& c : Pictures)
        if (c.name == name) return &c;
    return nullptr;
}

// Cuts a rectangle out of a source picture, as the game does at load time.
Canvas Cut(const char* name, int x1, int y1, int x2, int y2) {
    // Both corners are inclusive, so Cut("wall1_bi", 20, 0, 41, 81) is 22 x 82.
    Canvas out;
    out.width = x2 - x1 + 1;
    out.height = y2 - y1 + 1;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    const Canvas* src = Find(name);
    // A missing source leaves the cut at its full size but filled with index 0, so the callers'
    // blits still have a picture to work with.
    if (!src) return out;
    for (int y = 0; y < out.height; y++)
        for (int x = 0; x < out.width; x++) Plot(out, x, y, Peek(*src, x1 + x, y1 + y));
    return out;
}

}  // namespace

// cells: rows of level characters "0".."9", "!" and '.' for floor; 'p'
// player, 'r' robot standing in the cell (drawn after the cell's images).
static void MakeScreenPreviews();
static void MakeFigurePreview();
static void MakeTitlePreview();
static void MakeFontPreview();

void MakePreview() {
    MakeFontPreview();
    MakeTitlePreview();
    MakeScreenPreviews();
    MakeFigurePreview();
    // There are 8 rows of 13 level characters, which matches the loop bounds below.
    static const char* const map[8] = {
        "5555555555555", "5.....3....r5", "5.73.p..2..65", "5.8...r....15",
        "5...5...!..15", "5.4.55...8495", "5.....r.....5", "5555555555555",
    };
    // Each piece is cut where its paint lies in the 42 x 82 frame. The east cut starts at column
    // 20 to keep its two shadow columns and is blitted at x + 18 = (x - 2) + 20. The south cut
    // starts at row 20 and is blitted at y - 22 = (y - 42) + 20, so every piece stays aligned to
    // the shared frame.
    Canvas east = Cut("wall1_bi", 20, 0, 41, 81);
    Canvas west = Cut("wall2_bi", 0, 0, 21, 81);
    Canvas north = Cut("wall3_bi", 0, 0, 41, 61);
    Canvas south = Cut("wall4_bi", 0, 20, 41, 81);
    Canvas port = Cut("xport", 0, 0, 41, 81);
    // The canvas is 560 x 380. The origin (20, 50) leaves room above the first row, because a
    // cell's frame begins 42 rows above its top.
    Canvas& c = NewPicture("preview_maze", 13 * 40 + 40, 8 * 40 + 60);
    FillBox(c, 0, 0, c.width - 1, c.height - 1, 234);
    int originX = 20, originY = 50;
    for (int r = 0; r < 8; r++) {
        for (int col = 0; col < 13; col++) {
            // This is the top-left corner of the cell; the frame's (0, 0) lies at x - 2, y - 42.
            int x = originX + col * 40, y = originY + r * 40;
            char k = map[r][col];
            // Blocks draw north, west and east before south, so the south piece's front face ends
            // on top and covers the inner edges. Floor cells, '0', 'p' and 'r' draw nothing here.
            switch (k) {
                case '3': Blit(c, north, x - 2, y - 42); break;
                case '1': Blit(c, east, x + 18, y - 42); break;
                case '2': Blit(c, west, x - 2, y - 42); break;
                case '4': Blit(c, south, x - 2, y - 22); break;
                case '!': Blit(c, port, x - 2, y - 42); break;
                case '5':
                    Blit(c, north, x - 2, y - 42);
                    Blit(c, west, x - 2, y - 42);
                    Blit(c, east, x + 18, y - 42);
                    Blit(c, south, x - 2, y - 22);
                    break;
                case '7':
                    Blit(c, north, x - 2, y - 42);
                    Blit(c, west, x - 2, y - 42);
                    break;
                case '8':
                    Blit(c, west, x - 2, y - 42);
                    Blit(c, south, x - 2, y - 22);
                    break;
                case '9':
                    Blit(c, east, x + 18, y - 42);
                    Blit(c, south, x - 2, y - 22);
                    break;
                case '6':
                    Blit(c, north, x - 2, y - 42);
                    Blit(c, east, x + 18, y - 42);
                    break;
                default: break;
            }
            // an actor stands at the cell's centre
            int sx = x + 20, sy = y + 20;
            if (k == 'p') {
                const Canvas* legs = Find("le01e");
                const Canvas* body = Find("tu07f");
                if (legs) Blit(c, *legs, sx - 48, sy - 62);
                if (body) Blit(c, *body, sx - 46, sy - 104);
            } else if (k == 'r') {
                // Robots in columns 9 and beyond use the 'c' pictures and the rest use the 'e'
                // pictures. Robot bodies sit at (48, 58) from the cell centre, while the player's
                // body sits at (46, 104).
                const Canvas* legs = Find(col > 8 ? "rl07c" : "rl02e");
                const Canvas* body = Find(col > 8 ? "rt01c" : "rt01e");
                if (legs) Blit(c, *legs, sx - 48, sy - 62);
                if (body) Blit(c, *body, sx - 48, sy - 58);
            }
        }
    }
}

// The intro screen and the closing screen as the game lays them out.
static void MakeScreenPreviews() {
    static const struct {
        const char* name;
        int x, y;
    } intro[9] = {{"intro3", 50, 50},   {"intro4", 200, 80},  {"intro5", 50, 150},
                  {"intro6", 200, 180}, {"intro7", 300, 210}, {"intro8", 50, 280},
                  {"intro9", 200, 310}, {"intro10", 50, 380}, {"intro11", 200, 410}};
    Canvas& screen = NewPicture("preview_intro", 640, 480);
    FillBox(screen, 0, 0, 639, 479, ColOutline);
    // Intro pictures that are absent are skipped, so the screen shows whatever exists.
    for (const auto& p : intro)
        if (const Canvas* c = Find(p.name)) Blit(screen, *c, p.x, p.y);
    Canvas& ending = NewPicture("preview_end", 640, 480);
    FillBox(ending, 0, 0, 639, 479, ColOutline);
    if (const Canvas* c = Find("mis1")) Blit(ending, *c, 0, 100);
    if (const Canvas* c = Find("mis2")) Blit(ending, *c, 260, 100);
    if (const Canvas* c = Find("rlx12")) {
        // Three rows of 10, 15 and 20 copies are set 20 pixels apart, each row starting 50 pixels
        // further left than the one above.
        for (int j = 0; j < 10; j++) Blit(ending, *c, 150 + 20 * j, 100);
        for (int j = 0; j < 15; j++) Blit(ending, *c, 100 + 20 * j, 150);
        for (int j = 0; j < 20; j++) Blit(ending, *c, 50 + 20 * j, 200);
    }
    Canvas& title = NewPicture("preview_title", 640, 480);
    FillBox(title, 0, 0, 639, 479, ColOutline);
    if (const Canvas* c = Find("title78")) Blit(title, *c, 130, 100);
    PutText(title, MediumGlyphs, 455, 420, "droidmaze 1.0", ColHighlight);
}

// Every facing of both figures put together from their legs and body files.
static void MakeFigurePreview() {
    Canvas& c = NewPicture("preview_figures", 8 * 70 + 20, 3 * 100 + 20);
    FillBox(c, 0, 0, c.width - 1, c.height - 1, 234);
    const char letters[] = "abcdefgh";
    // Each column is one facing, a..h, 70 pixels apart. The rows, with baselines at 100, 200 and
    // 300, hold le08/to08, le01/tu01 and rl08/rt01, using the same offsets as the maze.
    for (int d = 0; d < 8; d++) {
        int sx = 40 + d * 70;
        char legs[16], body[16];
        std::snprintf(legs, sizeof legs, "le08%c", letters[d]);
        std::snprintf(body, sizeof body, "to08%c", letters[d]);
        if (const Canvas* p = Find(legs)) Blit(c, *p, sx - 48, 100 - 62);
        if (const Canvas* p = Find(body)) Blit(c, *p, sx - 46, 100 - 104);
        std::snprintf(legs, sizeof legs, "le01%c", letters[d]);
        std::snprintf(body, sizeof body, "tu01%c", letters[d]);
        if (const Canvas* p = Find(legs)) Blit(c, *p, sx - 48, 200 - 62);
        if (const Canvas* p = Find(body)) Blit(c, *p, sx - 46, 200 - 104);
        std::snprintf(legs, sizeof legs, "rl08%c", letters[d]);
        std::snprintf(body, sizeof body, "rt01%c", letters[d]);
        if (const Canvas* p = Find(legs)) Blit(c, *p, sx - 48, 300 - 62);
        if (const Canvas* p = Find(body)) Blit(c, *p, sx - 48, 300 - 58);
    }
}

// Eight moments of the title animation side by side.
static void MakeTitlePreview() {
    Canvas& c = NewPicture("preview_frames", 4 * 324, 2 * 204);
    const int frames[8] = {0, 6, 10, 16, 24, 45, 50, 78};
    for (int i = 0; i < 8; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "title%d", frames[i]);
        // Frames fill a 4 x 2 grid of 324 x 204 cells; for example, i = 5 lands in column 1, row
        // 1, at (324, 204).
        if (const Canvas* p = Find(name)) Blit(c, *p, (i % 4) * 324, (i / 4) * 204);
    }
}

// Every glyph of both fonts and the panel's words.
static void MakeFontPreview() {
    Canvas& c = NewPicture("preview_font", 330, 80);
    char line[100];
    // Each row holds 32 codes starting at 32. The last row stops before 127, so it has 31
    // characters and the 100-byte line is ample.
    for (int row = 0; row < 3; row++) {
        int n = 0;
        for (int code = 32 + row * 32; code < 32 + (row + 1) * 32 && code < 127; code++)
            line[n++] = static_cast<char>(code);
        line[n] = 0;
        PutText(c, MediumGlyphs, 2, 2 + row * 11, line, ColText);
        // Rows of the little font are 7 pixels apart from y 36, below the medium rows, which are
        // 11 pixels apart from y 2.
        PutText(c, LittleGlyphs, 2, 36 + row * 7, line, ColHighlight);
    }
    PutText(c, MediumGlyphs, 2, 58, "object: security droid enemy transporter warp to next level:", ColText);
    PutText(c, MediumGlyphs, 2, 69, "world: earth edit_ editmode: off on 0123456789", ColHighlight);
}
