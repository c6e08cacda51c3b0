// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the platform layer that are the same on every system.
#include "Platform.h"

#include <cerrno>

#include "PlatformDescriptors.h"

namespace TourData::platform {

// Converts paths to and from UTF-8, writes out a new file's bytes and compares files by identity.
// For NewFile, a negative fd_ means nothing is open, and error_ keeps the first failure, after
// which Write refuses more. SyncAndClose gives up the descriptor, so it comes after the last
// Write.
std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

NewFile::~NewFile() {
    if (fd_ >= 0) detail::CloseDescriptor(fd_);
}

bool NewFile::Write(const std::string& bytes) {
    if (fd_ < 0 || error_) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long written = detail::WriteSome(fd_, bytes.data() + done, bytes.size() - done);
        // Interrupted before any byte went out: the same range is tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error_ = written < 0 ? LastError() : std::make_error_code(std::errc::io_error);
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool NewFile::SyncAndClose() {
    if (fd_ < 0) return false;
    if (!error_ && detail::SyncDescriptor(fd_) != 0) error_ = LastError();
    if (detail::CloseDescriptor(fd_) != 0 && !error_) error_ = LastError();
    // Keeps the destructor from closing the descriptor twice.
    fd_ = -1;
    return !error_;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    const FileId first = IdOf(a);
    // Zeros mean no identity, so two missing paths are not the same file.
    return first != FileId{} && first == IdOf(b);
}

}  // namespace TourData::platform
