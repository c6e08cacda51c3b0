// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh directory under the system's temporary folder, removed with everything in it at the end
// of the test, and small file helpers for the tests that read and write files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Platform.h"

class TempDir {
public:
    TempDir() : path_(TourData::platform::MakeTemporaryFolder("zelvar-test-")) {}
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Names are UTF-8 on every system (a plain char string would go through Windows' code page).
    std::filesystem::path operator/(const std::string& name) const {
        return path_ / TourData::platform::PathFromUtf8(name);
    }
    std::filesystem::path operator/(const char8_t* name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// `file` with a suffix, as SQLite names its companions: "Турнир.zelvar-journal".
inline std::filesystem::path Beside(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path companion = file;
    companion += TourData::platform::PathFromUtf8(suffix);
    return companion;
}

// `from` copied onto `to`, replacing it (copy_file's overwrite_existing takes any two files for
// the same one on Windows).
inline void CopyOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::remove(to);
    std::filesystem::copy_file(from, to);
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
