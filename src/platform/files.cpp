// PLACEHOLDER: the platform helper replaces this file.
#include "platform/files.h"
char DataFolder[4096];
char UserFolder[4096];
bool InitFolders(const char*, const char*) { return true; }
bool GamePath(const char*, const char*, char*, std::size_t) { return false; }
std::FILE* OpenGameFile(const char*, const char*) { return nullptr; }
bool ReadGameFile(const char*, uint8_t**, std::size_t*, std::size_t) { return false; }
bool WriteGameFileAtomically(const char*, const void*, std::size_t, char*, std::size_t) { return false; }
void SweepStaleTemporaryFiles() {}
