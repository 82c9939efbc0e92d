// Cutting the command line into words, as the game always has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/shell.h"

namespace {

std::vector<std::string> Split(const char* line) {
    static char buffer[1024];
    char* argv[MaxArguments] = {};
    const int count = SplitCommandLine(line, buffer, argv);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) words.emplace_back(argv[i]);
    return words;
}

struct SplitCase {
    const char* name;
    const char* line;
    std::vector<std::string> words;
};

TEST(SplitCommandLine, Cases) {
    const SplitCase cases[] = {
        {"quoted path with spaces and one argument",
         "\"C:\\Program Files\\Droid Maze\\droid.exe\" -level",
         {"C:\\Program Files\\Droid Maze\\droid.exe", "-level"}},
        {"the same path without quotes",
         "C:\\Program Files\\Droid Maze\\droid.exe -level",
         {"C:\\Program Files\\Droid Maze\\droid.exe", "-level"}},
        {"an argument with a backslash and no space after it swallows the line",
         "C:\\games\\droid.exe level\\x.dat",
         {"C:\\games\\droid.exe level\\x.dat"}},
        {"a backslash argument followed by another word",
         "C:\\games\\droid.exe a\\b c",
         {"C:\\games\\droid.exe a\\b", "c"}},
        {"runs of spaces between words", "C:\\d.exe   one    two  ", {"C:\\d.exe", "one", "two"}},
        // The quote after a space is cut away; a closing quote is not, and
        // the space inside the quotes still separates.
        {"quoted argument", "C:\\d.exe \"a b\"", {"C:\\d.exe", "a", "b\""}},
        {"quotes before a later argument", "C:\\d.exe x \"y", {"C:\\d.exe", "x", "y"}},
        {"program only", "C:\\games\\droid.exe", {"C:\\games\\droid.exe"}},
        {"empty line", "", {""}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Split(c.line), c.words);
    }
}

TEST(SplitCommandLine, NoCommandLineGivesNoWords) {
    char buffer[1024];
    char* argv[MaxArguments] = {};
    EXPECT_EQ(SplitCommandLine(nullptr, buffer, argv), 0);
}

TEST(SplitCommandLine, FortyWordsGiveThirtyTwo) {
    std::string line = "C:\\games\\droid.exe";
    for (int i = 1; i < 40; ++i) line += " w" + std::to_string(i);
    const std::vector<std::string> words = Split(line.c_str());
    ASSERT_EQ(words.size(), 32u);
    EXPECT_EQ(words[0], "C:\\games\\droid.exe");
    EXPECT_EQ(words[1], "w1");
    // The count stops at 32 before the last word is cut off, so the last
    // argument runs on to the end of the line; no word beyond it is counted.
    EXPECT_EQ(words[30], "w30");
    EXPECT_EQ(words[31], "w31 w32 w33 w34 w35 w36 w37 w38 w39");
}

TEST(SplitCommandLine, LineIsCutAt1022Characters) {
    const std::string path = "C:\\" + std::string(1500, 'x');
    const std::vector<std::string> words = Split(path.c_str());
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].size(), 1022u);

    // A word that would start beyond the cut is not there at all.
    std::string line = "C:\\d.exe " + std::string(1020, 'a') + " tail";
    const std::vector<std::string> cut = Split(line.c_str());
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1].size(), 1022u - 9u);
}

}  // namespace
