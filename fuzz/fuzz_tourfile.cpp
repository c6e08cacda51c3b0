// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a tournament file, opened and loaded: nothing may crash, a refused file must
// leave the core's tables alone and its own bytes as they were, and what is loaded must be a
// tournament the program could make, ranked as its marks give.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "TourStore.h"

namespace {

// One file per fuzzing process, outside the working directory, removed after every input.
const std::string& InputFile() {
    static const std::string file =
        "/tmp/zelvar-fuzz-tournament-" + std::to_string(::getpid()) + ".zelvar";
    return file;
}

void RemoveInput() {
    for (const char* suffix : {"", "-wal", "-shm", "-journal", "-journal.чужой", "-wal.чужой"})
        std::remove((InputFile() + suffix).c_str());
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RemoveInput();
    if (std::FILE* out = std::fopen(InputFile().c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    TourData::InitData();
    TourData::RegisterPlayer("до открытия", 3);
    const TourStore::Tournament before = TourStore::FromCore();
    try {
        auto file = TourStore::TourFile::Open(InputFile());
        Check(TourStore::FromCore() == before);
        file->Restore();
        Check(TourStore::Inconsistency(TourStore::FromCore()).empty());
        Check(TourStore::FromCore() == file->Saved());
        Check(TourData::Nplayers <= TourData::MaxPlayers &&
              TourData::ToursBuilt <= TourData::Ntour);
    } catch (const TourStore::StoreError&) {
        Check(TourStore::FromCore() == before);
        std::ifstream in(InputFile(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        Check(bytes == std::string(reinterpret_cast<const char*>(data), size));
    }
    RemoveInput();
    return 0;
}
