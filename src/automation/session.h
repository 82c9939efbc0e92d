// The automation's run: outputs opened before the game starts, screenshots
// asked for on the command line, and the frame counter of the dump.
#pragma once
#include <cstdint>

// Opens the dump and recording files and starts the audio dump and the
// timedemo clock. Returns -1 to go on, else the exit code (2: a file that
// cannot be written).
int StartAutomation();

// The usage text, after the one-line error of a bad option or value.
void PrintUsage();

// Frame-loop iterations shown so far, across levels.
extern uint64_t FramesShown;

constexpr int MaxScreenshots = 64;
struct ScreenshotRequest {
    uint64_t frame;
    const char* file;
};
extern ScreenshotRequest Screenshots[MaxScreenshots];
extern int ScreenshotCount;

// Writes a 640 x 480 RGB565 page as an 8-bit RGB PNG. False (and a line on
// stderr) when the file cannot be written.
bool WritePagePng(const char* path, const uint16_t* pixels);

// The state dump's line for the frame just shown.
void WriteDumpLine(uint64_t frame);
bool OpenDump(const char* path);
void CloseDump();
