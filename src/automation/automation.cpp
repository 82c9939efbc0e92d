// PLACEHOLDER: the shell helper replaces this file.
#include "automation/automation.h"
RunOptionsRecord RunOptions;
int ParseOptions(int, char**) { return -1; }
bool KeyScriptPlaying() { return false; }
bool NextScriptKeys(uint8_t*) { return false; }
void RecordKeys(const uint8_t*) {}
void FrameShown() {}
void NoteSampleCall(int, int) {}
void FinishAutomation() {}
