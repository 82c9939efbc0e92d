// The warp colours: nineteen palette entries that glow red while the player
// warps out through a transporter and fade back over the next level's first
// frames. Everything here changes bytes of GamePalette in place; every draw
// of the frame then picks the change up.
#include "actors/palette.h"

#include <initializer_list>

#include "actors/actors.h"
#include "assets/catalogue.h"
#include "world/play.h"

PaletteEntries ReferencePalette;
const uint8_t WarpColours[19] = {95, 92, 91, 90, 111, 110, 34, 36, 37, 39, 162, 106, 104, 101, 11, 42, 56, 58, 60};

namespace {

enum { Red, Green, Blue };

// Entry 37 only glows red: its green and blue never change.
constexpr uint8_t RedOnlyEntry = 37;

struct FixedColour {
    uint8_t entry, red, green, blue;
};

// Resting values of the warp colours, in WarpColours order.
constexpr FixedColour RestingColours[19] = {
    {95, 17, 17, 27}, {92, 20, 19, 30},  {91, 23, 0, 0},    {90, 23, 22, 33},  {111, 9, 0, 0},
    {110, 13, 0, 0},  {34, 8, 11, 17},   {36, 10, 13, 19},  {37, 10, 13, 19},  {39, 11, 14, 20},
    {162, 0, 0, 0},   {106, 50, 30, 19}, {104, 56, 36, 25}, {101, 62, 42, 31}, {11, 61, 61, 61},
    {42, 0, 47, 63},  {56, 11, 6, 8},    {58, 11, 8, 10},   {60, 11, 10, 11},
};

// Colours the game fixes once, whatever the pictures' palette says.
constexpr FixedColour StartUpColours[] = {
    {4, 19, 19, 19},   {244, 19, 19, 19}, {175, 28, 36, 36}, {176, 23, 31, 31}, {178, 23, 28, 28}, {179, 17, 23, 23},
    {180, 14, 17, 17}, {181, 11, 14, 14}, {182, 8, 8, 8},    {242, 20, 20, 22}, {72, 25, 25, 27},  {237, 29, 29, 31},
    {239, 26, 26, 28}, {63, 23, 23, 25},  {234, 15, 15, 17}, {161, 56, 36, 25}, {61, 38, 46, 61},  {64, 10, 10, 10},
    {66, 8, 8, 8},     {68, 5, 5, 5},     {45, 0, 13, 0},    {47, 0, 17, 0},
};

// The reds that snap back to rest at the player's frame 15 outside a warp;
// 95, 37, 106, 104, 101, 11 and 42 always fade the slow way.
constexpr uint8_t SnapEntries[12] = {92, 91, 90, 111, 110, 34, 36, 39, 162, 56, 58, 60};

void SetEntry(PaletteEntries palette, const FixedColour& colour) {
    palette[colour.entry][Red] = colour.red;
    palette[colour.entry][Green] = colour.green;
    palette[colour.entry][Blue] = colour.blue;
}

}  // namespace

void InitPalette() {
    for (const FixedColour& colour : RestingColours) {
        SetEntry(ReferencePalette, colour);
        if (colour.entry == 162) continue;  // keeps the loaded colour; it rests at black
        if (colour.entry == 91) {
            GamePalette[91][Red] = colour.red;  // green and blue as loaded
            continue;
        }
        SetEntry(GamePalette, colour);
    }
    for (const FixedColour& colour : StartUpColours) SetEntry(GamePalette, colour);
}

void WarpOutGlow() {
    for (uint8_t entry : WarpColours) {
        uint8_t& red = GamePalette[entry][Red];
        red = red < 57 ? red + 5 : 62;
    }
    for (int component : {Green, Blue}) {
        for (uint8_t entry : WarpColours) {
            if (entry == RedOnlyEntry) continue;
            uint8_t& value = GamePalette[entry][component];
            if (value != 0) --value;
        }
    }
}

void PaletteRecover() {
    uint8_t& leadRed = GamePalette[95][Red];
    Play.WarpInFading = leadRed > ReferencePalette[95][Red] ? 1 : 0;
    if (Play.WarpInFading) leadRed -= 5;

    for (uint8_t entry : WarpColours) {
        if (entry == 95) continue;
        uint8_t& red = GamePalette[entry][Red];
        // The fade may overshoot the resting red by up to 4: it only steps while
        // the red is above 5 and above rest.
        if (red > 5 && red > ReferencePalette[entry][Red]) red -= 5;
    }
    for (int component : {Green, Blue}) {
        for (uint8_t entry : WarpColours) {
            if (entry == RedOnlyEntry) continue;
            uint8_t& value = GamePalette[entry][component];
            if (value < ReferencePalette[entry][component]) ++value;
        }
    }

    if (Play.ActorTable[0].lower.frame == 15 && Play.ExitState == ExitStates::None) {
        for (uint8_t entry : SnapEntries) GamePalette[entry][Red] = ReferencePalette[entry][Red];
    }
}
