// Game files: the game's backslash names mapped under the data folder and the
// user folder, whole-file reads, and the editor's atomic saves.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

char DataFolder[4096];
char UserFolder[4096];

// Room for a folder and a game name below it.
constexpr std::size_t PathRoom = sizeof DataFolder + 512;

static bool IsDirectory(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Copies text into out; false (and out emptied) if it does not fit.
static bool CopyText(char* out, std::size_t outSize, const char* text) {
    std::size_t length = std::strlen(text);
    if (length >= outSize) {
        out[0] = 0;
        return false;
    }
    std::memcpy(out, text, length + 1);
    return true;
}

// An absolute path only: a relative XDG_DATA_HOME is to be ignored.
static void FindUserFolder() {
    UserFolder[0] = 0;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    int written = -1;
    if (xdg != nullptr && xdg[0] == '/') written = std::snprintf(UserFolder, sizeof UserFolder, "%s/droidmaze", xdg);
    else if (home != nullptr && home[0] != 0)
        written = std::snprintf(UserFolder, sizeof UserFolder, "%s/.local/share/droidmaze", home);
    if (written < 0 || std::size_t(written) >= sizeof UserFolder) UserFolder[0] = 0;
}

// A data folder holds at least the pictures and the levels.
static bool IsDataFolder(const char* path) {
    char part[PathRoom];
    int written = std::snprintf(part, sizeof part, "%s/gfx", path);
    if (written < 0 || std::size_t(written) >= sizeof part || !IsDirectory(part)) return false;
    written = std::snprintf(part, sizeof part, "%s/level", path);
    return written >= 0 && std::size_t(written) < sizeof part && IsDirectory(part);
}

static bool TryDataFolder(char* out, std::size_t outSize, const char* folder, const char* below) {
    if (folder == nullptr || folder[0] != '/') return false;
    char path[PathRoom];
    int written = std::snprintf(path, sizeof path, "%s%s", folder, below);
    if (written < 0 || std::size_t(written) >= sizeof path || !IsDataFolder(path)) return false;
    // "bin/../share" reads better as the folder it is.
    char resolved[PATH_MAX];
    return CopyText(out, outSize, realpath(path, resolved) != nullptr ? resolved : path);
}

bool ResolveDataFolder(const char* exeFolder, const char* installDataFolder, const char* xdgDataDirs, char* out,
                       std::size_t outSize) {
    if (outSize == 0) return false;
    out[0] = 0;
    // Beside the program in the build; in share/ next to its bin/ when
    // installed, wherever the install was moved to.
    if (TryDataFolder(out, outSize, exeFolder, "/data")) return true;
    if (TryDataFolder(out, outSize, exeFolder, "/../share/droidmaze")) return true;
    if (TryDataFolder(out, outSize, installDataFolder, "")) return true;
    // An unset or empty XDG_DATA_DIRS means the standard pair.
    const char* dirs = xdgDataDirs != nullptr && xdgDataDirs[0] != 0 ? xdgDataDirs : "/usr/local/share:/usr/share";
    while (*dirs != 0) {
        const char* end = std::strchr(dirs, ':');
        std::size_t length = end != nullptr ? std::size_t(end - dirs) : std::strlen(dirs);
        char dir[PathRoom];
        if (length > 0 && length < sizeof dir) {
            std::memcpy(dir, dirs, length);
            dir[length] = 0;
            if (TryDataFolder(out, outSize, dir, "/droidmaze")) return true;
        }
        dirs += length;
        if (*dirs == ':') ++dirs;
    }
    return false;
}

#ifndef DROIDMAZE_INSTALL_DATADIR
#define DROIDMAZE_INSTALL_DATADIR ""
#endif

bool InitFolders(const char* argv0, const char* dataOverride) {
    FindUserFolder();
    // Start-up is when no save of ours can be running: the moment to clear
    // what a killed one left.
    SweepStaleTemporaryFiles();
    if (dataOverride != nullptr && dataOverride[0] != 0) {
        if (!CopyText(DataFolder, sizeof DataFolder, dataOverride)) return false;
        return IsDirectory(DataFolder);
    }
    // /proc/self/exe finds the program whatever the working directory,
    // argv[0] is the fallback.
    char exe[sizeof DataFolder];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length > 0) {
        exe[length] = 0;
    } else if (argv0 == nullptr || realpath(argv0, exe) == nullptr) {
        exe[0] = 0;
    }
    char* slash = std::strrchr(exe, '/');
    if (slash != nullptr) *slash = 0;
    else exe[0] = 0;
    return ResolveDataFolder(exe, DROIDMAZE_INSTALL_DATADIR, std::getenv("XDG_DATA_DIRS"), DataFolder,
                             sizeof DataFolder);
}

static inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool GamePath(const char* folder, const char* gameName, char* out, std::size_t outSize) {
    if (out == nullptr || outSize == 0) return false;
    out[0] = 0;
    if (folder == nullptr || folder[0] == 0 || gameName == nullptr || gameName[0] == 0) return false;
    if (IsSeparator(gameName[0])) return false;
    // No component may climb out of the folder.
    for (const char* part = gameName; *part != 0;) {
        std::size_t length = 0;
        while (part[length] != 0 && !IsSeparator(part[length])) ++length;
        if (length == 2 && part[0] == '.' && part[1] == '.') return false;
        part += length;
        if (*part != 0) ++part;
    }
    std::size_t folderLength = std::strlen(folder);
    std::size_t nameLength = std::strlen(gameName);
    bool addSlash = folder[folderLength - 1] != '/';
    if (folderLength + (addSlash ? 1 : 0) + nameLength + 1 > outSize) return false;
    std::memcpy(out, folder, folderLength);
    char* p = out + folderLength;
    if (addSlash) *p++ = '/';
    for (std::size_t i = 0; i < nameLength; ++i) *p++ = gameName[i] == '\\' ? '/' : gameName[i];
    *p = 0;
    return true;
}

static std::FILE* OpenRegularFile(const char* path, const char* mode) {
    // A plain read opens without blocking and looks at the file before
    // reading it: a FIFO or device where a picture or level should be would
    // otherwise hang the game in the open itself.
    if (mode[0] == 'r' && std::strchr(mode, '+') == nullptr) {
        int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat info;
        int flags = fcntl(fd, F_GETFL);
        std::FILE* file = nullptr;
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flags >= 0 &&
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
            file = fdopen(fd, mode);
        if (file == nullptr) close(fd);
        return file;
    }
    std::FILE* file = std::fopen(path, mode);
    if (file == nullptr) return nullptr;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

std::FILE* OpenGameFile(const char* gameName, const char* mode) {
    if (mode == nullptr) return nullptr;
    char path[PathRoom];
    if (GamePath(UserFolder, gameName, path, sizeof path)) {
        std::FILE* file = OpenRegularFile(path, mode);
        if (file != nullptr) return file;
    }
    // Only reads fall back to the data folder: it may be read-only, and
    // nothing the game writes belongs there.
    if (std::strpbrk(mode, "wa+") != nullptr) return nullptr;
    if (GamePath(DataFolder, gameName, path, sizeof path)) return OpenRegularFile(path, mode);
    return nullptr;
}

bool ReadGameFile(const char* gameName, uint8_t** data, std::size_t* size, std::size_t limit) {
    if (data == nullptr || size == nullptr) return false;
    *data = nullptr;
    *size = 0;
    std::FILE* file = OpenGameFile(gameName, "rb");
    if (file == nullptr) return false;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || info.st_size < 0 || uint64_t(info.st_size) > limit) {
        std::fclose(file);
        return false;
    }
    std::size_t length = std::size_t(info.st_size);
    uint8_t* buffer = new (std::nothrow) uint8_t[length > 0 ? length : 1];
    if (buffer == nullptr) {
        std::fclose(file);
        return false;
    }
    std::size_t got = length > 0 ? std::fread(buffer, 1, length, file) : 0;
    bool failed = got != length || std::ferror(file);
    std::fclose(file);
    if (failed) {
        delete[] buffer;
        return false;
    }
    *data = buffer;
    *size = length;
    return true;
}

static void SetError(char* error, std::size_t errorSize, const char* what, const char* path, int code) {
    if (error == nullptr || errorSize == 0) return;
    if (code != 0) std::snprintf(error, errorSize, "%s %s: %s", what, path, std::strerror(code));
    else std::snprintf(error, errorSize, "%s %s", what, path);
}

// mkdir -p: every missing folder along path. errno says why on failure.
static bool MakeFolders(const char* path) {
    char partial[PathRoom];
    if (!CopyText(partial, sizeof partial, path)) {
        errno = ENAMETOOLONG;
        return false;
    }
    for (char* p = partial + 1;; ++p) {
        if (*p != '/' && *p != 0) continue;
        char kept = *p;
        *p = 0;
        if (mkdir(partial, 0755) != 0 && errno != EEXIST) return false;
        if (!IsDirectory(partial)) {
            errno = ENOTDIR;
            return false;
        }
        if (kept == 0) return true;
        *p = kept;
    }
}

