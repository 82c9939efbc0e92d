// Key scripts: the key states of every PumpFrame call as text, one line per
// run of equal states ("COUNT KEYS"), for --play, --record and --timedemo.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int KeyScriptKeyCount = 9;
// The keys a script can hold, in the order of their names; bit i of a key
// set stands for KeyScriptCodes[i].
extern const uint8_t KeyScriptCodes[KeyScriptKeyCount];
extern const char* const KeyScriptNames[KeyScriptKeyCount];
constexpr uint32_t KeyScriptMaxCount = 1000000;
constexpr std::size_t KeyScriptMaxFileSize = 64u << 20;

struct KeyScriptEntry {
    uint32_t count;  // 1..1000000 PumpFrame calls
    uint16_t keys;   // key set
};

struct KeyScriptError {
    int line;            // 1-based; 0 when the file itself failed
    const char* reason;  // static text
};

// Parses script text. On a malformed line returns false with its number and
// why; entries then holds what came before it.
bool ParseKeyScript(const char* text, std::size_t size, std::vector<KeyScriptEntry>& entries, KeyScriptError& error);

// Loads the --play / --timedemo script. False after printing one line that
// names the file (and the line) on stderr; unreadable is then set when the
// file itself could not be read, clear for a malformed line.
bool LoadKeyScript(const char* path, bool* unreadable = nullptr);

// The key set held in a KeyState table (other keys are not in a script).
uint16_t KeySetOf(const uint8_t keys[256]);
void KeyStateOf(uint16_t keys, uint8_t out[256]);
// "Right+Space", or "-" for none. out holds at least 64 bytes.
void FormatKeySet(uint16_t keys, char* out, std::size_t outSize);

bool StartRecording(const char* path);
// Writes "#@ " and text as a comment line of the recording, if one is open.
void RecordNote(const char* text);
bool Recording();
// Writes the run still open and closes the file; safe to call twice.
void FinishRecording();
