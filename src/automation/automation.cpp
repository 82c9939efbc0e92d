// The command line, and the start and end of everything that drives or
// watches the game without a player: replays, recordings, dumps,
// screenshots, the timedemo and the audio dump.
#include "automation/automation.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "automation/keyscript.h"
#include "automation/playtest.h"
#include "automation/replay.h"
#include "automation/session.h"
#include "platform/kit.h"
#include "platform/sound.h"

// Filled by ParseOptions and read by StartAutomation, FrameShown and FinishAutomation; the char
// pointers in it point into argv, not into copies.
RunOptionsRecord RunOptions;
// Counts the calls to FrameShown since StartAutomation. The first frame is numbered 0, and
// screenshots and state lines use that number.
uint64_t FramesShown;
// Each file pointer is the part of an argv entry after the colon, so the file name is not copied.
ScreenshotRequest Screenshots[MaxScreenshots];
int ScreenshotCount;

static const char* const Usage =
    "usage: droidmaze [options]\n"
    "  --data DIR           folder holding gfx/, sounds/ and level/ (default: found\n"
    "                       beside the program, in its install, or in XDG_DATA_DIRS)\n"
    "  --windowed           play in a 640 x 480 window instead of full screen\n"
    "  --scale N            window scale 1..8 (default 2)\n"
    "  --no-title           skip the title animation and the intro\n"
    "  --level NN           first level, 0..99\n"
    "  --world W            earth or edit_\n"
    "  --play FILE          take the keys from a key script\n"
    "  --record FILE        write the keys of this game to a key script, with the\n"
    "                       state of every frame as comment lines\n"
    "  --verify             with --play: check every frame against the states the\n"
    "                       recording holds; stop at the first that differs (exit 1)\n"
    "  --headless           no window, no sound device, virtual clock (needs --play)\n"
    "  --dump-state FILE    write one JSON line of game state per frame\n"
    "  --screenshot N:FILE  write the page shown by frame N as a PNG (repeatable)\n"
    "  --timedemo FILE      replay FILE headless without frame wait and print the rate\n"
    "  --check-levels       check every level file and exit\n"
    "  --audio-dump FILE    headless only: write the mixed sound as a WAV\n"
    "  --playtest           let a simple player play each level (--level NN: only that\n"
    "                       one) headless, and print per level: tries cleared, median\n"
    "                       frames to the transporter, deaths per try; exit 1 if a\n"
    "                       level was never cleared\n"
    "  --tries N            --playtest: tries per level, 1..100 (default 5)\n"
    "  --help, --version    show this or the version and exit\n";

// Prints the same text to stderr that --help prints to stdout.
void PrintUsage() { std::fputs(Usage, stderr); }

// Both texts fill the format's %s places in order; b defaults to empty for one-place formats. It
// returns 2, which ParseOne and ParseOptions pass out unchanged as the exit code.
static int OptionError(const char* format, const char* a, const char* b = "") {
    std::fprintf(stderr, "droidmaze: ");
    std::fprintf(stderr, format, a, b);
    std::fprintf(stderr, "\n%s", Usage);
    return 2;
}

// A whole decimal number in min..max, nothing else around it.
static bool ParseNumber(const char* text, long long min, long long max, long long* value) {
    // Signs, spaces and empty text fail here because the first character must be a digit. Leading
    // zeros pass: "007" for --level gives 7.
    if (text == nullptr || *text < '0' || *text > '9') return false;
    long long result = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return false;
        result = result * 10 + (*p - '0');
        // Checking after each digit keeps result from overflowing. With max at most 10^12,
        // result*10 stays far below the long long limit. Example: "123" with max 99 stops at 123.
        if (result > max) return false;
    }
    if (result < min) return false;
    *value = result;
    return true;
}

// Any name not listed, including unknown ones, counts as taking no value. So "--foo=1" is reported
// as taking no value rather than as unknown.
static bool TakesValue(const char* name) {
    static const char* const withValue[] = {"--data",     "--scale",      "--level",      "--world",
                                            "--play",     "--record",     "--dump-state", "--screenshot",
                                            "--timedemo", "--audio-dump", "--tries"};
    for (const char* option : withValue)
        if (std::strcmp(option, name) == 0) return true;
    return false;
}

