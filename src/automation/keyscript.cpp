// Reading, replaying and recording key scripts.
#include "automation/keyscript.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "automation/automation.h"
#include "automation/playtest.h"
#include "shell/input.h"

// Index i in this table and in KeyScriptNames is bit i of a key set; the order decides the order
// in which FormatKeySet writes names, so Space plus Right is written "Space+Right" (bits 4 and 8).
const uint8_t KeyScriptCodes[KeyScriptKeyCount] = {KeyEscape, KeyP,    KeyReturn, KeyLeftCtrl, KeySpace,
                                                   KeyUp,     KeyDown, KeyLeft,   KeyRight};
const char* const KeyScriptNames[KeyScriptKeyCount] = {"Esc", "P",    "Return", "LCtrl", "Space",
                                                       "Up",  "Down", "Left",   "Right"};

static bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// Exact, case-sensitive match of both length and bytes, so "lctrl" or "Upx" gives -1.
static int KeyIndexOf(const char* name, std::size_t length) {
    for (int i = 0; i < KeyScriptKeyCount; ++i)
        if (std::strlen(KeyScriptNames[i]) == length && std::memcmp(KeyScriptNames[i], name, length) == 0) return i;
    return -1;
}

// One line without its end. Returns nullptr when good, else the reason.
static const char* ParseLine(const char* p, const char* end, KeyScriptEntry& entry, bool& skip) {
    skip = false;
    const char* q = p;
    while (q < end && IsBlank(*q)) ++q;
    // A blank line is skipped, but '#' counts only in the first column: "  # note" reaches the
    // next test and fails as not starting with the count.
    if (q == end || *p == '#') {
        skip = true;
        return nullptr;
    }
    if (q != p) return "the count must start the line";
    uint64_t count = 0;
    const char* digits = p;
    // The limit is checked at each digit, so a long run such as "1000001" fails at its seventh
    // digit before it can overflow; leading zeros pass, "007" reads as 7.
    while (p < end && *p >= '0' && *p <= '9') {
        count = count * 10 + static_cast<uint64_t>(*p - '0');
        if (count > KeyScriptMaxCount) return "the count must be 1..1000000";
        ++p;
    }
    if (p == digits) return "expected a count (1..1000000) at the start of the line";
    // "0" has digits, so it gets past the check above and is rejected here.
    if (count == 0) return "the count must be 1..1000000";
    // The count must be followed by a blank, so "5Up" fails.
    if (p == end || !IsBlank(*p)) return "expected a space and the keys after the count";
    while (p < end && IsBlank(*p)) ++p;
    const char* keysEnd = end;
    while (keysEnd > p && IsBlank(keysEnd[-1])) --keysEnd;
    if (p == keysEnd) return "expected the keys ('-' for none) after the count";
    uint16_t keys = 0;
    // A lone '-' is the empty key set.
    if (keysEnd - p == 1 && *p == '-') {
        keys = 0;
    } else {
        // Names are split on '+'; an empty name, as in "Up++Left" or a trailing '+', matches
        // nothing and fails, while a repeated name such as "Up+Up" just sets the same bit again.
        for (;;) {
            const char* nameEnd = p;
            while (nameEnd < keysEnd && *nameEnd != '+') ++nameEnd;
            const int index = KeyIndexOf(p, static_cast<std::size_t>(nameEnd - p));
            if (index < 0) {
                // For a name with a blank inside, as in "Up + Left", the error points at the
                // spacing rather than at an unknown key.
                for (const char* c = p; c < nameEnd; ++c)
                    if (IsBlank(*c)) return "keys are joined by '+' without spaces";
                return "unknown key name (Esc, P, Return, LCtrl, Space, Up, Down, Left, Right or '-')";
            }
            keys = static_cast<uint16_t>(keys | (1u << index));
            if (nameEnd == keysEnd) break;
            p = nameEnd + 1;
        }
    }
    entry.count = static_cast<uint32_t>(count);
    entry.keys = keys;
    return nullptr;
}

