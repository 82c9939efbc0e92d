// The title animation, the intro pictures that teach the controls and the
// two pictures of the closing screen.
#include "art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Big lettering: the text at a scale, lit from above in a ramp, with a dark
// extrusion below and to the right.
void BigText(Canvas& c, int x, int y, const char* text, int scale, int rampBase, int chars = 1000) {
    // The letters go into a one-bit mask first, so the extrusion and the lighting ramp can both be
    // taken from its shape.
    Canvas mask;
    mask.width = TextWidth(MediumGlyphs, text, scale) + 4;
    mask.height = MediumGlyphs.height * scale + 4;
    mask.pixels.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
    int pen = 0;
    // Letters are placed one at a time, each advancing the pen by its own width; chars stops after
    // that many letters.
    for (int i = 0; text[i] && i < chars; i++) {
        char one[2] = {text[i], 0};
        PutText(mask, MediumGlyphs, pen, 0, one, 1, scale);
        pen += TextWidth(MediumGlyphs, one, scale);
    }
    // The ramp darkens over this many rows and keeps its darkest level below them.
    int ink = 7 * scale;  // capital height
    // Three copies go down and to the right, the farthest first, so nearer copies cover it; d = 3,
    // 2, 1 uses rampBase + 4, + 3, + 2.
    for (int d = 3; d >= 1; d--)
        for (int j = 0; j < mask.height; j++)
            for (int i = 0; i < mask.width; i++)
                if (Peek(mask, i, j)) Plot(c, x + i + d, y + j + d, static_cast<uint8_t>(rampBase + 1 + d));
    for (int j = 0; j < mask.height; j++)
        for (int i = 0; i < mask.width; i++)
            if (Peek(mask, i, j)) {
                // With scale 4, ink is 28 and row 14 gets 15 - 14*9/28 = 11; rows from 28 down get
                // 6.
                int level = 15 - std::min(j, ink) * 9 / ink;
                // Pixels with nothing above them get the brightest level as a highlight on top
                // edges.
                if (!Peek(mask, i, j - 1)) level = 15;
                Plot(c, x + i, y + j, static_cast<uint8_t>(rampBase + level));
            }
}

void Backdrop(Canvas& c, int frame) {
    // night sky, stars and a floor grid running to the horizon
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < c.width; x++) Plot(c, x, y, static_cast<uint8_t>(SkyBase + y / 12));
    // A fixed seed puts the stars in the same places on every frame; only their twinkle moves with
    // the frame.
    uint32_t rng = 4242u;
    for (int s = 0; s < 60; s++) {
        int x = RandomRange(rng, 0, c.width - 1), y = RandomRange(rng, 0, 110);
        int tw = RandomRange(rng, 0, 7);
        // A star is white on 2 of every 8 frames, offset by its own tw.
        Plot(c, x, y, static_cast<uint8_t>(((frame + tw) % 8) < 2 ? ColWhite : SteelBase + 9));
    }
    for (int y = 120; y < c.height; y++)
        for (int x = 0; x < c.width; x++) Plot(c, x, y, static_cast<uint8_t>(SkyBase + 2));
    // Lines are 8 apart and move by frame % 8, so the floor repeats every 8 frames. y grows with
    // depth squared: depth 40 gives 134, and lines past the bottom are skipped.
    int scroll = frame % 8;
    for (int k = 0; k < 12; k++) {
        int depth = k * 8 + scroll;  // lines coming towards the viewer
        int y = 120 + depth * depth / 110;
        if (y < c.height) Line(c, 0, y, c.width - 1, y, static_cast<uint8_t>(SteelBase + 3 + y / 50));
    }
    // 21 rays fan out from the horizon, 6 px apart at y 120 and 40 px apart at y 199, centred on x
    // 160.
    for (int k = -10; k <= 10; k++) Line(c, 160 + k * 6, 120, 160 + k * 40, 199, static_cast<uint8_t>(SteelBase + 4));
}

