// Saving a level never leaves a broken file: a writer killed at any moment
// leaves the old or the new version, and a save that fails keeps the old one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/files.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary folder, and the global UserFolder is pointed at its "user"
// subfolder, so a save of "level\\edit_07.dat" is expected to land at target.
class SaveSafety : public ::testing::Test {
protected:
    scenario::TempFolder folder;
    fs::path target;

    void SetUp() override {
        std::snprintf(UserFolder, sizeof UserFolder, "%s/user", folder.path.c_str());
        target = folder.path / "user" / "level" / "edit_07.dat";
    }

    static bool Save(const std::string& text) {
        char error[256] = "";
        return WriteGameFileAtomically("level\\edit_07.dat", text.data(), text.size(), error, sizeof error);
    }

    fs::path Backup() const { return target.string() + ".bak"; }

    // Counts every entry in the level folder other than the target and its backup, so any
    // temporary file a save leaves behind shows up here; directory_iterator throws if the folder
    // does not exist.
    int TemporaryFiles() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(target.parent_path()))
            if (entry.path() != target && entry.path() != Backup()) ++count;
        return count;
    }

    // Runs a save in a child process set up by prepare; true if it reported
    // failure with a reason.
    template <typename Prepare>
    bool SaveFailsInChild(const std::string& text, Prepare prepare) {
        // The save runs in a forked child so that prepare's permission drops and limits never
        // touch the test process; _exit skips the child's atexit handlers and static destructors.
        const pid_t child = fork();
        if (child == 0) {
            prepare();
            char error[256] = "";
            const bool saved =
                WriteGameFileAtomically("level\\edit_07.dat", text.data(), text.size(), error, sizeof error);
            _exit(!saved && error[0] ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal, or one that exits with 2, counts as not having reported a
        // failure.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

// A writer loops forever over the three versions and is killed after a random 0 to 3 ms; seed 7
// keeps the delays repeatable between runs.
TEST_F(SaveSafety, AWriterKilledAnywhereLeavesOneWholeVersion) {
    const std::string versions[3] = {std::string(100, 'a'), std::string(40 * 66, 'b'), std::string(50000, 'c')};
    ASSERT_TRUE(Save(versions[0]));
    std::mt19937 random(7);
    int seen[3] = {0, 0, 0};
    for (int round = 0; round < 150; ++round) {
        const pid_t writer = fork();
        if (writer == 0) {
            // Starting at i = 1 makes the first save write versions[1], which differs from the
            // versions[0] already on disk, so any finished save is visible.
            for (int i = 1;; ++i) Save(versions[i % 3]);
        }
        usleep(random() % 3000);
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        const std::string now = scenario::ReadFile(target);
        int which = -1;
        for (int v = 0; v < 3; ++v)
            if (now == versions[v]) which = v;
        ASSERT_GE(which, 0) << "round " << round << ": a file of " << now.size() << " bytes";
        ++seen[which];
        // The backup, once there, is a whole version too.
        if (fs::exists(Backup())) {
            const std::string kept = scenario::ReadFile(Backup());
            bool whole = false;
            for (const std::string& version : versions) whole = whole || kept == version;
            ASSERT_TRUE(whole) << "round " << round << ": a backup of " << kept.size() << " bytes";
        }
    }
    // Only versions[1] or versions[2] prove a save completed; versions[0] can also mean the writer
    // never finished one.
    EXPECT_GT(seen[1] + seen[2], 0) << "the writer got to save at least once";
    // Killed writers may leave temporary files behind, and the sweep must remove all of them.
    SweepStaleTemporaryFiles();
    EXPECT_EQ(TemporaryFiles(), 0) << "no temporary file outlives the sweep";
}

TEST_F(SaveSafety, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    const std::string old = std::string(100, 'o');
    ASSERT_TRUE(Save(old));
    const std::string bigger(5000, 'n');

    const struct {
        const char* what;
        void (*prepare)(const fs::path& folder);
    } cases[] = {
        {"a read-only folder",
         [](const fs::path& folder) {
             // Keeps the user folder and its parent traversable, while mode 0555 on the level
             // folder forbids creating the temporary file there.
             chmod(folder.parent_path().parent_path().c_str(), 0755);
             chmod(folder.parent_path().c_str(), 0755);
             chmod(folder.c_str(), 0555);
             if (geteuid() == 0 && setuid(65534) != 0) _exit(2);  // root would write anyway
         }},
        {"a full disk",
         [](const fs::path&) {
             // With SIGXFSZ ignored, writing past the 1000-byte RLIMIT_FSIZE fails with an error
             // instead of killing the child: the 5000-byte text exceeds the limit, and the old
             // 100-byte file was within it.
             signal(SIGXFSZ, SIG_IGN);
             const rlimit limit = {1000, 1000};
             setrlimit(RLIMIT_FSIZE, &limit);
         }},
    };
    for (const auto& c : cases) {
        const fs::path level = target.parent_path();
        EXPECT_TRUE(SaveFailsInChild(bigger, [&] { c.prepare(level); })) << c.what;
        // The child's chmod changed the real folder, so the parent restores write access before
        // the next case and before cleanup.
        chmod(level.c_str(), 0755);
        EXPECT_EQ(scenario::ReadFile(target), old) << c.what;
        EXPECT_EQ(TemporaryFiles(), 0) << c.what << ": the temporary file is removed";
    }
}

TEST_F(SaveSafety, AMissingUserFolderIsMadeOnTheFirstSave) {
    // SetUp never creates user/level, so this save has to make both folders itself.
    ASSERT_FALSE(fs::exists(target.parent_path()));
    ASSERT_TRUE(Save("x"));
    EXPECT_EQ(scenario::ReadFile(target), "x");
}

}  // namespace