// Every line is numbered, comments and blanks included, so the line in an error matches a text
// editor's; CRLF endings and a last line without a newline are accepted, and empty text gives true
// with no entries.
bool ParseKeyScript(const char* text, std::size_t size, std::vector<KeyScriptEntry>& entries, KeyScriptError& error) {
    entries.clear();
    const char* p = text;
    const char* end = text + size;
    int line = 0;
    while (p < end) {
        ++line;
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (lineEnd == nullptr) lineEnd = end;
        const char* contentEnd = lineEnd;
        if (contentEnd > p && contentEnd[-1] == '\r') --contentEnd;
        for (const char* c = p; c < contentEnd; ++c) {
            const unsigned char ch = static_cast<unsigned char>(*c);
            // Only tab and printable ASCII may appear; this runs before ParseLine so such a line
            // always reports the byte.
            if (ch >= 0x80 || (ch < 0x20 && ch != '\t')) {
                error.line = line;
                error.reason = "the line holds a byte that is not printable ASCII";
                return false;
            }
        }
        KeyScriptEntry entry{};
        bool skip = false;
        if (const char* reason = ParseLine(p, contentEnd, entry, skip)) {
            error.line = line;
            error.reason = reason;
            return false;
        }
        if (!skip) entries.push_back(entry);
        p = lineEnd < end ? lineEnd + 1 : end;
    }
    error.line = 0;
    error.reason = nullptr;
    return true;
}

// The loaded script and where its replay stands.
static std::vector<KeyScriptEntry> Script;
static bool ScriptLoaded;
static std::size_t ScriptEntry;
static uint32_t ScriptUsed;

// The old script is dropped first, so after any failure no script is loaded. unreadable starts set
// and is cleared only once the whole file has been read.
bool LoadKeyScript(const char* path, bool* unreadable) {
    ScriptLoaded = false;
    Script.clear();
    if (unreadable != nullptr) *unreadable = true;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "droidmaze: cannot read key script %s: %s\n", path, std::strerror(errno));
        return false;
    }
    std::vector<char> text;
    char chunk[65536];
    bool tooLarge = false;
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got == 0) break;
        // The test comes before appending, so a file of exactly KeyScriptMaxFileSize bytes loads
        // and any larger one fails.
        if (text.size() + got > KeyScriptMaxFileSize) {
            tooLarge = true;
            break;
        }
        text.insert(text.end(), chunk, chunk + got);
    }
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) {
        std::fprintf(stderr, "droidmaze: cannot read key script %s: read error\n", path);
        return false;
    }
    if (tooLarge) {
        std::fprintf(stderr, "droidmaze: key script %s is larger than %zu bytes\n", path, KeyScriptMaxFileSize);
        return false;
    }
    if (unreadable != nullptr) *unreadable = false;
    KeyScriptError error{};
    // ParseKeyScript keeps the lines before the bad one, so they are cleared here to leave nothing
    // playable.
    if (!ParseKeyScript(text.data(), text.size(), Script, error)) {
        std::fprintf(stderr, "droidmaze: %s:%d: %s\n", path, error.line, error.reason);
        Script.clear();
        return false;
    }
    ScriptLoaded = true;
    // ScriptEntry indexes the current entry and ScriptUsed counts the calls already served from
    // it.
    ScriptEntry = 0;
    ScriptUsed = 0;
    return true;
}

bool KeyScriptPlaying() { return ScriptLoaded || PlaytestRunning(); }

// Pressed keys get 0x80 and all other entries 0, whatever the table held before.
void KeyStateOf(uint16_t keys, uint8_t out[256]) {
    std::memset(out, 0, 256);
    for (int i = 0; i < KeyScriptKeyCount; ++i)
        if (keys & (1u << i)) out[KeyScriptCodes[i]] = 0x80;
}

// Any nonzero entry counts as pressed; keys outside the nine script keys are dropped.
uint16_t KeySetOf(const uint8_t keys[256]) {
    uint16_t set = 0;
    for (int i = 0; i < KeyScriptKeyCount; ++i)
        if (keys[KeyScriptCodes[i]] != 0) set = static_cast<uint16_t>(set | (1u << i));
    return set;
}

