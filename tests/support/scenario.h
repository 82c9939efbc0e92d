// Headless scenario runs for the tests: a level, a key script, and the state
// dump the game wrote, one JSON line per frame.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace scenario {

// A 64 x 40 level text (LF line ends) with rows drawn into it from
// (column, row) on; everything else is floor ('0').
inline std::string MakeLevel(const std::vector<std::string>& rows, int column = 16, int row = 10) {
    std::vector<std::string> grid(40, std::string(64, '0'));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (row + r < 40 && column + c < 64) grid[row + r][column + c] = rows[r][c];
    std::string text;
    for (auto& line : grid) text += line + "\n";
    return text;
}

// A fresh temporary folder, removed when the object goes.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        char pattern[] = "/tmp/droidmaze-test-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Result {
    int exitCode = -1;
    std::vector<std::string> dump;  // one line per frame
    std::string output;             // stdout and stderr together
};

// Runs the game binary with args; XDG_DATA_HOME points at the folder's "user",
// so levels written with UserLevel() are read before the shipped ones.
inline Result RunGame(const TempFolder& folder, const std::vector<std::string>& args) {
    Result result;
    const std::filesystem::path dumpPath = folder.path / "dump.jsonl";
    const std::filesystem::path outPath = folder.path / "output.txt";
    std::string command =
        "XDG_DATA_HOME='" + (folder.path / "user").string() + "' '" DROIDMAZE_BINARY_DIR "/droidmaze'";
    command += " --data '" DROIDMAZE_DATA_DIR "'";
    for (auto& a : args) command += " '" + a + "'";
    command += " --dump-state '" + dumpPath.string() + "' > '" + outPath.string() + "' 2>&1 < /dev/null";
    const int status = std::system(command.c_str());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream dump(dumpPath);
    for (std::string line; std::getline(dump, line);) result.dump.push_back(line);
    result.output = ReadFile(outPath);
    return result;
}

inline std::filesystem::path UserLevel(const TempFolder& folder, const std::string& fileName) {
    return folder.path / "user" / "droidmaze" / "level" / fileName;
}

// Plays level NN of the earth world (written as the user's level file) with
// a key script, headless and without the title.
inline Result Play(const std::string& levelText, const std::string& keyScript, int level = 0,
                   std::vector<std::string> extra = {}) {
    TempFolder folder;
    char name[32];
    std::snprintf(name, sizeof name, "earth%02d.dat", level);
    WriteFile(UserLevel(folder, name), levelText);
    WriteFile(folder.path / "keys.txt", keyScript);
    std::vector<std::string> args = {"--headless",          "--no-title", "--level",
                                     std::to_string(level), "--play",     (folder.path / "keys.txt").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(folder, args);
}

// The text of a field's value in a dump line: a number, a quoted string, or
// an array with its brackets.
inline std::string Field(const std::string& line, const std::string& key) {
    const std::string quoted = "\"" + key + "\":";
    std::size_t at = line.find(quoted);
    if (at == std::string::npos) return "";
    at += quoted.size();
    std::size_t end = at;
    int depth = 0;
    bool inString = false;
    for (; end < line.size(); ++end) {
        const char ch = line[end];
        if (inString) {
            if (ch == '"') inString = false;
            continue;
        }
        if (ch == '"') inString = true;
        else if (ch == '[') ++depth;
        else if (ch == ']') --depth;
        else if ((ch == ',' || ch == '}') && depth == 0) break;
    }
    return line.substr(at, end - at);
}

inline long Int(const std::string& line, const std::string& key) {
    return std::strtol(Field(line, key).c_str(), nullptr, 10);
}

// Every integer of a field, in order (an array flattened).
inline std::vector<long> Ints(const std::string& line, const std::string& key) {
    std::vector<long> values;
    const std::string text = Field(line, key);
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '-' || (text[i] >= '0' && text[i] <= '9')) {
            char* end = nullptr;
            values.push_back(std::strtol(text.c_str() + i, &end, 10));
            i = end - text.c_str();
        } else {
            ++i;
        }
    }
    return values;
}

// The 13 integers of actor i in a dump line.
inline std::vector<long> ActorFields(const std::string& line, int actor) {
    const std::vector<long> all = Ints(line, "actors");
    if (all.size() < static_cast<std::size_t>(13 * (actor + 1))) return {};
    return std::vector<long>(all.begin() + 13 * actor, all.begin() + 13 * (actor + 1));
}

// Field indices of ActorFields.
enum { UpperX, UpperY, UpperFacing, LowerX, LowerY, LowerFacing, Angle, Move, State, AtCell, Laser, SavedMove, Frame };

}  // namespace scenario
