// The program as a user meets it on the command line: what each command
// prints and the code it ends with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"

namespace {

// Runs the built game once per case through scenario::RunGame in a temporary folder, then checks
// the exit code and that the expected text appears somewhere in the combined stdout and stderr.
// Code 0 covers help, version and a headless scripted play. Code 2 covers an unknown option,
// out-of-range values, a missing companion option, an unreadable script, a data path that is not a
// folder, and a stray argument. An empty expected text is found at position 0 of any output, so
// the headless case checks only the exit code.
TEST(CommandLine, ExitCodesAndOutputs) {
    scenario::TempFolder folder;
    const std::string keys = (folder.path / "keys.txt").string();
    // One frame with no keys, then three frames holding Right: a short script for the headless
    // case to play through.
    scenario::WriteFile(keys, "1 -\n3 Right\n");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* output;  // a part of stdout and stderr
    } cases[] = {
        {{"--help"}, 0, "usage: droidmaze [options]"},
        {{"--help"}, 0, "--verify"},
        {{"--version"}, 0, "droidmaze " DROIDMAZE_VERSION "\n"},
        {{"--headless", "--no-title", "--play", keys}, 0, ""},
        {{"--bogus"}, 2, "droidmaze: unknown option --bogus\nusage:"},
        {{"--scale", "9"}, 2, "--scale must be 1..8, not '9'"},
        {{"--level", "100"}, 2, "--level must be 0..99"},
        {{"--world", "mars"}, 2, "--world must be earth or edit_"},
        {{"--headless"}, 2, "--headless needs --play FILE"},
        {{"--verify"}, 2, "--verify needs --play FILE"},
        {{"--play", (folder.path / "missing.txt").string()}, 2, "cannot read key script"},
        {{"--data", (folder.path / "nothing").string(), "--headless", "--play", keys}, 2, "is not a folder"},
        {{"--windowed", "stray"}, 2, "unexpected argument 'stray'"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const scenario::Result result = scenario::RunGame(folder, c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_NE(result.output.find(c.output), std::string::npos) << result.output;
    }
}

}  // namespace