// Draws 79 frames, title0 to title78, at 320 by 200. The letters fall in, the player warps in, the
// robot walks in, both aim, the player fires, the robot breaks up, then a shine runs over the name
// and the subtitle types out.
void MakeTitleFrames() {
    const char* name = "DROIDMAZE";
    const int scale = 4;
    int total = TextWidth(MediumGlyphs, name, scale);
    int baseX = (320 - total) / 2, baseY = 22;
    for (int f = 0; f < 79; f++) {
        char file[16];
        std::snprintf(file, sizeof file, "title%d", f);
        Canvas& c = NewPicture(file, 320, 200);
        Backdrop(c, f);
        // letters drop in one after another, overshoot and settle
        int pen = baseX;
        for (int i = 0; name[i]; i++) {
            char one[2] = {name[i], 0};
            int w = TextWidth(MediumGlyphs, one, scale);
            // Letter i starts falling at frame 2 + 3i. At t = 0 it is (8*8)*2 = 128 px above its
            // rest, it dips 2 then 1 px below at t = 8 and 9, and it rests from t = 10.
            int start = 2 + i * 3;
            int t = f - start;
            if (t >= 0) {
                int y = baseY;
                if (t < 8) y = baseY - (8 - t) * (8 - t) * 2;
                else if (t < 10) y = baseY + (10 - t);
                BigText(c, pen, y, one, scale, GoldBase);
            }
            pen += w;
        }
        // a shine runs over the finished name
        if (f >= 60 && f < 76) {
            // Over frames 60 to 75, sx sweeps from baseX to baseX + total. The band leans by one
            // column every 3 rows and repaints only gold-ramp pixels.
            int sx = baseX + (f - 60) * total / 15;
            for (int y = baseY; y < baseY + 7 * scale; y++)
                for (int x = sx - 3; x <= sx + 3; x++) {
                    int xx = x + (y - baseY) / 3;
                    uint8_t p = Peek(c, xx, y);
                    if (p >= GoldBase && p < GoldBase + 16) Plot(c, xx, y, ColWhite);
                }
        }
        // the duel: a robot patrols in from the right and stops; both aim,
        // the player fires first and the robot comes apart
        int robotX = f < 34 ? 360 - f * 4 : 224;
        int phase = f < 34 ? (f % 12) : 1;
        int playerX = 60, playerPhase = 1;
        int gunY = 138;
        // From frame 46 the wreck plays 16 frames, and from frame 62 nothing is drawn there.
        int wreck = f - 46;
        if (wreck < 0) {
            DrawRobot(c, robotX, 178, 0, 2, phase);
            DrawRobot(c, robotX, 178, 1, 2, 1);
        } else if (wreck < 16) {
            DrawRobotWreck(c, robotX, 178, wreck);
        }
        // the player warps in on a transporter pad, a few more pixels each frame
        DrawTransporter(c, playerX - 21, 178 - 61);
        // The player is drawn offscreen so it can be revealed pixel by pixel.
        Canvas figure;
        figure.width = 120;
        figure.height = 120;
        figure.pixels.assign(120u * 120u, 0);
        DrawPlayer(figure, 60, 110, 0, 6, playerPhase, false);
        // The last argument is set only on frames 44 and 45, when the shot below begins.
        DrawPlayer(figure, 60, 110, 1, 6, playerPhase, f == 44 || f == 45);
        // The share of pixels shown grows 7 per frame from frame 4 and is capped at 100; frame 10
        // shows 42, and frame 19 shows all.
        int shown = f < 4 ? 0 : std::min(100, (f - 4) * 7);
        for (int y = 0; y < figure.height; y++)
            for (int x = 0; x < figure.width; x++) {
                uint8_t p = Peek(figure, x, y);
                if (!p) continue;
                // Each pixel gets a fixed threshold from a hash of its position, so once it
                // appears it stays as the share grows.
                uint32_t h = static_cast<uint32_t>(x * 7919 + y * 104729) * 2654435761u;
                if (static_cast<int>((h >> 20) % 100u) >= shown) continue;
                // Until the figure is complete, pixels whose hash bits are 0 take index 42.
                if (shown < 100 && ((h >> 8) & 3u) == 0) p = 42;  // still glowing from the warp
                Plot(c, playerX - 60 + x, 178 - 110 + y, p);
            }
        int playerGun = playerX + 25, robotGun = robotX - 22;
        // Frames 34 to 43 show the red aiming lines, the robot's only from frame 37. Frames 44 to
        // 47 show the beam, and the disc grows 5 + 3k while its colour steps from FireBase + 13
        // down.
        if (f >= 34 && f < 44) {
            Line(c, playerGun, gunY, robotGun - 8, gunY, ColRed);
            if (f >= 37) Line(c, robotGun, gunY + 1, playerGun + 10, gunY + 1, ColRed);
        } else if (f >= 44 && f < 48) {
            Line(c, playerGun, gunY - 1, robotX - 4, gunY - 1, ColGreen);
            Line(c, playerGun, gunY + 1, robotX - 4, gunY + 1, ColGreen);
            Line(c, playerGun, gunY, robotX - 4, gunY, ColWhite);
            int k = f - 44;
            Disc(c, robotX - 6, gunY, 5 + k * 3, static_cast<uint8_t>(FireBase + 13 - k));
            Disc(c, robotX - 6, gunY, 3 + k, ColWhite);
        }
        // the subtitle types itself out
        if (f >= 56) {
            const char* line = "a maze of laser duels";
            // One more character appears each frame from frame 56, and all 21 are shown by frame
            // 76. Centring on the full line keeps the partly typed text from shifting.
            int chars = std::min(21, (f - 56) + 1);
            char part[32];
            std::snprintf(part, sizeof part, "%.*s", chars, line);
            int w = TextWidth(MediumGlyphs, line);
            PutText(c, MediumGlyphs, (320 - w) / 2, 64, part, static_cast<uint8_t>(SteelBase + 14));
        }
    }
}

