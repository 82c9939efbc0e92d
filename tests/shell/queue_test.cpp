// The queue of typed key codes and the window events that feed it.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "platform/backend.h"
#include "platform/kit.h"
#include "shell/input.h"
#include "shell/shell.h"
#include "shell/window.h"

namespace {

TEST(CharQueue, CodesComeOutInOrderAsTheirLowByte) {
    EXPECT_EQ(HasQueuedChar(), 0);
    PutQueuedChar('a');
    PutQueuedChar(0x171);  // only the low byte is read back
    PutQueuedChar(0x1B);
    EXPECT_EQ(HasQueuedChar(), 1);
    EXPECT_EQ(GetQueuedChar(), uint32_t('a'));
    EXPECT_EQ(GetQueuedChar(), 0x71u);
    EXPECT_EQ(GetQueuedChar(), 0x1Bu);
    EXPECT_EQ(HasQueuedChar(), 0);
}

TEST(CharQueue, TheWriteIndexWrapsOntoTheReadIndexWithoutAnOverflowTest) {
    for (int i = 0; i < 255; ++i) PutQueuedChar(static_cast<uint32_t>(i));
    EXPECT_EQ(HasQueuedChar(), 1);  // 255 codes fit
    PutQueuedChar(255);             // the 256th brings the indices together
    EXPECT_EQ(CharWriteIndex, CharReadIndex);
    EXPECT_EQ(HasQueuedChar(), 0);
    PutQueuedChar(0x42);  // the next code is then the only one in the queue
    EXPECT_EQ(HasQueuedChar(), 1);
    EXPECT_EQ(GetQueuedChar(), 0x42u);
    EXPECT_EQ(HasQueuedChar(), 0);
}

TEST(CharQueue, WithoutAWindowAnEmptyQueueReadsAsTheQuitCode) {
    SelectBackend(BackendKind::Headless);
    EXPECT_EQ(GetQueuedChar(), 0u);
}

PlatformEvent Event(PlatformEventType type, int code = 0) {
    PlatformEvent event{};
    event.type = type;
    event.code = code;
    return event;
}

TEST(WindowEvents, DeactivateFreezesAndActivateResumes) {
    SelectBackend(BackendKind::Headless);
    RunOptions.scale = 1;
    ASSERT_EQ(CreateMainWindow(), 1);
    EXPECT_EQ(AppActive, 1);
    CreateKeyboard();
    SurfacesLost = 0;

    HandleWindowEvent(Event(PlatformEventType::Deactivate));
    EXPECT_EQ(AppActive, 0);
    EXPECT_EQ(SurfacesLost, 1);
    EXPECT_EQ(KeyboardAcquired, 1);  // the keyboard is not given up, only the mouse

    KeyboardAcquired = 0;
    HandleWindowEvent(Event(PlatformEventType::Activate));
    EXPECT_EQ(AppActive, 1);
    EXPECT_EQ(KeyboardAcquired, 1);
    EXPECT_EQ(SurfacesLost, 1);  // the screen loop restores before it draws
    RestoreSurfaces();
    EXPECT_EQ(SurfacesLost, 0);
}

TEST(WindowEvents, KeyDownReachesTheQueueOnlyWithoutTheKeyboard) {
    SelectBackend(BackendKind::Headless);
    ASSERT_EQ(CreateMainWindow(), 1);
    CreateKeyboard();
    HandleWindowEvent(Event(PlatformEventType::KeyDown, KeyReturn));
    EXPECT_EQ(HasQueuedChar(), 0);
    ReleaseKeyboard();
    // The queue holds the window system's virtual key codes, which the text
    // helpers read as characters: letters and digits as their upper-case
    // ASCII, Return as CR, Escape as ESC, Space as a space.
    struct Case {
        int key;  // the key's code in KeyState
        uint32_t code;
    };
    const Case cases[] = {{KeyReturn, 0x0D},   {KeyEscape, 0x1B}, {KeySpace, 0x20}, {KeyP, 'P'},
                          {0x1E, 'A'},         {0x32, 'M'},       {0x02, '1'},      {0x0B, '0'},
                          {KeyLeftCtrl, 0x11}, {KeyLeft, 0x25},   {KeyUp, 0x26},    {KeyRight, 0x27},
                          {KeyDown, 0x28},     {0x0E, 0x08},      {0x3B, 0x70},     {0xD3, 0x2E}};
    for (const Case& c : cases) {
        HandleWindowEvent(Event(PlatformEventType::KeyDown, c.key));
        ASSERT_EQ(HasQueuedChar(), 1) << c.key;
        EXPECT_EQ(GetQueuedChar(), c.code) << c.key;
        EXPECT_EQ(HasQueuedChar(), 0) << c.key;
    }
    // Alt comes as a system key, not a key press, and a key the system has
    // no code for gives nothing.
    HandleWindowEvent(Event(PlatformEventType::KeyDown, 0x38));
    HandleWindowEvent(Event(PlatformEventType::KeyDown, 0));
    EXPECT_EQ(HasQueuedChar(), 0);
}

// A close request ends the game at once: it unwinds to the game's teardown
// with exit code 1, leaving a 'q' in the queue for anyone still reading it.
TEST(WindowEvents, CloseEndsTheGameWithCodeOne) {
    SelectBackend(BackendKind::Headless);
    int exitCode = -1;
    try {
        HandleWindowEvent(Event(PlatformEventType::Close));
    } catch (const ProgramEnd& end) {
        exitCode = end.exitCode;
    }
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(CharQueue[(CharWriteIndex - 1) & 0xFF], static_cast<uint32_t>('q'));
}

}  // namespace
