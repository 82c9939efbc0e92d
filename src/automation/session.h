// The automation's run: outputs opened before the game starts, screenshots
// asked for on the command line, and the frame counter of the dump.
#pragma once
#include <cstddef>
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
// Makes the state line of the frame just shown, without its line end, in a
// buffer that holds it until the next call. Takes the frame's sound calls.
const char* FormatStateLine(uint64_t frame, std::size_t* length);
// The line FormatStateLine made last.
const char* LastStateLine(std::size_t* length);
// Writes a line made by FormatStateLine to the dump, if one is open.
void WriteDumpText(const char* line, std::size_t length);
// Sound calls are noted for the lines from now on even without a dump.
void WantStateLines();
// FNV-1a (32-bit) of a state line's bytes.
uint32_t StateLineHash(const char* line, std::size_t length);
