// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer on Windows: wide paths throughout, Win32 errors told as errno values.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "Platform.h"
#include "PlatformDescriptors.h"

namespace TourData::platform {

namespace {

// Maps Win32 failures to errno values and carries out the platform calls through two families of
// functions. The C runtime ones (_wopen, _write, _commit) report in errno, which LastError reads;
// the Win32 ones report through GetLastError, which Win32Error translates. NewFile and
// OpenForReading also pass their errno through Refined, so that a path running through a plain
// file fails as it does on POSIX. IdOf and LockedBySqlite look at a file through a short-lived
// handle from OpenForQuery.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_NOT_READY:
        case ERROR_DEV_NOT_EXIST:
            return ENODEV;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_DISK_FULL:
            return ENOSPC;
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_NETNAME_DELETED:
        case ERROR_UNEXP_NET_ERR:
            return EHOSTUNREACH;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return EINVAL;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_CRC:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_IO_DEVICE:
            return EIO;
        default:
            // Zero is no error value, so it tells Win32Error and Portable that there is no
            // counterpart.
            return 0;
    }
}

// A code without an errno counterpart keeps its number in the system category, so its own message
// is still available.
std::error_code Win32Error(DWORD error) {
    const int value = ErrnoOf(error);
    return value != 0 ? std::error_code(value, std::generic_category())
                      : std::error_code(static_cast<int>(error), std::system_category());
}

// A handle that reads nothing of the file and lets everyone else go on using it.
HANDLE OpenForQuery(const std::filesystem::path& file, DWORD access) {
    // Sharing read, write and delete lets others open, change, rename or delete the file while the
    // handle is open. Without FILE_FLAG_BACKUP_SEMANTICS a folder could not be opened.
    return ::CreateFileW(file.c_str(), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Windows says "not found" where a file stands in the path in place of a folder; POSIX names it.
int Refined(int error, const std::filesystem::path& file) {
    if (error != ENOENT) return error;
    std::error_code ignored;
    // Climbs from the parent towards the root and lets the nearest existing ancestor decide. For
    // C:\a\list.txt\b, where list.txt is a file, the first step finds it and the answer is
    // ENOTDIR; if only C:\a exists, ENOENT stands. The root is its own parent and a relative path
    // ends up empty, so both end the loop.
    for (std::filesystem::path up = file.parent_path(); !up.empty() && up != up.parent_path();
         up = up.parent_path()) {
        const auto status = std::filesystem::status(up, ignored);
        if (std::filesystem::exists(status))
            return std::filesystem::is_directory(status) ? error : ENOTDIR;
    }
    return error;
}

}  // namespace

long ProcessId() { return static_cast<long>(::GetCurrentProcessId()); }

bool ProcessRuns(long id) {
    const HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    // No such process; any other refusal (another user's process) counts as running.
    if (!process) return ::GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    // A process object can outlive its process while someone holds a handle to it, so a successful
    // open is not enough and the exit code is asked too. If that cannot be read, the process
    // counts as running.
    const bool runs = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    ::CloseHandle(process);
    return runs;
}

// Fits the C runtime calls, which set errno; failures of Win32 calls go through Win32Error
// instead.
std::error_code LastError() { return {errno, std::generic_category()}; }

std::error_code Portable(std::error_code cause) {
    if (!cause || cause.category() == std::generic_category()) return cause;
    if (cause.category() == std::system_category()) {
        // System category values are Win32 codes here, so they go through the same table; one it
        // does not list is returned unchanged.
        if (const int value = ErrnoOf(static_cast<DWORD>(cause.value())); value != 0)
            return {value, std::generic_category()};
    }
    return cause;
}

NewFile::NewFile(const std::filesystem::path& file) {
    // _O_BINARY keeps the runtime from turning each "\n" into "\r\n", so the file holds exactly
    // the bytes given to Write. _O_EXCL makes an existing name fail with EEXIST.
    fd_ = ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                   _S_IREAD | _S_IWRITE);
    if (fd_ < 0) error_ = {Refined(errno, file), std::generic_category()};
}

// Windows files inherit their folder's access rules: nothing to copy.
void NewFile::CopyPermissions(const std::filesystem::path&) {}

namespace detail {

long WriteSome(int fd, const char* bytes, std::size_t count) {
    // _write takes an unsigned count and returns an int, so one call is held to 1 GiB, which fits
    // both. Write's loop sends the rest: 2.5 GiB takes at least three calls.
    return ::_write(fd, bytes, static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30)));
}
int SyncDescriptor(int fd) { return ::_commit(fd); }
int CloseDescriptor(int fd) { return ::_close(fd); }

}  // namespace detail

std::error_code Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Told as POSIX tells it, not as a refused access.
    std::error_code ignored;
    if (std::filesystem::is_directory(to, ignored))
        return std::make_error_code(std::errc::is_a_directory);
    // Write-through makes the call return only once the move is on the disk. Copying is not
    // allowed for, so a target on another volume is an error, not a slow copy that could stop
    // halfway.
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return Win32Error(::GetLastError());
}

// NTFS journals its folders' entries; MoveFileEx above writes its rename through.
void SyncFolder(const std::filesystem::path&) {}

std::filesystem::path MakeTemporaryFolder(const std::string& prefix) {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path folder = base / (prefix + std::to_string(random()));
        // create_directory returns false when the folder already exists, and another number is
        // tried; other failures throw at once.
        if (std::filesystem::create_directory(folder)) return folder;
    }
    throw std::filesystem::filesystem_error("create_directory", base,
                                            std::make_error_code(std::errc::file_exists));
}

File OpenForReading(const std::filesystem::path& file) {
    File opened(::_wfopen(file.c_str(), L"rb"), &std::fclose);
    // Set last, so that the caller finds the refined cause in errno beside the null file.
    if (!opened) errno = Refined(errno, file);
    return opened;
}

bool Writable(const std::filesystem::path& file) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    // Mode 2 asks for write access. The read-only attribute is tested on its own, and a missing
    // file has no attributes and is not writable.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY) &&
           ::_waccess(file.c_str(), 2) == 0;
}

bool LockedBySqlite(const std::filesystem::path& file) {
    const HANDLE handle = OpenForQuery(file, GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE) return false;
    // SQLite's lock bytes: the pending byte at 1 GiB, then the reserved one and the shared range.
    OVERLAPPED at{};
    at.Offset = 0x40000000;
    // Windows has no call that only asks about a lock, so the range is locked for a moment without
    // waiting. The 512 bytes are one pending, one reserved and 510 shared; an exclusive lock on
    // them fails if any one is held.
    const bool free =
        ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 512, 0, &at);
    if (free) ::UnlockFileEx(handle, 0, 512, 0, &at);
    ::CloseHandle(handle);
    return !free;
}

FileId IdOf(const std::filesystem::path& file) {
    // Access 0 is enough to read a file's identity and does not need the right to read its
    // contents.
    const HANDLE handle = OpenForQuery(file, 0);
    if (handle == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION information{};
    FileId id;
    if (::GetFileInformationByHandle(handle, &information)) {
        id.device = information.dwVolumeSerialNumber;
        // The index comes in two 32-bit halves: high 1 and low 5 give 0x100000005. Widening before
        // the shift keeps the high half from being lost.
        id.index = std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow;
    }
    ::CloseHandle(handle);
    return id;
}

}  // namespace TourData::platform