// "--name=value" is cut in place into name and value.
static int ParseOne(char* arg, char* next, int* used) {
    // Returns -1 to go on, 0 after --help or --version, and 2 on an error. *used tells the caller
    // whether next was consumed.
    char* value = nullptr;
    *used = 1;
    // Only "--" options are split at '='. The split writes '\0' into the argv entry itself, so
    // name and value both stay pointers into argv.
    if (std::strncmp(arg, "--", 2) == 0) {
        if (char* equals = std::strchr(arg, '=')) {
            *equals = '\0';
            value = equals + 1;
        }
    }
    const char* name = arg;
    const bool wantsValue = TakesValue(name);
    if (!wantsValue && value != nullptr) return OptionError("option %s takes no value", name);
    if (wantsValue && value == nullptr) {
        if (next == nullptr) return OptionError("option %s needs a value", name);
        // The next argument is taken even if it starts with "-". "--play --windowed" plays a file
        // named "--windowed".
        value = next;
        *used = 2;
    }

    RunOptionsRecord& o = RunOptions;
    long long number = 0;
    if (std::strcmp(name, "--data") == 0) {
        // Rejects "--data=" and "--data ''".
        if (*value == '\0') return OptionError("--data needs a folder", "");
        o.dataFolder = value;
    } else if (std::strcmp(name, "--windowed") == 0) {
        o.windowed = true;
    } else if (std::strcmp(name, "--scale") == 0) {
        if (!ParseNumber(value, 1, 8, &number)) return OptionError("--scale must be 1..8, not '%s'", value);
        o.scale = static_cast<int>(number);
    } else if (std::strcmp(name, "--no-title") == 0) {
        o.noTitle = true;
    } else if (std::strcmp(name, "--level") == 0) {
        if (!ParseNumber(value, 0, 99, &number)) return OptionError("--level must be 0..99, not '%s'", value);
        o.firstLevel = static_cast<int>(number);
    } else if (std::strcmp(name, "--world") == 0) {
        if (std::strcmp(value, "earth") != 0 && std::strcmp(value, "edit_") != 0)
            return OptionError("--world must be earth or edit_, not '%s'", value);
        o.world = value;
    } else if (std::strcmp(name, "--play") == 0) {
        o.playFile = value;
    } else if (std::strcmp(name, "--record") == 0) {
        o.recordFile = value;
    } else if (std::strcmp(name, "--verify") == 0) {
        o.verify = true;
    } else if (std::strcmp(name, "--headless") == 0) {
        o.headless = true;
    } else if (std::strcmp(name, "--dump-state") == 0) {
        o.dumpFile = value;
    } else if (std::strcmp(name, "--screenshot") == 0) {
        char* colon = std::strchr(value, ':');
        // The split is at the first colon, so "5:a:b.png" asks for frame 5 into "a:b.png". "12:"
        // is refused because it has no file name.
        if (colon == nullptr || colon[1] == '\0') return OptionError("--screenshot wants N:FILE, not '%s'", value);
        *colon = '\0';
        if (!ParseNumber(value, 0, 1000000000000LL, &number)) {
            *colon = ':';
            return OptionError("--screenshot wants a frame number N in N:FILE, not '%s'", value);
        }
        // Reaching the limit is an error rather than dropping the extra request.
        if (ScreenshotCount >= MaxScreenshots) return OptionError("at most 64 --screenshot options", "");
        Screenshots[ScreenshotCount].frame = static_cast<uint64_t>(number);
        Screenshots[ScreenshotCount].file = colon + 1;
        ++ScreenshotCount;
    } else if (std::strcmp(name, "--timedemo") == 0) {
        o.timedemoFile = value;
    } else if (std::strcmp(name, "--check-levels") == 0) {
        o.checkLevels = true;
    } else if (std::strcmp(name, "--audio-dump") == 0) {
        o.audioDumpFile = value;
    } else if (std::strcmp(name, "--playtest") == 0) {
        o.playtest = true;
    } else if (std::strcmp(name, "--tries") == 0) {
        if (!ParseNumber(value, 1, PlaytestMaxTries, &number))
            return OptionError("--tries must be 1..100, not '%s'", value);
        o.tries = static_cast<int>(number);
    } else if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
        std::fputs(Usage, stdout);
        return 0;
    } else if (std::strcmp(name, "--version") == 0) {
        std::printf("droidmaze %s\n", DROIDMAZE_VERSION);
        return 0;
    } else if (name[0] == '-') {
        return OptionError("unknown option %s", name);
    } else {
        return OptionError("unexpected argument '%s'", name);
    }
    // Every accepted option falls through to -1, so the loop in ParseOptions moves on.
    return -1;
}

