// Replays that prove themselves. A recording carries, as comment lines the
// key-script reader skips, the hash of every frame's state line, the full
// line of every 100th frame and of the last, and the hash of every level file
// the game read; --verify replays it and stops at the first frame that
// differs.
//
//   #@ droidmaze 1.0.0
//   #@ options --no-title --level 3
//   #@ level level/earth03.dat 1a2b3c4d
//   #@ frame 0 state 89abcdef
//   #@ frame 0 dump {"frame":0,...}
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint64_t FullStateEvery = 100;

// --record: writes the header lines and starts noting level files.
void StartReplayNotes();
// --record: the state line of the frame just shown.
void NoteFrameState(uint64_t frame, const char* line, std::size_t length);
// --record: the full line of the last frame shown; safe to call twice.
void FinishReplayNotes();

// --verify: reads the proof lines of a recording. False after printing one
// line that names the file (and the line) on stderr.
bool LoadReplayProof(const char* path);
// --verify: warns on stderr about level files or options that differ from
// the recording's, before the replay starts.
void WarnAboutReplayDifferences();
// --verify: false when the line differs from the recording (the frame and
// the differing fields are printed); the replay then stops.
bool CheckFrameState(uint64_t frame, const char* line, std::size_t length);
// --verify: after the replay, checks that it showed every recorded frame and
// prints the verdict. False when the replay did not match.
bool FinishVerify(uint64_t framesShown);
// True once a verification has failed: the program's exit code is then 1.
bool ReplayVerifyFailed();

// The options of a run that change its game, as the options line writes them.
void FormatGameOptions(char* out, std::size_t outSize);