// Three nested boxes make a bevel: a dark rim, a light face and a darker top inset whose lower
// edge is left thicker. The label is centred on the cap.
void KeyCap(Canvas& c, int x, int y, int w, int h, const char* label) {
    FillBox(c, x, y, x + w - 1, y + h - 1, static_cast<uint8_t>(SteelBase + 4));
    FillBox(c, x + 1, y + 1, x + w - 3, y + h - 4, static_cast<uint8_t>(SteelBase + 12));
    FillBox(c, x + 2, y + 2, x + w - 4, y + h - 5, static_cast<uint8_t>(SteelBase + 10));
    int tw = TextWidth(LittleGlyphs, label);
    PutText(c, LittleGlyphs, x + (w - tw) / 2 + 1, y + (h - 6) / 2, label, static_cast<uint8_t>(SteelBase + 1));
}

// Each case lists the tip first, then the two base corners.
void Arrow(Canvas& c, int x, int y, int dir) {
    // a small filled triangle pointing 0 up, 1 right, 2 down, 3 left
    int p[6];
    switch (dir) {
        case 0:
            p[0] = x;
            p[1] = y - 3;
            p[2] = x - 3;
            p[3] = y + 2;
            p[4] = x + 3;
            p[5] = y + 2;
            break;
        case 1:
            p[0] = x + 3;
            p[1] = y;
            p[2] = x - 2;
            p[3] = y - 3;
            p[4] = x - 2;
            p[5] = y + 3;
            break;
        case 2:
            p[0] = x;
            p[1] = y + 3;
            p[2] = x - 3;
            p[3] = y - 2;
            p[4] = x + 3;
            p[5] = y - 2;
            break;
        default:
            p[0] = x - 3;
            p[1] = y;
            p[2] = x + 2;
            p[3] = y - 3;
            p[4] = x + 2;
            p[5] = y + 3;
            break;
    }
    Polygon(c, p, 3, static_cast<uint8_t>(SteelBase + 1));
}

// Lines of text: a key word in gold followed by its meaning in light steel.
void TextLines(Canvas& c, const char* const* lines, int count) {
    // Text before the first '|' is drawn in gold, and the rest after the bar in steel, starting at
    // the gold text's width. A line with no bar is all gold, and the gold part is cut to fit 64
    // bytes. Lines are 12 px apart.
    for (int i = 0; i < count; i++) {
        const char* line = lines[i];
        const char* bar = line;
        while (*bar && *bar != '|') bar++;
        char key[64];
        std::snprintf(key, sizeof key, "%.*s", static_cast<int>(bar - line), line);
        PutText(c, MediumGlyphs, 0, i * 12, key, static_cast<uint8_t>(GoldBase + 13));
        if (*bar)
            PutText(c, MediumGlyphs, TextWidth(MediumGlyphs, key), i * 12, bar + 1,
                    static_cast<uint8_t>(SteelBase + 13));
    }
}

// The picture is as wide as the widest line with its bars removed, and at least 1 px; it is 12 px
// tall per line.
Canvas& TextPicture(const char* name, const char* const* lines, int count) {
    int w = 1;
    for (int i = 0; i < count; i++) {
        std::string s(lines[i]);
        s.erase(std::remove(s.begin(), s.end(), '|'), s.end());
        w = std::max(w, TextWidth(MediumGlyphs, s.c_str()));
    }
    Canvas& c = NewPicture(name, w, count * 12);
    TextLines(c, lines, count);
    return c;
}

