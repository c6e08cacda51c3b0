// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a player file and as one player line: nothing may crash, and what is loaded
// must keep the limits the rest of the program relies on. An input whose first byte is 1, 2 or 3
// tries a file that cannot be read instead: a missing one, a folder, a pipe.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "TourData.h"

namespace {

// One path per fuzzing process, outside the working directory, removed after every input
// (libFuzzer may end the process without running exit handlers).
const std::string& InputFile() {
    static const std::string file =
        "/tmp/zelvar-fuzz-players-" + std::to_string(::getpid()) + ".txt";
    return file;
}

enum Kind : std::uint8_t { PlainFile = 0, MissingFile = 1, Folder = 2, Pipe = 3 };

Kind KindOf(const std::string& bytes) {
    if (bytes.empty() || bytes[0] < MissingFile || bytes[0] > Pipe) return PlainFile;
    return static_cast<Kind>(bytes[0]);
}

// Puts what the input describes at InputFile(); returns the path to load.
std::string Prepare(Kind kind, const std::string& bytes) {
    switch (kind) {
        case MissingFile:
            return InputFile() + "/нет/players.txt";
        case Folder:
            ::mkdir(InputFile().c_str(), 0700);
            return InputFile();
        case Pipe:
            ::mkfifo(InputFile().c_str(), 0600);
            return InputFile();
        case PlainFile:
            break;
    }
    if (std::FILE* out = std::fopen(InputFile().c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    return InputFile();
}

bool Loaded(const std::string& path) {
    try {
        TourData::LoadPlayerFile(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::string line = bytes;
    std::uint8_t t0 = 0;
    TourData::ParsePlayerLine(line, t0);
    Check(bytes.starts_with(line));
    Check(line == bytes || line.size() < bytes.size());

    const Kind kind = KindOf(bytes);
    const std::string path = Prepare(kind, bytes);
    TourData::InitData();
    TourData::RegisterPlayer("до загрузки", 3);
    const bool loaded = Loaded(path);
    std::error_code ignored;
    std::filesystem::remove(InputFile(), ignored);
    if (!loaded) {
        // Refused: the list must be the one from before.
        Check(TourData::Nplayers == 1 && TourData::Players[1].Name == "до загрузки");
        return 0;
    }
    Check(kind == PlainFile);
    for (int i = 1; i <= TourData::Nplayers; ++i) {
        // Every name is one line of valid UTF-8 of at most 255 bytes.
        Check(TourData::CleanName(TourData::Players[i].Name) == TourData::Players[i].Name);
        Check(TourData::Players[i].Place == i);
    }
    return 0;
}
