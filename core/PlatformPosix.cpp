// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer on POSIX systems.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "Platform.h"
#include "PlatformDescriptors.h"

namespace TourData::platform {

// Answers the platform calls with POSIX system calls, whose failures arrive in errno and leave as
// generic error codes. NewFile's constructor opens the descriptor that the three small functions
// in detail then write, sync and close for the shared loop. Replace renames, and SyncFolder
// afterwards makes that rename durable.
long ProcessId() { return static_cast<long>(::getpid()); }

// Signal 0 delivers nothing and only tests the target. Just ESRCH means it is gone: a refusal such
// as EPERM proves that the process exists.
bool ProcessRuns(long id) { return !(::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH); }

std::error_code LastError() { return {errno, std::generic_category()}; }

std::error_code Portable(std::error_code cause) {
    if (!cause || cause.category() == std::generic_category()) return cause;
    const std::error_condition condition = cause.default_error_condition();
    if (condition.category() == std::generic_category())
        return {condition.value(), std::generic_category()};
    return cause;
}

NewFile::NewFile(const std::filesystem::path& file) {
    // As mkstemp creates, but with the mode 0666 so that the umask applies as to any file written.
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) error_ = LastError();
}

void NewFile::CopyPermissions(const std::filesystem::path& model) {
    struct stat old {};
    // The mask keeps the nine permission bits and drops set-user-ID, set-group-ID and sticky: a
    // mode of 04750 gives 0750. Unlike the mode given to open, fchmod's is not cut by the umask.
    if (fd_ >= 0 && ::stat(model.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(fd_, old.st_mode & 0777);
}

namespace detail {

long WriteSome(int fd, const char* bytes, std::size_t count) {
    return static_cast<long>(::write(fd, bytes, count));
}
int SyncDescriptor(int fd) { return ::fsync(fd); }
int CloseDescriptor(int fd) { return ::close(fd); }

}  // namespace detail

std::error_code Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return Portable(error);
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing the folder is best effort: a failure here is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::filesystem::path MakeTemporaryFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp writes the chosen name over the six X's, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::filesystem::filesystem_error("mkdtemp", pattern, LastError());
    return pattern;
}

File OpenForReading(const std::filesystem::path& file) {
    return File(std::fopen(file.c_str(), "rb"), &std::fclose);
}

bool Writable(const std::filesystem::path& file) {
    struct stat status {};
    // access alone would let root write a file with no write bit set, hence the test of the mode
    // first.
    return ::stat(file.c_str(), &status) == 0 && (status.st_mode & 0222) != 0 &&
           ::access(file.c_str(), W_OK) == 0;
}

bool LockedBySqlite(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // SQLite's lock bytes: the pending byte at 1 GiB, then the reserved one and the shared range.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000;
    lock.l_len = 512;
    // F_GETLK places no lock: it overwrites lock with one that would conflict, or sets l_type to
    // F_UNLCK when there is none.
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

FileId IdOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return {};
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace TourData::platform
