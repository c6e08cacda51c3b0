// SPDX-License-Identifier: GPL-3.0-or-later
// What the core's .cpp files share among themselves; not part of the public surface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "TourData.h"

namespace TourData::detail {

// The pseudo-random generator (xoshiro256**).
void SeedGenerator(std::uint64_t seed);
std::uint64_t NextRandom();
// Uniform in 0..n-1 for n >= 1, without modulo bias.
std::uint32_t RandomBelow(std::uint32_t n);

// BestToFront with the players' totals read through `sum`, for callers whose totals do not fit
// in a player's byte.
void BestToFrontBy(std::uint8_t* members, int n, const std::function<unsigned(int)>& sum);

// UTF-8 checked byte by byte (Names.cpp), so that a stream of any length can be judged without
// keeping it.
class Utf8Check {
public:
    void Feed(char c);
    bool Valid() const { return valid_; }         // no byte so far broke the rules
    bool Complete() const { return need_ == 0; }  // no character left half-way
private:
    unsigned need_ = 0;
    unsigned char low_ = 0x80, high_ = 0xBF;  // the range of the next continuation byte
    bool valid_ = true;
};
// The length of the valid UTF-8 character at the start of `text`; 0 when none starts there.
std::size_t Utf8SequenceAt(std::string_view text);

// Files (OutputFile.cpp). Every file failure is a FileError whose what() names the file and the
// cause, ready to be shown to the operator as it stands.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "<what> «<file>»: <cause>", with the cause in the operator's language where we know it.
FileError MakeFileError(const std::string& what, const std::filesystem::path& file,
                        std::error_code cause);
FileError MakeFileError(const std::string& what, const std::filesystem::path& file,
                        const std::string& cause);

// Writes the lines, each ended by CR LF, to a temporary file beside `file` and renames it over
// `file` only when all of it is on disk. On failure the old file stays as it was.
void WriteTextFile(const std::filesystem::path& file, const std::vector<std::string>& lines);

// Writes dir/"zelvar.css", the report's style sheet, unless something by that name is already
// there (StyleSheet.cpp).
void WriteStyleSheetIfMissing(const std::filesystem::path& dir);

// A name made safe inside HTML text: & < > " become entities.
std::string HtmlEscaped(const std::string& text);
// A name made safe as one field of a semicolon-separated line: quoted, with inner quotes doubled,
// when it holds a semicolon, a double quote, CR or LF; otherwise unchanged.
std::string CsvField(const std::string& text);

// The tours the tables can hold: Ntour, never past the last row of Distr.
int ToursInTables();

// The standings rows of the report and the table export (Report.cpp).
// Players 1..Nplayers in the order of their places.
std::vector<int> PlayersByPlace();
// For every question of tours 1..ToursInTables() in order: whether the player's team of that
// tour answered it (never, in a tour the player had no team).
std::vector<bool> AnswersOfPlayer(int player);

// The search draw's moves from `row`, a line-up with the team sizes of the seat rule, its work
// `work` as the search counts it (a draw of its own gets 2'000'000) (Search.cpp).
void ImproveLineup(int tour, DistrRow& row, long work);

}  // namespace TourData::detail
