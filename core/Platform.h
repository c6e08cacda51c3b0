// SPDX-License-Identifier: GPL-3.0-or-later
// What the core and the store ask of the operating system, in one place for POSIX and Windows:
// files created, written and synced whole, renamed over their target, processes looked up, the
// identity of a file. Paths are std::filesystem::path throughout (wide on Windows), so a Cyrillic
// name never passes through a narrow code page. Errors come back as std::error_code of the
// generic category (errno values), the same on both systems.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace TourData::platform {

// A path from UTF-8 text, and a path's UTF-8 text.
std::filesystem::path PathFromUtf8(const std::string& text);
std::string Utf8(const std::filesystem::path& path);

// This process, and whether another one still runs.
long ProcessId();
bool ProcessRuns(long id);

// The last system error as an errno value.
std::error_code LastError();
// A cause as an errno value of the generic category, whatever the system reported it as.
std::error_code Portable(std::error_code cause);

// A file made anew for writing; fails with EEXIST when the name is taken.
class NewFile {
public:
    explicit NewFile(const std::filesystem::path& file);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    std::error_code Error() const { return error_; }
    // Takes the permissions of `model` where the system has them (a file being replaced).
    void CopyPermissions(const std::filesystem::path& model);
    bool Write(const std::string& bytes);
    // Written through to the disk, then closed; the first failure is kept in Error().
    bool SyncAndClose();

private:
    int fd_ = -1;
    std::error_code error_;
};

// `from` renamed onto `to`, replacing it, the rename itself written through.
std::error_code Replace(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes a folder's entries (a rename, a new file) durable where the system needs it asked.
void SyncFolder(const std::filesystem::path& folder);
// A new folder with a unique name under the system's temporary folder.
std::filesystem::path MakeTemporaryFolder(const std::string& prefix);

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
// A file opened for reading bytes; null with errno set when it cannot be.
File OpenForReading(const std::filesystem::path& file);

// Writable by us and not marked read-only (refused even where root could write).
bool Writable(const std::filesystem::path& file);
// Another process holds SQLite's locks on the file.
bool LockedBySqlite(const std::filesystem::path& file);

// Which file a path names: the same values while it is the same file, others once it was
// replaced. Zero values when there is no file.
struct FileId {
    std::uint64_t device = 0, index = 0;
    bool operator==(const FileId&) const = default;
};
FileId IdOf(const std::filesystem::path& file);
// Both paths name one existing file (std::filesystem::equivalent is unreliable on Windows).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace TourData::platform
