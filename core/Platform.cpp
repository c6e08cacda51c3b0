// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the platform layer that are the same on every system.
#include "Platform.h"

namespace TourData::platform {

std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    const FileId first = IdOf(a);
    return first != FileId{} && first == IdOf(b);
}

}  // namespace TourData::platform
