// The queue of typed key codes and the window events that feed it.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "platform/backend.h"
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
    HandleWindowEvent(Event(PlatformEventType::KeyDown, 0x1C1));
    ASSERT_EQ(HasQueuedChar(), 1);
    EXPECT_EQ(GetQueuedChar(), 0xC1u);
}

TEST(WindowEvents, CloseEndsTheProcessWithCodeOne) {
    SelectBackend(BackendKind::Headless);
    EXPECT_EXIT(HandleWindowEvent(Event(PlatformEventType::Close)), ::testing::ExitedWithCode(1), "");
}

}  // namespace