// The play-tester, when running, is the key source instead of the script. Used-up entries are
// skipped first; with "2 Up" then "1 -", calls 1 and 2 give Up, call 3 gives no keys and call 4
// returns false.
bool NextScriptKeys(uint8_t keys[256]) {
    if (PlaytestRunning()) return PlaytestKeys(keys);
    while (ScriptEntry < Script.size() && ScriptUsed >= Script[ScriptEntry].count) {
        ++ScriptEntry;
        ScriptUsed = 0;
    }
    if (ScriptEntry >= Script.size()) return false;
    ++ScriptUsed;
    KeyStateOf(Script[ScriptEntry].keys, keys);
    return true;
}

// All nine keys give "Esc+P+Return+LCtrl+Space+Up+Down+Left+Right", 43 characters plus the
// terminator, within the 64 bytes asked for and the 96 WriteRun uses; with too small a buffer,
// snprintf leaves the text cut short and the loop stops.
void FormatKeySet(uint16_t keys, char* out, std::size_t outSize) {
    if (outSize == 0) return;
    out[0] = '\0';
    if (keys == 0) {
        std::snprintf(out, outSize, "-");
        return;
    }
    std::size_t used = 0;
    for (int i = 0; i < KeyScriptKeyCount; ++i) {
        if (!(keys & (1u << i))) continue;
        const int written = std::snprintf(out + used, outSize - used, "%s%s", used ? "+" : "", KeyScriptNames[i]);
        if (written < 0 || static_cast<std::size_t>(written) >= outSize - used) return;
        used += static_cast<std::size_t>(written);
    }
}

// --record: one run of equal key sets is open at a time.
static std::FILE* RecordFile;
// The open run: its key set and how many PumpFrame calls it has covered; a count of 0 means no run
// is open.
static uint16_t RunKeys;
static uint32_t RunCount;

// Writes the run as one "COUNT KEYS" line and closes it.
static void WriteRun() {
    if (RecordFile == nullptr || RunCount == 0) return;
    char names[96];
    FormatKeySet(RunKeys, names, sizeof names);
    std::fprintf(RecordFile, "%u %s\n", RunCount, names);
    RunCount = 0;
}

// The header begins with '#', so ParseKeyScript skips it when the recording is played back.
bool StartRecording(const char* path) {
    RecordFile = std::fopen(path, "wb");
    if (RecordFile == nullptr) {
        std::fprintf(stderr, "droidmaze: cannot write key script %s: %s\n", path, std::strerror(errno));
        return false;
    }
    std::fputs("# droidmaze keys v1\n", RecordFile);
    return true;
}

// The notes go out as they come, so a run of keys that spans several frames
// is written after the notes of those frames.
void RecordNote(const char* text) {
    // Notes begin with '#', so ParseKeyScript skips them as comments while LoadReplayProof reads
    // them.
    if (RecordFile == nullptr) return;
    std::fputs("#@ ", RecordFile);
    std::fputs(text, RecordFile);
    std::fputc('\n', RecordFile);
}

bool Recording() { return RecordFile != nullptr; }

// A new run starts when the key set changes or the open run reaches KeyScriptMaxCount, so no
// written count exceeds what the parser takes: 1000001 frames without keys become "1000000 -" and
// then "1 -".
void RecordKeys(const uint8_t keys[256]) {
    if (RecordFile == nullptr) return;
    const uint16_t set = KeySetOf(keys);
    if (RunCount > 0 && (set != RunKeys || RunCount >= KeyScriptMaxCount)) WriteRun();
    RunKeys = set;
    ++RunCount;
}

// Setting RecordFile to null after closing makes a second call return at the first test.
void FinishRecording() {
    if (RecordFile == nullptr) return;
    WriteRun();
    std::fclose(RecordFile);
    RecordFile = nullptr;
}
