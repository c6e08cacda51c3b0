// Arbitrary bytes as a player file and as one player line: nothing may crash, and what is loaded
// must keep the limits the rest of the program relies on.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "TourData.h"

namespace {

// One file per fuzzing process, outside the working directory, removed after every input (libFuzzer
// may end the process without running exit handlers).
const std::string& InputFile() {
    static const std::string file =
        "/tmp/zelvar-fuzz-players-" + std::to_string(::getpid()) + ".txt";
    return file;
}

bool Loaded() {
    try {
        TourData::LoadPlayerFile(InputFile());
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

    if (std::FILE* out = std::fopen(InputFile().c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    TourData::InitData();
    TourData::RegisterPlayer("до загрузки", 3);
    const bool loaded = Loaded();
    std::remove(InputFile().c_str());
    if (!loaded) {
        // Refused: the list must be the one from before.
        Check(TourData::Nplayers == 1 && TourData::Players[1].Name == "до загрузки");
        return 0;
    }
    for (int i = 1; i <= TourData::Nplayers; ++i) {
        Check(TourData::Players[i].Name.size() <= 255);
        Check(TourData::Players[i].Place == i);
    }
    return 0;
}
