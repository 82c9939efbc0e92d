// The program's entry: options, folders, the window, the game, the end.
#include <cstdio>
#include <cstring>

#include "automation/automation.h"
#include "automation/playtest.h"
#include "automation/replay.h"
#include "automation/session.h"
#include "game/checklevels.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "shell/shell.h"
#include "shell/run.h"

// The words are cut as the game always has, though only the options parsed
// from argv mean anything.
static char CommandLineBuffer[1024];
static char* ArgumentList[MaxArguments];

static void JoinCommandLine(int argc, char** argv, char* out, std::size_t outSize) {
    std::size_t used = 0;
    out[0] = '\0';
    for (int i = 0; i < argc; ++i) {
        const bool quote = std::strchr(argv[i], ' ') != nullptr;
        const int written = std::snprintf(out + used, outSize - used, "%s%s%s%s", i > 0 ? " " : "", quote ? "\"" : "",
                                          argv[i], quote ? "\"" : "");
        if (written < 0 || static_cast<std::size_t>(written) >= outSize - used) break;
        used += static_cast<std::size_t>(written);
    }
}

int main(int argc, char** argv) {
    const int optionsResult = ParseOptions(argc, argv);
    if (optionsResult >= 0) return optionsResult;
    SelectBackend(RunOptions.headless ? BackendKind::Headless : BackendKind::Sdl);

    // The kit learns where the game's files are before anything loads.
    if (!InitFolders(argc > 0 ? argv[0] : "droidmaze", RunOptions.dataFolder)) {
        if (RunOptions.dataFolder != nullptr) {
            std::fprintf(stderr, "droidmaze: --data '%s' is not a folder\n", RunOptions.dataFolder);
            PrintUsage();
            return 2;
        }
        std::fprintf(stderr, "droidmaze: cannot find the game's data folder; build the game or pass --data DIR\n");
        return 1;
    }
    if (RunOptions.checkLevels) return RunLevelCheck();

    const int automationResult = StartAutomation();
    if (automationResult >= 0) return automationResult;

    static char commandLine[4096];
    JoinCommandLine(argc, argv, commandLine, sizeof commandLine);
    const int count = SplitCommandLine(commandLine, CommandLineBuffer, ArgumentList);
    const int exitCode = RunGame(count, ArgumentList);
    if (exitCode != ExitNormal) return exitCode;
    if (RunOptions.playtest) return FinishPlaytest();
    // A replay that left its recording under --verify.
    return ReplayVerifyFailed() ? ExitFailure : ExitNormal;
}
