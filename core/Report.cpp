// SPDX-License-Identifier: GPL-3.0-or-later
// The results report "tmp.html": every tour's line-ups and answers, then the standings with every
// player's answer to every question.
#include <algorithm>

#include "Internal.h"
#include "TourData.h"

namespace TourData {

namespace detail {
// CalcTours does not cap Ntour at MaxTours, where the tour tables end, so the report's loops over
// tours take this bound.
int ToursInTables() { return std::min<int>(Ntour, MaxTours); }

std::vector<int> PlayersByPlace() {
    // Places form a permutation; should two players ever share one, the lower number is shown.
    std::vector<int> holder(Nplayers + 1, 0);
    for (int i = Nplayers; i >= 1; --i) {
        // A place outside 1..Nplayers would index past holder, so such a player is left out of the
        // order.
        if (Players[i].Place >= 1 && Players[i].Place <= Nplayers) holder[Players[i].Place] = i;
    }
    std::vector<int> order;
    for (int place = 1; place <= Nplayers; ++place) {
        if (holder[place] != 0) order.push_back(holder[place]);
    }
    return order;
}

// One flag per question, tour after tour, so entry 0 is question 1 and the flags line up with the
// numbered columns of AddStandings.
std::vector<bool> AnswersOfPlayer(int player) {
    std::vector<bool> answers;
    for (int t = 1; t <= ToursInTables(); ++t) {
        const int team = Distr[t][player];
        const int base = QuestionsBefore(t);
        for (int k = 1; k <= TourLength(t); ++k) {
            // Team 0 means the player had no team in this tour: the test comes first, so all its
            // questions count as unanswered and the list keeps its length.
            answers.push_back(team != 0 && Answer[team][base + k] == 1);
        }
    }
    return answers;
}
}  // namespace detail

namespace {

using detail::HtmlEscaped;

std::string Cell(const std::string& text) { return "<td>" + text + "</td>"; }
std::string Cell(unsigned number) { return Cell(std::to_string(number)); }

// Code 64 comes just before 'A', so team 1 gives A and team 3 gives C.
std::string TeamLetter(int team) { return std::string(1, static_cast<char>(64 + team)); }

bool Answered(int team, int q) { return Answer[team][q] == 1; }

// The players of `team` in `tour`, in player-number order, the captain moved to the front: the
// one with the highest starting count plus answered questions, counted without wrapping.
std::vector<std::uint8_t> TeamMembers(int tour, int team, const std::vector<unsigned>& totals) {
    std::vector<std::uint8_t> members;
    for (int i = 1; i <= Nplayers; ++i) {
        if (Distr[tour][i] == team) members.push_back(static_cast<std::uint8_t>(i));
    }
    // The best is swapped with the first, not slid forward: members 2, 5, 9 with 9 ahead become 9,
    // 5, 2. On equal totals the lower number is captain.
    detail::BestToFrontBy(members.data(), static_cast<int>(members.size()),
                          [&totals](int player) { return totals[player]; });
    return members;
}

void AddTourBlock(std::vector<std::string>& lines, int tour, const std::vector<unsigned>& totals) {
    lines.push_back("<tr><td>Тур " + std::to_string(tour) + "</td></tr>");
    lines.push_back("<tr><td><table width=\"75%\" border=\"1\">");

    std::string header = "<tr>";
    std::vector<std::vector<std::uint8_t>> teams(Nteam + 1);
    for (int j = 1; j <= Nteam; ++j) {
        header += Cell("Команда " + TeamLetter(j));
        teams[j] = TeamMembers(tour, j, totals);
    }
    lines.push_back(header + "</tr>");

    // Every team gets Ninte rows, so a team of 5 among 6-seat teams shows an empty last cell and
    // the columns stay aligned.
    for (int seat = 1; seat <= Ninte; ++seat) {
        std::string row = "<tr>";
        for (int j = 1; j <= Nteam; ++j) {
            const std::vector<std::uint8_t>& members = teams[j];
            const std::string name = seat <= static_cast<int>(members.size())
                                         ? HtmlEscaped(Players[members[seat - 1]].Name)
                                         : std::string();
            row += Cell(seat == 1 ? "<b>" + name + "</b>" : name);
        }
        lines.push_back(row + "</tr>");
    }
    lines.push_back("</table></td></tr>");

    lines.push_back("<tr><td><table width=\"25%\" border=\"1\">");
    lines.push_back("<tr><td>N</td>");
    // Questions are numbered through the whole tournament: after two tours of 4, base is 8 and the
    // third tour's columns read 9 to 12.
    const int base = QuestionsBefore(tour);
    std::string questions;
    for (int k = 1; k <= TourLength(tour); ++k) questions += Cell(base + k);
    lines.push_back(questions + "<td>Sum</td></tr>");
    for (int j = 1; j <= Nteam; ++j) {
        std::string row = "<tr>" + Cell(TeamLetter(j));
        for (int k = 1; k <= TourLength(tour); ++k) row += Cell(Answered(j, base + k) ? "+" : "0");
        // The sum is the running count ToggleAnswer keeps, not a recount of the marks in this row.
        lines.push_back(row + Cell(TourS[j][tour]) + "</tr>");
    }
    lines.push_back("</table></td></tr>");
}

void AddStandings(std::vector<std::string>& lines) {
    lines.push_back("<table width=\"100%\" border=\"1\">");
    std::string header = "<tr><td>N</td><td>&nbsp;R&nbsp;</td>";
    for (int q = 1; q <= Nques; ++q) {
        header += q < 10 ? "<td>&nbsp;&nbsp;" + std::to_string(q) + "</td>" : Cell(q);
    }
    lines.push_back(header + "<td>Sum</td></tr>");

    // The order comes from Place, so RankPlayers must have run since the figures last changed.
    for (const int i : detail::PlayersByPlace()) {
        std::string row =
            "<tr><td>" + HtmlEscaped(Players[i].Name) + "&nbsp;</td>" + Cell(Players[i].R);
        for (const bool answered : detail::AnswersOfPlayer(i)) row += Cell(answered ? "+" : "0");
        lines.push_back(row + Cell(Players[i].Sum) + "</tr>");
    }
    lines.push_back("</table>");
}

}  // namespace

// Besides writing the page, a call renews Sum, R and Place of the registered players, so it
// changes the tournament state.
void WriteResultsHtml(const std::filesystem::path& dir) {
    // Starting count plus answered questions: picks each team's captain.
    std::vector<unsigned> totals(Nplayers + 1, 0);
    for (int i = 1; i <= Nplayers; ++i) {
        // A one-byte sum would wrap here: a T0 of 250 and 10 answers make 260, not 4.
        totals[i] = Players[i].T0;
        for (int t = 1; t <= detail::ToursInTables(); ++t) {
            if (Distr[t][i] != 0) totals[i] += TourS[Distr[t][i]][t];
        }
    }

    std::vector<std::string> lines = {
        "<html>",
        "<HEAD>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf8\">",
        "<TITLE>Результаты</TITLE>",
        "<link rel=\"stylesheet\" type=\"text/css\" href=\"zelvar.css\">",
        "</HEAD>",
        "<BODY>",
        "<table width=\"100%\" border=\"1\">",
    };
    for (int t = 1; t <= detail::ToursInTables(); ++t) AddTourBlock(lines, t, totals);
    lines.push_back("</table>");
    lines.push_back("<hr>");

    // The standings below, and the table export after this report, use fresh figures.
    SumAnswers();
    // Only the current tour's TourR is worked out again from QValue; other tours keep their stored
    // scores. This has to come before SumRatings, which adds up TourR, and RankPlayers, which
    // breaks ties in Sum by R.
    if (CurTour != 0) {
        for (int j = 1; j <= Nteam; ++j) TeamTourScore(j, CurTour);
    }
    SumRatings();
    RankPlayers();

    AddStandings(lines);
    lines.push_back("</BODY>");
    lines.push_back("</html>");
    detail::WriteTextFile(dir / "tmp.html", lines);
    detail::WriteStyleSheetIfMissing(dir);
}

}  // namespace TourData