int ParseOptions(int argc, char** argv) {
    // Every call starts from the defaults: no first level (-1 is below any value --level accepts),
    // scale 2, 5 tries and no screenshots.
    RunOptions = RunOptionsRecord{};
    RunOptions.firstLevel = -1;
    RunOptions.scale = 2;
    RunOptions.tries = 5;
    ScreenshotCount = 0;
    for (int i = 1; i < argc;) {
        int used = 1;
        const int result = ParseOne(argv[i], i + 1 < argc ? argv[i + 1] : nullptr, &used);
        // Stops at the first option that ends the run, whether by error or by --help. Later
        // arguments are never looked at.
        if (result >= 0) return result;
        i += used;
    }
    RunOptionsRecord& o = RunOptions;
    // The combination checks run only after every argument is read, so the order of options on the
    // line does not matter.
    if (o.timedemoFile != nullptr) {
        if (o.playFile != nullptr) return OptionError("--timedemo and --play cannot be used together", "");
        o.headless = true;
    }
    if (o.playtest) {
        if (o.playFile != nullptr || o.timedemoFile != nullptr)
            return OptionError("--playtest plays by itself: no --play or --timedemo", "");
        // The simple player needs no screen and no waiting for the clock.
        o.headless = true;
        o.noTitle = true;
    }
    // This comes after --timedemo and --playtest have switched headless on, so it only catches a
    // plain --headless without --play.
    if (o.headless && !o.playtest && o.playFile == nullptr && o.timedemoFile == nullptr)
        return OptionError("--headless needs --play FILE (there is no keyboard without a window)", "");
    if (o.audioDumpFile != nullptr && !o.headless) return OptionError("--audio-dump needs --headless", "");
    if (o.verify && o.playFile == nullptr)
        return OptionError("--verify needs --play FILE (the recording to check)", "");
    // Level checking returns before any key script is read, so a bad --play file goes unnoticed
    // with --check-levels.
    if (o.checkLevels) return -1;
    // At most one of the two can be set by now, because of the checks above.
    const char* script = o.timedemoFile != nullptr ? o.timedemoFile : o.playFile;
    bool unreadable = false;
    if (script != nullptr && !LoadKeyScript(script, &unreadable)) {
        // A file that cannot be read is a bad value like any other; a bad
        // line is reported by its number alone.
        if (unreadable) std::fputs(Usage, stderr);
        return 2;
    }
    // --verify reads the recorded states from the same file that supplies the keys.
    if (o.verify && !LoadReplayProof(o.playFile)) return 2;
    return -1;
}

// Set last in StartAutomation, so the timedemo rate leaves out the work done at start-up before
// it.
static std::chrono::steady_clock::time_point TimedemoStart;

// Returns -1 to go on, or 2 after printing the usage. The dump is opened first, so a failed
// recording closes it and removes the file, and no empty dump is left behind.
int StartAutomation() {
    FramesShown = 0;
    // An output that cannot be written is a bad value: the usage follows, and
    // nothing is played, so no empty dump is left behind either.
    if (RunOptions.dumpFile != nullptr && !OpenDump(RunOptions.dumpFile)) {
        std::fprintf(stderr, "droidmaze: cannot write the state dump %s\n", RunOptions.dumpFile);
        PrintUsage();
        return 2;
    }
    if (RunOptions.recordFile != nullptr && !StartRecording(RunOptions.recordFile)) {
        PrintUsage();
        if (RunOptions.dumpFile != nullptr) {
            CloseDump();
            std::remove(RunOptions.dumpFile);
        }
        return 2;
    }
    // Replay notes are started only when recording, since they go into the recorded key script.
    if (RunOptions.recordFile != nullptr) StartReplayNotes();
    if (RunOptions.verify) WarnAboutReplayDifferences();
    if (RunOptions.audioDumpFile != nullptr) SoundStartAudioDump();
    if (RunOptions.playtest) StartPlaytest();
    TimedemoStart = std::chrono::steady_clock::now();
    return -1;
}

void FrameShown() {
    // Takes the number before the increment, so the first frame shown is frame 0, matching
    // --screenshot 0:FILE.
    const uint64_t frame = FramesShown++;
    const bool lines = RunOptions.dumpFile != nullptr || RunOptions.recordFile != nullptr || RunOptions.verify;
    std::size_t length = 0;
    // The state line is formatted once, and the same text is shared by the dump, the recording
    // notes and the verify check.
    const char* line = lines ? FormatStateLine(frame, &length) : nullptr;
    if (lines) {
        WriteDumpText(line, length);
        NoteFrameState(frame, line, length);
    }
    // Every request for this frame is written, so two requests with the same N give two files.
    for (int i = 0; i < ScreenshotCount; ++i)
        if (Screenshots[i].frame == frame) WritePagePng(Screenshots[i].file, PagePixels(0));
    // A replay that has left its recording shows nothing more worth checking.
    if (lines && !CheckFrameState(frame, line, length)) EndProgram(ExitNormal);  // main reports the failure
}

// Runs at every exit. The dump, notes and recording are closed first so their files are complete
// before any report is printed.
void FinishAutomation(int exitCode) {
    CloseDump();
    FinishReplayNotes();
    FinishRecording();
    // The replay's verdict, like the timedemo's rate, only means something
    // when the game ended normally.
    if (exitCode == ExitNormal) FinishVerify(FramesShown);
    // A failed audio write is only reported here; it does not change the exit code.
    if (RunOptions.audioDumpFile != nullptr && !SoundWriteAudioDump(RunOptions.audioDumpFile))
        std::fprintf(stderr, "droidmaze: cannot write the audio dump %s\n", RunOptions.audioDumpFile);
    if (RunOptions.timedemoFile != nullptr && exitCode == ExitNormal) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - TimedemoStart).count();
        // Guards the division against a clock that shows no time passed, printing a rate of 0.
        const double rate = seconds > 0 ? static_cast<double>(FramesShown) / seconds : 0.0;
        std::printf("timedemo: %llu frames in %.3f s, %.1f fps\n", static_cast<unsigned long long>(FramesShown),
                    seconds, rate);
        std::fflush(stdout);
    }
}
