// PLACEHOLDER: the shell helper replaces this file.
#include "shell/shell.h"
int32_t AppActive;
int32_t SurfacesLost = 1;
uint32_t CharQueue[256];
int32_t CharWriteIndex;
int32_t CharReadIndex;
int SplitCommandLine(const char*, char*, char**) { return 0; }
int CreateMainWindow() { return 1; }
void StartVideo() {}
void TimerCallback() {}
void PumpFrame() {}
void RestoreSurfaces() {}
void PutQueuedChar(uint32_t) {}
uint32_t GetQueuedChar() { return 0; }
int HasQueuedChar() { return 0; }
void WaitForKeyPress() {}
void CloseRequested() { __builtin_exit(1); }