static bool WriteAll(int fd, const uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

// Temporary files are ".<name>.tmp-<pid>-<n>" beside their target, hidden
// from a folder listing and recognisable by the sweep.
static const char TemporaryTag[] = ".tmp-";

// A copy of from made at to, flushed, for file systems without hard links.
static bool CopyFileContents(const char* from, const char* to) {
    int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        int code = errno;
        close(in);
        errno = code;
        return false;
    }
    uint8_t buffer[65536];
    bool good = true;
    for (;;) {
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) good = false;
        if (got <= 0) break;
        if (!WriteAll(out, buffer, std::size_t(got))) {
            good = false;
            break;
        }
    }
    int code = errno;
    if (good && fsync(out) != 0) good = false;
    if (!good) code = errno;
    close(in);
    if (close(out) != 0 && good) {
        good = false;
        code = errno;
    }
    if (!good) unlink(to);
    errno = code;
    return good;
}

// The file about to be replaced becomes NAME.bak: one generation, itself
// replaced in one rename, so a crash leaves either the old backup or the new
// one. A hard link keeps the very bytes without copying them.
static bool KeepBackup(const char* folder, const char* base, const char* target, unsigned saveNumber, char* error,
                       std::size_t errorSize) {
    struct stat info;
    if (lstat(target, &info) != 0 || !S_ISREG(info.st_mode)) return true;
    char backup[PathRoom];
    char temporary[PathRoom];
    int written = std::snprintf(backup, sizeof backup, "%s/%s.bak", folder, base);
    int written2 = std::snprintf(temporary, sizeof temporary, "%s/.%s.bak%s%ld-%u", folder, base, TemporaryTag,
                                 long(getpid()), saveNumber);
    if (written < 0 || std::size_t(written) >= sizeof backup || written2 < 0 ||
        std::size_t(written2) >= sizeof temporary) {
        SetError(error, errorSize, "file name too long:", target, 0);
        return false;
    }
    if (link(target, temporary) != 0 && !CopyFileContents(target, temporary)) {
        SetError(error, errorSize, "cannot keep the backup", backup, errno);
        return false;
    }
    if (rename(temporary, backup) != 0) {
        int code = errno;
        unlink(temporary);
        SetError(error, errorSize, "cannot keep the backup", backup, code);
        return false;
    }
    return true;
}

bool WriteGameFileAtomically(const char* gameName, const void* data, std::size_t size, char* error,
                             std::size_t errorSize) {
    if (error != nullptr && errorSize > 0) error[0] = 0;
    if (UserFolder[0] == 0) {
        SetError(error, errorSize, "no user folder:", "neither XDG_DATA_HOME nor HOME is set", 0);
        return false;
    }
    char target[PathRoom];
    if (data == nullptr && size > 0) {
        SetError(error, errorSize, "nothing to write to", gameName ? gameName : "", 0);
        return false;
    }
    if (!GamePath(UserFolder, gameName, target, sizeof target)) {
        SetError(error, errorSize, "bad file name", gameName ? gameName : "", 0);
        return false;
    }
    char folder[PathRoom];
    CopyText(folder, sizeof folder, target);
    char* slash = std::strrchr(folder, '/');
    *slash = 0;
    const char* base = slash + 1;
    if (base[0] == 0) {
        SetError(error, errorSize, "bad file name", gameName, 0);
        return false;
    }
    if (!MakeFolders(folder)) {
        SetError(error, errorSize, "cannot create folder", folder, errno);
        return false;
    }
    static unsigned saveCount;
    char temporary[PathRoom];
    int written = std::snprintf(temporary, sizeof temporary, "%s/.%s%s%ld-%u", folder, base, TemporaryTag,
                                long(getpid()), ++saveCount);
    if (written < 0 || std::size_t(written) >= sizeof temporary) {
        SetError(error, errorSize, "file name too long:", target, 0);
        return false;
    }
    int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, errorSize, "cannot create", temporary, errno);
        return false;
    }
    const char* failed = nullptr;
    const char* failedPath = temporary;
    int code = 0;
    if (!WriteAll(fd, static_cast<const uint8_t*>(data), size)) failed = "cannot write";
    else if (fsync(fd) != 0) failed = "cannot flush";
    if (failed != nullptr) code = errno;
    if (close(fd) != 0 && failed == nullptr) {
        failed = "cannot close";
        code = errno;
    }
    if (failed == nullptr && !KeepBackup(folder, base, target, saveCount, error, errorSize)) {
        unlink(temporary);
        return false;
    }
    if (failed == nullptr && rename(temporary, target) != 0) {
        failed = "cannot replace";
        failedPath = target;
        code = errno;
    }
    if (failed != nullptr) {
        unlink(temporary);
        SetError(error, errorSize, failed, failedPath, code);
        return false;
    }
    // The new name is only safe once the folder itself is on disk. The file
    // has been replaced by now, so a folder that cannot be synced (some file
    // systems refuse) does not make the save a failure.
    int folderFd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

