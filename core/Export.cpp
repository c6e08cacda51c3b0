// SPDX-License-Identifier: GPL-3.0-or-later
// The standings table "out.csv" and the pair matrix "analys.txt", both semicolon-separated.
#include <string_view>

#include "Internal.h"
#include "TourData.h"

namespace TourData {

namespace {

// A name as one field of out.csv or analys.txt. A spreadsheet would run a field beginning with
// "=", "+", "-" or "@" as a formula (a name like "=HYPERLINK(...)" becomes a link); the leading
// apostrophe makes it plain text there.
std::string NameField(const std::string& name) {
    const bool formula =
        !name.empty() && std::string_view("=+-@").find(name.front()) != std::string_view::npos;
    return detail::CsvField(formula ? "'" + name : name);
}

}  // namespace

void WriteResultsCsv(const std::filesystem::path& dir) {
    // Place, R and Sum are the ones the results report has just recomputed.
    std::vector<std::string> lines;
    for (const int i : detail::PlayersByPlace()) {
        std::string line = NameField(Players[i].Name) + ";" + std::to_string(Players[i].R) + ";";
        for (const bool answered : detail::AnswersOfPlayer(i)) line += answered ? "1;" : "0;";
        lines.push_back(line + std::to_string(Players[i].Sum));
    }
    detail::WriteTextFile(dir / "out.csv", lines);
}

void WriteStatistics(const std::filesystem::path& dir) {
    // Every tour counts, also one not yet started: there both players have team 0.
    std::vector<std::string> lines;
    for (int i = 1; i <= Nplayers; ++i) {
        std::string line = NameField(Players[i].Name) + ";";
        for (int j = 1; j <= Nplayers; ++j) {
            if (j == i) {
                line += "00;";
                continue;
            }
            int shared = 0;
            for (int t = 1; t <= detail::ToursInTables(); ++t) {
                if (Distr[t][i] == Distr[t][j]) ++shared;
            }
            line += std::to_string(shared) + ";";
        }
        lines.push_back(line);
    }
    detail::WriteTextFile(dir / "analys.txt", lines);
}

}  // namespace TourData
