// Recording and checking the proof lines of a replay.
#include "automation/replay.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "automation/automation.h"
#include "automation/keyscript.h"
#include "automation/session.h"
#include "world/level.h"

// The same options must give the same text here when recording and when replaying, because
// WarnAboutReplayDifferences compares the two strings whole; e.g. no title and level 5 give
// "--no-title --level 5".
void FormatGameOptions(char* out, std::size_t outSize) {
    if (outSize == 0) return;
    out[0] = '\0';
    std::size_t used = 0;
    // snprintf returns the untruncated length, so after a cut used can pass outSize, and the test
    // at the top then stops further writes.
    auto add = [&](const char* format, auto value) {
        if (used >= outSize) return;
        const int written = std::snprintf(out + used, outSize - used, format, value);
        if (written > 0) used += static_cast<std::size_t>(written);
    };
    // An option gets a leading space only when something is already written.
    if (RunOptions.noTitle) add("%s", used ? " --no-title" : "--no-title");
    if (RunOptions.firstLevel >= 0) add(used ? " --level %d" : "--level %d", RunOptions.firstLevel);
    if (RunOptions.world != nullptr) add(used ? " --world %s" : "--world %s", RunOptions.world);
    // Writing "-" keeps the options note from ending in an empty word.
    if (used == 0) std::snprintf(out, outSize, "-");
}

// ---- recording

// The level files already named in this recording. The game has 200 level
// names; a table twice that size never fills.
static constexpr int MaxNotedLevels = 400;
// Names are stored in the 20-byte form FormatLevelName produces, so the compare below matches like
// with like.
static char NotedLevels[MaxNotedLevels][20];
static int NotedLevelCount;
static bool NotesStarted;
static bool LastLineWritten;

// The name with '/' for the game's backslash, so the line reads as a path.
static void FormatLevelName(const char* gameName, char* out, std::size_t outSize) {
    std::size_t i = 0;
    // At most outSize - 1 characters are copied, so a longer name is cut and still terminated.
    for (; gameName[i] != '\0' && i + 1 < outSize; ++i) out[i] = gameName[i] == '\\' ? '/' : gameName[i];
    out[i] = '\0';
}

// Installed as LevelFileRead, so it runs on each level file read; a file re-read, e.g. after a
// death, is noted only on its first read. Once the table is full, new names are still noted but
// not stored, so they can be noted again.
static void NoteLevelRead(const char* gameName, const uint8_t* text, std::size_t size) {
    char name[20];
    FormatLevelName(gameName, name, sizeof name);
    for (int i = 0; i < NotedLevelCount; ++i)
        if (std::strcmp(NotedLevels[i], name) == 0) return;
    if (NotedLevelCount < MaxNotedLevels) std::memcpy(NotedLevels[NotedLevelCount++], name, sizeof name);
    char note[64];
    // WarnAboutReplayDifferences later checks this hash against HashLevelFile of the same name.
    std::snprintf(note, sizeof note, "level %s %08x", name, LevelTextHash(text, size));
    RecordNote(note);
}

// Must follow StartRecording, as RecordNote writes nothing without an open recording; the version
// and options notes come first, before any level or frame note.
void StartReplayNotes() {
    char note[160];
    std::snprintf(note, sizeof note, "droidmaze %s", DROIDMAZE_VERSION);
    RecordNote(note);
    char options[120];
    FormatGameOptions(options, sizeof options);
    std::snprintf(note, sizeof note, "options %s", options);
    RecordNote(note);
    NotedLevelCount = 0;
    LevelFileRead = NoteLevelRead;
    NotesStarted = true;
    LastLineWritten = false;
    WantStateLines();
    // However the game ends, the teardown's FinishAutomation writes the last
    // frame's full line before the recording closes.
}

// The last frame noted, and whether any was, so FinishReplayNotes knows which frame its full line
// belongs to.
static uint64_t LastFrame;
static bool AnyFrame;

// The full line goes out with its "#@ frame N dump " in front, from a buffer
// of its own so that the state buffer is not copied every frame.
static void WriteFullLine(uint64_t frame, const char* line, std::size_t length) {
    // Static and sized for a whole state line (the dump's buffer is 1 << 16 bytes) plus the
    // header, so no large buffer is put on the stack each frame.
    static char note[(1 << 16) + 64];
    const int head = std::snprintf(note, sizeof note, "frame %" PRIu64 " dump ", frame);
    if (head < 0) return;
    // One byte is kept for the terminator; a line longer than the room left is cut.
    const std::size_t room = sizeof note - static_cast<std::size_t>(head) - 1;
    const std::size_t copied = length < room ? length : room;
    std::memcpy(note + head, line, copied);
    note[static_cast<std::size_t>(head) + copied] = '\0';
    RecordNote(note);
}

