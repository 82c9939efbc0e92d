// Game files are named as the game names them, with backslashes
// ("level\\earth00.dat"); they live under the data folder. Level files the
// editor writes go to the user folder, and every read looks there first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Set once at start-up by the shell (--data, else beside the executable).
extern char DataFolder[4096];
// $XDG_DATA_HOME/droidmaze, else ~/.local/share/droidmaze; empty when unknown.
extern char UserFolder[4096];

// Fills DataFolder (--data, else found from the executable's place) and
// UserFolder from the environment. Returns false when no data folder can be
// found.
bool InitFolders(const char* argv0, const char* dataOverride);

// The first folder holding gfx/ and level/ of: exeFolder/data (the build),
// exeFolder/../share/droidmaze (an install, wherever it was moved),
// installDataFolder (where the build meant to install it), then DIR/droidmaze
// for every DIR of xdgDataDirs (unset or empty: /usr/local/share:/usr/share).
// Relative folders are skipped. False when none holds the game.
bool ResolveDataFolder(const char* exeFolder, const char* installDataFolder, const char* xdgDataDirs, char* out,
                       std::size_t outSize);

// Maps a game name onto a real path under folder. False if it does not fit
// or the name is unsafe (absolute, or climbing out with "..").
bool GamePath(const char* folder, const char* gameName, char* out, std::size_t outSize);

// Opens a game file for reading: the user folder first, then the data folder.
std::FILE* OpenGameFile(const char* gameName, const char* mode);

// Reads a whole game file into a new buffer (caller frees with delete[]).
// Returns false if the file cannot be opened or read, or is larger than limit.
bool ReadGameFile(const char* gameName, uint8_t** data, std::size_t* size, std::size_t limit);

// Writes a game file into the user folder atomically: a temporary file made
// exclusively beside the target, every byte written and checked, fsync,
// rename over the target, fsync of the folder. A file it replaces is kept
// beside it as NAME.bak (one generation, replaced the same way). On failure
// the old file stays, the temporary file is removed, and error holds a
// one-line reason.
bool WriteGameFileAtomically(const char* gameName, const void* data, std::size_t size, char* error,
                             std::size_t errorSize);

// Removes temporary files a killed save left behind in the user level folder.
void SweepStaleTemporaryFiles();

// Creates a new file STEM.EXTENSION in the user folder's subfolder (made if
// missing), or STEM-2.EXTENSION, STEM-3.EXTENSION ... when the name is taken.
// An existing file is never opened (O_EXCL), so two writers in the same second
// cannot share a name. path receives the name chosen. Null, with a one-line
// reason in error, when no file can be made.
std::FILE* CreateUserFile(const char* subfolder, const char* stem, const char* extension, char* path,
                          std::size_t pathSize, char* error, std::size_t errorSize);