// Adds intro3 to intro11: each control picture is followed by a text picture explaining it.
void MakeIntro() {
    // intro3 at (50, 50): the walking keys
    Canvas& keys = NewPicture("intro3", 140, 92);
    BigText(keys, 0, 0, "MOVE", 2, SteelBase);
    KeyCap(keys, 44, 30, 22, 20, "");
    KeyCap(keys, 20, 52, 22, 20, "");
    KeyCap(keys, 44, 52, 22, 20, "");
    KeyCap(keys, 68, 52, 22, 20, "");
    Arrow(keys, 54, 38, 0);
    Arrow(keys, 30, 60, 3);
    Arrow(keys, 54, 60, 2);
    Arrow(keys, 78, 60, 1);
    KeyCap(keys, 0, 74, 36, 18, "CTRL");

    // A line that starts with '|' has no gold part, so it continues the line above in steel.
    static const char* const walk[3] = {
        "arrow keys|  walk; two arrows together walk diagonally",
        "left ctrl|  hold it and the arrows turn you on the spot,",
        "|  to aim without taking a step",
    };
    TextPicture("intro4", walk, 3);

    // intro5 at (50, 150): the player firing
    Canvas& fire = NewPicture("intro5", 140, 124);
    BigText(fire, 0, 0, "FIRE", 2, SteelBase);
    DrawPlayer(fire, 40, 116, 0, 6, 1, false);
    DrawPlayer(fire, 40, 116, 1, 6, 1, true);
    KeyCap(fire, 84, 100, 52, 18, "SPACE");

    // intro6 has two lines: intro7 starts 30 rows below it
    static const char* const shoot[2] = {
        "space|  fires your laser along your red aiming line",
        "|  one hit scraps a droid; then it must recharge",
    };
    TextPicture("intro6", shoot, 2);
    static const char* const danger[3] = {
        "careful:|  a droid whose red line touches you",
        "|  stops, aims and fires - one hit, and",
        "|  the level starts again",
    };
    TextPicture("intro7", danger, 3);

    // intro8 at (50, 280): the transporter
    Canvas& port = NewPicture("intro8", 140, 96);
    BigText(port, 0, 0, "EXIT", 2, SteelBase);
    DrawTransporter(port, 70, 10);
    static const char* const warp[3] = {
        "transporter|  walk into the glowing pad to warp",
        "|  to the next level: a hundred levels to clear",
        "|  (every blast calls the droids to the spot)",
    };
    TextPicture("intro9", warp, 3);

    // intro10 at (50, 380): pause and start keys
    Canvas& menu = NewPicture("intro10", 140, 60);
    BigText(menu, 0, 0, "KEYS", 2, SteelBase);
    KeyCap(menu, 0, 30, 30, 20, "ESC");
    KeyCap(menu, 36, 30, 22, 20, "P");
    static const char* const pause[4] = {
        "escape|  pauses: resume, quit, or the settings",
        "|  (level, world, level editor); return picks",
        "p|  or an arrow key starts each level",
        "press space to begin",
    };
    TextPicture("intro11", pause, 4);
}

void MakeClosing() {
    Canvas& hero = NewPicture("mis1", 250, 200);
    BigText(hero, 20, 4, "WELL", 3, GoldBase);
    BigText(hero, 20, 36, "DONE!", 3, GoldBase);
    DrawTransporter(hero, 104, 110);
    DrawPlayer(hero, 125, 173, 0, 4, 1, false);
    DrawPlayer(hero, 125, 173, 1, 4, 1, false);

    Canvas& text = NewPicture("mis2", 380, 200);
    BigText(text, 0, 4, "MAZE CLEARED", 3, GoldBase);
    static const char* const lines[5] = {
        "|all one hundred levels are behind you",  "|and every security droid is scrap.",  "",
        "the next batch of droids is on its way:", "press space to play on from level 00",
    };
    // The text is drawn on a scratch canvas and copied in below the three-times-scale heading.
    Canvas block;
    block.width = 380;
    block.height = 60;
    block.pixels.assign(380 * 60, 0);
    TextLines(block, lines, 5);
    Blit(text, block, 0, 60);
    // The closing screen comes straight after a warp, while the warp
    // colours still glow red.
    CalmWarpColours(hero);
    CalmWarpColours(text);
}

}  // namespace

// Adds the title frames, then the intro pictures, then the two closing pictures, each through
// NewPicture.
void MakeTitle() {
    MakeTitleFrames();
    MakeIntro();
    MakeClosing();
}