// Each frame gets a state note holding its line's hash; every FullStateEvery-th frame also gets
// the full line, frame 0 included since 0 % n is 0. LastLineWritten says whether the latest
// frame's line went out in full.
void NoteFrameState(uint64_t frame, const char* line, std::size_t length) {
    if (!NotesStarted) return;
    char note[64];
    std::snprintf(note, sizeof note, "frame %" PRIu64 " state %08x", frame, StateLineHash(line, length));
    RecordNote(note);
    LastFrame = frame;
    AnyFrame = true;
    LastLineWritten = frame % FullStateEvery == 0;
    if (LastLineWritten) WriteFullLine(frame, line, length);
}

// NotesStarted is cleared first, so a second call does nothing, and the hook is removed so later
// level reads add no notes.
void FinishReplayNotes() {
    if (!NotesStarted) return;
    NotesStarted = false;
    LevelFileRead = nullptr;
    // The state buffer still holds the last frame's line: nothing has made a
    // line since.
    if (AnyFrame && !LastLineWritten) {
        std::size_t length = 0;
        const char* line = LastStateLine(&length);
        WriteFullLine(LastFrame, line, length);
        LastLineWritten = true;
    }
}

// ---- verifying

struct RecordedState {
    uint64_t frame;
    uint32_t hash;
};
struct RecordedLine {
    uint64_t frame;
    std::string line;
};
struct RecordedLevel {
    std::string name;
    uint32_t hash;
};
static std::vector<RecordedState> States;  // frames in increasing order
static std::vector<RecordedLine> FullLines;
static std::vector<RecordedLevel> Levels;
static std::string RecordedOptions;
static bool HaveRecordedOptions;
// Index into States; it only moves forward as CheckFrameState sees later frames.
static std::size_t StateCursor;
static bool Verifying;
static bool VerifyFailed;

// Exactly eight digits and lower case only, the form %08x writes; "00ABCDEF" fails.
static bool ParseHex8(const std::string& text, uint32_t* value) {
    if (text.size() != 8) return false;
    uint32_t result = 0;
    for (const char ch : text) {
        int digit = -1;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        if (digit < 0) return false;
        result = result << 4 | static_cast<uint32_t>(digit);
    }
    *value = result;
    return true;
}

// At most 12 decimal digits, below 10^12, so the sum cannot overflow 64 bits.
static bool ParseFrame(const std::string& text, uint64_t* value) {
    if (text.empty() || text.size() > 12) return false;
    uint64_t result = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return false;
        result = result * 10 + static_cast<uint64_t>(ch - '0');
    }
    *value = result;
    return true;
}

// The next word of a note, up to a space; at is moved past it and its space.
static std::string Word(const std::string& text, std::size_t* at) {
    const std::size_t end = text.find(' ', *at);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    std::string word = text.substr(*at, stop - *at);
    *at = end == std::string::npos ? text.size() : end + 1;
    return word;
}

// One "#@ " note without its prefix. Returns nullptr when good, else why not.
static const char* ParseNote(const std::string& note) {
    std::size_t at = 0;
    const std::string kind = Word(note, &at);
    if (kind == "frame") {
        uint64_t frame = 0;
        if (!ParseFrame(Word(note, &at), &frame)) return "a frame note needs a frame number";
        const std::string what = Word(note, &at);
        if (what == "state") {
            uint32_t hash = 0;
            if (!ParseHex8(Word(note, &at), &hash) || at != note.size())
                return "a state note needs 8 lower-case hex digits";
            if (!States.empty() && frame <= States.back().frame) return "frame notes must go up one frame at a time";
            States.push_back({frame, hash});
        } else if (what == "dump") {
            // Everything from the '{' on is kept as written, for PrintDifferingFields to split
            // later.
            if (at >= note.size() || note[at] != '{') return "a dump note needs the state line";
            FullLines.push_back({frame, note.substr(at)});
        } else {
            return "a frame note is 'state' or 'dump'";
        }
    } else if (kind == "level") {
        const std::string name = Word(note, &at);
        uint32_t hash = 0;
        if (name.empty() || !ParseHex8(Word(note, &at), &hash) || at != note.size())
            return "a level note is a file name and 8 hex digits";
        Levels.push_back({name, hash});
    } else if (kind == "options") {
        // The rest of the note, kept whole for the string comparison in
        // WarnAboutReplayDifferences.
        RecordedOptions = note.substr(at);
        HaveRecordedOptions = true;
    }
    // Other notes (the version) are for the reader.
    return nullptr;
}

