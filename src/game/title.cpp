// The title animation with its tune and credits, the one-time measurement of
// the tick rate, the intro screen that waits for a key, and the closing
// sequence after the last level. Both time themselves with fixed sleeps.
#include "game/title.h"

#include <cstdio>
#include <initializer_list>

#include "actors/sounds.h"
#include "assets/catalogue.h"
#include "assets/font.h"
#include "game/game.h"
#include "platform/keys.h"

SpriteBlock* TitleFrames[79];
SpriteBlock* IntroPictures[9];

namespace {

struct ScreenPosition {
    int x, y;
};

constexpr ScreenPosition TitlePosition = {130, 100};
constexpr ScreenPosition IntroPositions[9] = {{50, 50},  {200, 80},  {50, 150}, {200, 180}, {300, 210},
                                              {50, 280}, {200, 310}, {50, 380}, {200, 410}};
constexpr ScreenPosition EndingPositions[2] = {{0, 100}, {260, 100}};

const char* const CreditLines[3] = {"droidmaze 1.0", "by the droidmaze team", "press a key after the briefing"};
constexpr ScreenPosition CreditPositions[3] = {{455, 420}, {455, 440}, {430, 470}};

void PumpScreen() {
    Host.pumpFrame();
    Host.restoreLostSurfaces();
}

// "Clear": the hidden page black, and entry 3 blacked out, which the title
// art uses for what must vanish once the animation is over.
void ClearScreen() {
    DrawPage(1);
    SetColour(MakeColour(0, 0, 0));
    FillRect(0, 0, PageWidth - 1, PageHeight - 1);
    GamePalette[3][0] = GamePalette[3][1] = GamePalette[3][2] = 0;
    LockPage();
}

void Draw(const SpriteBlock* picture, ScreenPosition at) { PutBlock(at.x, at.y, picture, GamePalette, 1); }

// Keys are tested as held, so a key already down when the wait begins ends it
// at once. Escape is not among them.
bool LeaveKeyHeld() {
    for (uint8_t key : {KeyReturn, KeySpace, KeyLeftCtrl, KeyLeft, KeyRight, KeyUp, KeyDown})
        if (Held(Host.keys, key)) return true;
    return false;
}

void WaitForLeaveKey() {
    do {
        Host.pumpFrame();
    } while (!LeaveKeyHeld());
}

void LoadTitleFonts() {
    TextColour = 11;
    MediumFont = LoadFont("gfx\\medium.wfn");
    LittleFont = LoadFont("gfx\\little.wfn");
}

}  // namespace

void RunTitle() {
    char name[32];
    for (int i = 0; i < 79; ++i) {
        std::snprintf(name, sizeof name, "gfx\\title%d.pcx", i);
        TitleFrames[i] = LoadPcx(name, GamePalette);
    }
    LoadTitleFonts();

    for (int i = 0; i < 79; ++i) {
        PumpScreen();
        ClearScreen();
        Draw(TitleFrames[i], TitlePosition);
        if (i == 1) PlaySample(SampleTitle, 64);
        UnlockPage();
        if (i == 78)
            for (int line = 0; line < 3; ++line)
                DrawText(CreditPositions[line].x, CreditPositions[line].y, MediumFont, "%s", CreditLines[line]);
        ShowPage(1);
        SleepMs(i == 0 ? 1000 : 30);
    }
    SleepMs(1000);

    // Measured once, after the animation, so a pause inside it cannot skew it.
    FrameStartTick = GetTicks();
    SleepMs(1000);
    LastFrameTick = GetTicks();
    TickCalibration = LastFrameTick - FrameStartTick;

    PumpScreen();
    for (int i = 0; i < 9; ++i) {
        std::snprintf(name, sizeof name, "gfx\\intro%d.pcx", i + 3);
        IntroPictures[i] = LoadPcx(name, GamePalette);
    }
    ClearScreen();
    for (int i = 0; i < 9; ++i) Draw(IntroPictures[i], IntroPositions[i]);
    UnlockPage();
    ShowPage(1);
    WaitForLeaveKey();
}

void SkipTitle() {
    LoadTitleFonts();
    TickCalibration = 1000;
    LastFrameTick = GetTicks();
}

void RunEnding() {
    SleepMs(1000);
    for (int i = 0; i <= 16; ++i) {
        PumpScreen();
        ClearScreen();
        if (i >= 10)
            for (int p = 0; p < 2; ++p) Draw(EndingPictures[p], EndingPositions[p]);
        if (i < 16) {
            // 45 copies of the robot wreck in three rows: 10, 15 and 20.
            for (int j = 0; j < 10; ++j) Draw(RobotWreckLegs[i], {150 + 20 * j, 100});
            for (int j = 0; j < 15; ++j) Draw(RobotWreckLegs[i], {100 + 20 * j, 150});
            for (int j = 0; j < 20; ++j) Draw(RobotWreckLegs[i], {50 + 20 * j, 200});
        }
        if (i == 0) PlaySample(SampleExplosion, 64);
        UnlockPage();
        ShowPage(1);
        SleepMs(30);
    }
    SleepMs(2000);
    WaitForLeaveKey();
}