// True for ".<name>.tmp-<pid>-<n>"; pid receives the writer's process id.
static bool IsTemporaryName(const char* name, long* pid) {
    if (name[0] != '.') return false;
    const char* tag = std::strstr(name + 1, TemporaryTag);
    if (tag == nullptr || tag == name + 1) return false;
    const char* p = tag + sizeof TemporaryTag - 1;
    // The last ".tmp-" counts, should the target's own name contain one.
    while (const char* later = std::strstr(p, TemporaryTag)) p = later + sizeof TemporaryTag - 1;
    char* end = nullptr;
    if (*p < '0' || *p > '9') return false;
    *pid = std::strtol(p, &end, 10);
    if (*end != '-' || end[1] < '0' || end[1] > '9') return false;
    for (p = end + 1; *p != 0; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

void SweepStaleTemporaryFiles() {
    if (UserFolder[0] == 0) return;
    char folder[PathRoom];
    int written = std::snprintf(folder, sizeof folder, "%s/level", UserFolder);
    if (written < 0 || std::size_t(written) >= sizeof folder) return;
    DIR* listing = opendir(folder);
    if (listing == nullptr) return;
    long self = long(getpid());
    while (dirent* entry = readdir(listing)) {
        long pid = 0;
        if (!IsTemporaryName(entry->d_name, &pid)) continue;
        // Another running copy of the game may be saving right now. A number
        // no process id can hold is no writer at all; cut down to a pid_t it
        // could read as -1 or 0, which kill takes for whole groups.
        bool possible = pid > 0 && pid <= long(std::numeric_limits<pid_t>::max());
        if (pid != self && possible && (kill(pid_t(pid), 0) == 0 || errno == EPERM)) continue;
        struct stat info;
        if (fstatat(dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode)) continue;
        unlinkat(dirfd(listing), entry->d_name, 0);
    }
    closedir(listing);
}

// Past this many files of one name in a second, something is wrong.
constexpr int MaxNameSuffix = 999;

std::FILE* CreateUserFile(const char* subfolder, const char* stem, const char* extension, char* path,
                          std::size_t pathSize, char* error, std::size_t errorSize) {
    if (error != nullptr && errorSize > 0) error[0] = 0;
    if (path == nullptr || pathSize == 0) return nullptr;
    path[0] = 0;
    if (UserFolder[0] == 0) {
        SetError(error, errorSize, "no user folder:", "neither XDG_DATA_HOME nor HOME is set", 0);
        return nullptr;
    }
    char folder[PathRoom];
    int written = std::snprintf(folder, sizeof folder, "%s/%s", UserFolder, subfolder);
    if (written < 0 || std::size_t(written) >= sizeof folder) {
        SetError(error, errorSize, "folder name too long:", UserFolder, 0);
        return nullptr;
    }
    if (!MakeFolders(folder)) {
        SetError(error, errorSize, "cannot create folder", folder, errno);
        return nullptr;
    }
    for (int number = 1; number <= MaxNameSuffix; ++number) {
        written = number == 1 ? std::snprintf(path, pathSize, "%s/%s.%s", folder, stem, extension)
                              : std::snprintf(path, pathSize, "%s/%s-%d.%s", folder, stem, number, extension);
        if (written < 0 || std::size_t(written) >= pathSize) {
            path[0] = 0;
            SetError(error, errorSize, "file name too long in", folder, 0);
            return nullptr;
        }
        const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            SetError(error, errorSize, "cannot create", path, errno);
            return nullptr;
        }
        std::FILE* file = fdopen(fd, "wb");
        if (file == nullptr) {
            const int code = errno;
            close(fd);
            unlink(path);
            SetError(error, errorSize, "cannot write", path, code);
            return nullptr;
        }
        return file;
    }
    SetError(error, errorSize, "every name is taken:", path, 0);
    return nullptr;
}