// Every table is reset before reading, so a failed load leaves Verifying false and the replay
// unchecked. Only "#@ " lines are read here; the key lines are LoadKeyScript's. Reading stops at
// the chunk that would pass KeyScriptMaxFileSize.
bool LoadReplayProof(const char* path) {
    States.clear();
    FullLines.clear();
    Levels.clear();
    HaveRecordedOptions = false;
    StateCursor = 0;
    VerifyFailed = false;
    Verifying = false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "droidmaze: cannot read %s: %s\n", path, std::strerror(errno));
        return false;
    }
    std::string text;
    char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        if (text.size() + got > KeyScriptMaxFileSize) break;
        text.append(chunk, got);
    }
    std::fclose(file);
    int lineNumber = 0;
    for (std::size_t at = 0; at < text.size();) {
        ++lineNumber;
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::size_t contentEnd = end;
        // CRLF endings are read the same as LF.
        if (contentEnd > at && text[contentEnd - 1] == '\r') --contentEnd;
        if (text.compare(at, 3, "#@ ") == 0) {
            if (const char* reason = ParseNote(text.substr(at + 3, contentEnd - at - 3))) {
                std::fprintf(stderr, "droidmaze: %s:%d: %s\n", path, lineNumber, reason);
                return false;
            }
        }
        // Past the last line this lands beyond the text's size, which ends the loop.
        at = end + 1;
    }
    // A file with notes but no state note has nothing to check against, so it fails.
    if (States.empty()) {
        std::fprintf(stderr, "droidmaze: %s holds no recorded states to verify (record the game again with --record)\n",
                     path);
        return false;
    }
    // Set only after a full successful load; CheckFrameState and FinishVerify check nothing while
    // it is false.
    Verifying = true;
    WantStateLines();
    return true;
}

// Prints warnings only and never fails the replay: a missing or changed level file, or different
// options, explains a later mismatch without causing one.
void WarnAboutReplayDifferences() {
    if (!Verifying) return;
    for (const RecordedLevel& level : Levels) {
        uint32_t hash = 0;
        if (!HashLevelFile(level.name.c_str(), &hash))
            std::fprintf(stderr, "droidmaze: warning: the recording was played on %s, which is not here\n",
                         level.name.c_str());
        else if (hash != level.hash)
            std::fprintf(stderr,
                         "droidmaze: warning: %s differs from the file the recording was played on (%08x, recorded "
                         "%08x)\n",
                         level.name.c_str(), hash, level.hash);
    }
    char options[120];
    FormatGameOptions(options, sizeof options);
    if (HaveRecordedOptions && RecordedOptions != options)
        std::fprintf(stderr, "droidmaze: warning: the recording was made with the options '%s', this replay has '%s'\n",
                     RecordedOptions.c_str(), options);
}

// The top-level fields of a state line as key and value text, in order.
static std::vector<std::pair<std::string, std::string>> SplitFields(const std::string& line) {
    // Reads each "key": value pair up to a comma or the closing brace at bracket depth 0 and
    // outside strings, so arrays and escaped strings stay whole: {"frame":3,"camera":[1,2]} gives
    // ("frame","3") and ("camera","[1,2]").
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t at = line.find('{');
    if (at == std::string::npos) return fields;
    ++at;
    while (at < line.size() && line[at] == '"') {
        const std::size_t keyEnd = line.find('"', at + 1);
        if (keyEnd == std::string::npos || keyEnd + 1 >= line.size() || line[keyEnd + 1] != ':') break;
        const std::string key = line.substr(at + 1, keyEnd - at - 1);
        std::size_t end = keyEnd + 2;
        int depth = 0;
        bool inString = false;
        for (; end < line.size(); ++end) {
            const char ch = line[end];
            if (inString) {
                // Steps over the escaped character so \" does not end the string.
                if (ch == '\\') ++end;
                else if (ch == '"') inString = false;
                continue;
            }
            if (ch == '"') inString = true;
            else if (ch == '[') ++depth;
            else if (ch == ']') --depth;
            else if ((ch == ',' || ch == '}') && depth == 0) break;
        }
        fields.emplace_back(key, line.substr(keyEnd + 2, end - keyEnd - 2));
        at = end + 1;
    }
    return fields;
}

