// Keyboard and mouse. The game reads only KeyState, once per frame; the mouse
// position is kept for the kit's cursor and dialog code.
#include "shell/input.h"

#include <cstring>

#include "automation/automation.h"
#include "platform/backend.h"
#include "platform/kit.h"

uint8_t KeyState[256];
int32_t KeyboardAcquired;
MouseStateRecord MouseState;

// The devices. Our backends always have a keyboard and a mouse (the headless
// one reports no motion and no keys), so the failure paths below are kept
// for their messages but do not run.
static bool InputObject;
static bool MouseDevice;
static bool KeyboardDevice;
static bool MouseAcquired;

static const char* const MessageCaption = "Power Render 3.0";

static bool DeviceStep(bool done, const char* failure) {
    if (!done) MessageBox(MessageCaption, failure);
    return done;
}

int CreateMouse() {
    if (!InputObject && !(InputObject = DeviceStep(true, "Unable to Create DirectInput Object"))) return 0;
    if (!(MouseDevice = DeviceStep(true, "Unable to Create DirectInput Mouse Device"))) return 0;
    if (!DeviceStep(true, "Unable to Set Mouse Format")) return 0;
    if (!DeviceStep(true, "Unable to Set Cooperative Level Mouse")) return 0;
    MouseState.x = 320;
    MouseState.y = 240;
    MouseState.buttons = 0;
    MouseState.xmin = 0;
    MouseState.ymin = 0;
    MouseState.xmax = PageWidth - 1;
    MouseState.ymax = PageHeight - 1;
    return 1;
}

int CreateKeyboard() {
    if (!InputObject && !(InputObject = DeviceStep(true, "Unable to Create DirectInput Object"))) return 0;
    if (!(KeyboardDevice = DeviceStep(true, "Unable to Create DirectInput Keyboard Device"))) return 0;
    if (!DeviceStep(true, "Unable to Set Keyboard Format")) return 0;
    if (!DeviceStep(true, "Unable to Set Keyboard Cooperative Level Keyboard")) return 0;
    KeyboardAcquired = 1;
    return 1;
}

void PollKeyboard() {
    if (!KeyboardDevice) return;
    if (KeyScriptPlaying()) {
        // A replay owns the keyboard whatever the window does.
        if (!NextScriptKeys(KeyState)) EndProgram(ExitNormal);
    } else if (!KeyboardAcquired) {
        // Input was lost: take the keyboard back; this frame keeps the old keys.
        KeyboardAcquired = 1;
    } else {
        PlatformReadKeyboard(KeyState);
    }
    RecordKeys(KeyState);
}

void PollMouse(bool windowActive) {
    if (windowActive && MouseDevice) {
        int dx = 0, dy = 0, buttons = 0;
        PlatformReadMouse(&dx, &dy, &buttons);
        // 16-bit arithmetic, as the position is kept.
        MouseState.x = static_cast<int16_t>(MouseState.x + dx);
        MouseState.y = static_cast<int16_t>(MouseState.y + dy);
        MouseState.buttons = static_cast<uint16_t>(buttons & 7);
    }
    if (MouseState.x < MouseState.xmin) MouseState.x = static_cast<int16_t>(MouseState.xmin);
    if (MouseState.x > MouseState.xmax) MouseState.x = static_cast<int16_t>(MouseState.xmax);
    if (MouseState.y < MouseState.ymin) MouseState.y = static_cast<int16_t>(MouseState.ymin);
    if (MouseState.y > MouseState.ymax) MouseState.y = static_cast<int16_t>(MouseState.ymax);
}

void SyncMouseAcquire(bool windowActive) {
    if (!MouseDevice) return;
    MouseAcquired = windowActive;
}

int AcquireKeyboard() {
    if (!KeyboardDevice) {
        KeyboardAcquired = 0;
        return 0;
    }
    KeyboardAcquired = 1;
    return 1;
}

void ReleaseKeyboard() {
    KeyboardAcquired = 0;
    KeyboardDevice = false;
}

void ReleaseInput() {
    InputObject = false;
    MouseAcquired = false;
    MouseDevice = false;
}

void SetMouseClamp(int xmin, int ymin, int xmax, int ymax) {
    MouseState.xmin = xmin;
    MouseState.ymin = ymin;
    MouseState.xmax = xmax;
    MouseState.ymax = ymax;
}

void SetMousePosition(int x, int y) {
    MouseState.x = static_cast<int16_t>(x);
    MouseState.y = static_cast<int16_t>(y);
}