// Searches the whole list; on equal distance the earlier line wins, since only a strictly smaller
// distance replaces it. Null when no full line was recorded.
static const RecordedLine* NearestFullLine(uint64_t frame) {
    const RecordedLine* nearest = nullptr;
    uint64_t best = 0;
    for (const RecordedLine& full : FullLines) {
        const uint64_t distance = full.frame > frame ? full.frame - frame : frame - full.frame;
        if (nearest == nullptr || distance < best) {
            nearest = &full;
            best = distance;
        }
    }
    return nearest;
}

// The current line's fields are listed in their order and compared by key; "frame" is left out, as
// it always differs when the nearest full line is from another frame.
static void PrintDifferingFields(uint64_t frame, const char* line, std::size_t length) {
    const RecordedLine* nearest = NearestFullLine(frame);
    if (nearest == nullptr) return;
    if (nearest->frame == frame)
        std::fprintf(stderr, "droidmaze: fields that differ from the recorded frame %" PRIu64 ":\n", frame);
    else
        std::fprintf(stderr, "droidmaze: fields that differ from the nearest full state recorded, frame %" PRIu64 ":\n",
                     nearest->frame);
    const auto recorded = SplitFields(nearest->line);
    const auto now = SplitFields(std::string(line, length));
    for (const auto& [key, value] : now) {
        if (key == "frame") continue;
        const std::string* old = nullptr;
        for (const auto& field : recorded)
            if (field.first == key) old = &field.second;
        if (old == nullptr) std::fprintf(stderr, "  %s: %s (not recorded)\n", key.c_str(), value.c_str());
        else if (*old != value)
            std::fprintf(stderr, "  %s: %s (recorded %s)\n", key.c_str(), value.c_str(), old->c_str());
    }
}

// Once a difference is found, every later call returns false without printing, so only the first
// differing frame is reported. With states at frames 0 to 2 and frame 3 checked, the cursor passes
// the end and the recording-ends message is printed.
bool CheckFrameState(uint64_t frame, const char* line, std::size_t length) {
    if (!Verifying || VerifyFailed) return !VerifyFailed;
    while (StateCursor < States.size() && States[StateCursor].frame < frame) ++StateCursor;
    const uint32_t hash = StateLineHash(line, length);
    if (StateCursor >= States.size()) {
        std::fprintf(stderr,
                     "droidmaze: replay differs from the recording at frame %" PRIu64
                     ": the recording ends at frame %" PRIu64 "\n",
                     frame, States.back().frame);
        VerifyFailed = true;
        PrintDifferingFields(frame, line, length);
        return false;
    }
    // A frame the recording has no note for is not checked here; the count
    // of frames is checked at the end.
    if (States[StateCursor].frame != frame || States[StateCursor].hash == hash) return true;
    std::fprintf(stderr,
                 "droidmaze: replay differs from the recording at frame %" PRIu64 " (state %08x, recorded %08x)\n",
                 frame, hash, States[StateCursor].hash);
    VerifyFailed = true;
    PrintDifferingFields(frame, line, length);
    return false;
}

bool FinishVerify(uint64_t framesShown) {
    if (!Verifying) return true;
    Verifying = false;
    if (VerifyFailed) return false;
    // Frames count from 0, so a last state note at frame 499 means 500 frames were recorded and
    // must have been shown.
    const uint64_t recorded = States.back().frame + 1;
    if (framesShown != recorded) {
        std::fprintf(stderr,
                     "droidmaze: replay differs from the recording: it ended after %" PRIu64
                     " frames, the recording has %" PRIu64 "\n",
                     framesShown, recorded);
        VerifyFailed = true;
        return false;
    }
    std::printf("droidmaze: replay verified: %" PRIu64 " frames match the recording\n", framesShown);
    std::fflush(stdout);
    return true;
}

// Stays set after FinishVerify, so it can still be read once verification has ended.
bool ReplayVerifyFailed() { return VerifyFailed; }
