// SPDX-License-Identifier: GPL-3.0-or-later
// The tournament's inputs taken from the core's tables and put back into them, and the check that
// a tournament read from a file is one the program could have made.
#include <algorithm>
#include <numeric>
#include <string>

#include "TourStore.h"

namespace TourStore {

using namespace TourData;

// Copies the core's tables into a value of its own and ranks it last, so that Commit can compare
// it with the saved state by plain equality. Nothing is checked here; Create and Commit pass the
// result to Inconsistency before writing.
Tournament FromCore() {
    Tournament t;
    t.Nteam = Nteam;
    t.Ninte = Ninte;
    t.Nqint = Nqint;
    t.Nques = Nques;
    t.DrawMethod = DrawMethod;
    t.ToursBuilt = ToursBuilt;
    t.CurTour = CurTour;
    t.Players.reserve(Nplayers);
    for (int i = 1; i <= Nplayers; ++i)
        t.Players.push_back({Players[i].Name, Players[i].T0, Players[i].Place});
    // Rows of tours not started stay zero in the copy, so leftovers in the core's table neither
    // count as a change nor reach the file.
    for (int tour = 1; tour <= ToursBuilt && tour <= MaxTours; ++tour) t.Distr[tour] = Distr[tour];
    // Only 1 counts as an answer everywhere in the core.
    for (int team = 1; team <= MaxTeams; ++team) {
        for (int q = 1; q <= MaxQuestions; ++q) t.Answer[team][q] = Answer[team][q] == 1 ? 1 : 0;
    }
    // The places the window showed last may lag behind the marks: these are the ones the marks
    // give, the same a restarted program computes from the file.
    RankByMarks(t);
    return t;
}

// Adds up each player's team results over the started tours, then sorts. Places come out as a
// permutation of 1..n, which Inconsistency demands.
void RankByMarks(Tournament& t) {
    const int n = static_cast<int>(t.Players.size());
    std::vector<int> sum(n + 1, 0), rating(n + 1, 0);
    // FromCore ranks before Inconsistency has looked at the figures, so the limits are guarded
    // here: no division by a zero Nqint, no index past the tours, questions or teams.
    if (t.ToursBuilt > 0 && t.Nqint > 0) {
        const int tours = t.Nques / t.Nqint, longTours = t.Nques % t.Nqint;
        int first = 1;  // the tour's first question
        for (int tour = 1; tour <= t.ToursBuilt && tour <= MaxTours; ++tour) {
            // The remainder goes to the last tours, one extra question each. With 14 questions at
            // 4 per tour there are 3 tours and 2 left over, so the lengths are 4, 5, 5.
            const int length = tour > tours - longTours ? t.Nqint + 1 : t.Nqint;
            std::array<int, MaxTeams + 1> answered{}, points{};
            for (int q = first; q < first + length && q <= MaxQuestions; ++q) {
                // With 5 teams and 2 right answers the value ends at 3, and each of those two
                // teams earns 3 points.
                int value = t.Nteam;  // the teams that missed it
                for (int team = 1; team <= MaxTeams; ++team) value -= t.Answer[team][q];
                for (int team = 1; team <= MaxTeams; ++team) {
                    answered[team] += t.Answer[team][q];
                    points[team] += t.Answer[team][q] * value;
                }
            }
            for (int i = 1; i <= n; ++i) {
                // Teams are drawn anew for each tour, so a player collects the totals of the team
                // held in this tour; 0 means no team and adds nothing.
                const int team = t.Distr[tour][i];
                if (team == 0 || team > MaxTeams) continue;
                sum[i] += answered[team];
                rating[i] += points[team];
            }
            first += length;
        }
    }
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 1);
    // The order starts as 1..n and the sort is stable, so players equal in both figures stay in
    // order of their numbers.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return sum[a] != sum[b] ? sum[a] > sum[b] : rating[a] > rating[b];
    });
    for (int place = 1; place <= n; ++place)
        t.Players[order[place - 1] - 1].Place = static_cast<std::uint8_t>(place);
}

// The limits in t are used as loop bounds and indexes without a check, so t must already satisfy
// Inconsistency. The parameters are assigned before CalcTours and the player count before
// CalcDummies, since neither call takes arguments.
void ToCore(const Tournament& t) {
    Nteam = t.Nteam;
    Ninte = t.Ninte;
    Nqint = t.Nqint;
    Nques = t.Nques;
    DrawMethod = t.DrawMethod;
    TourData::CalcTours();
    Nplayers = static_cast<std::uint8_t>(t.Players.size());
    CalcDummies();
    ToursBuilt = t.ToursBuilt;
    CurTour = t.CurTour;
    for (int i = 1; i <= MaxPlayers; ++i) {
        // Unused slots get an empty name and their own number as place: with 3 players, slot 4 has
        // place 4, so the places over the whole table stay distinct.
        Players[i] = i <= Nplayers ? TPlayer{t.Players[i - 1].Name, t.Players[i - 1].Place, 0,
                                             t.Players[i - 1].T0, 0}
                                   : TPlayer{{}, static_cast<std::uint8_t>(i), 0, 0, 0};
    }
    Distr = t.Distr;
    Answer = t.Answer;

    // The loops below count up and down from these starting values, so figures of the previous
    // tournament must go first.
    for (auto& team : TourS) team.fill(0);
    for (auto& team : TourR) team.fill(0);
    QValue.fill(0);
    if (ToursBuilt > 0) {
        // Every question starts at the full number of teams and loses one per right answer; one
        // not yet played keeps Nteam.
        for (int q = 1; q <= Nques; ++q) QValue[q] = Nteam;
    }
    for (int tour = 1; tour <= ToursBuilt; ++tour) {
        for (int k = 1; k <= TourLength(tour); ++k) {
            const int q = QuestionIndex(tour, k);
            for (int team = 1; team <= Nteam; ++team) {
                if (Answer[team][q] != 1) continue;
                ++TourS[team][tour];
                --QValue[q];
            }
        }
    }
    // A separate pass, because a question's value is settled only after the marks of all teams
    // have been counted.
    for (int tour = 1; tour <= ToursBuilt; ++tour) {
        for (int team = 1; team <= Nteam; ++team) TeamTourScore(team, tour);
    }
    SumAnswers();
    SumRatings();
}

namespace {
std::string Range(int low, int high) { return std::to_string(low) + ".." + std::to_string(high); }
}  // namespace

// Returns the first fault found, and the order matters: the ranges come first because later checks
// divide by Nqint and use the counts as bounds.
std::string Inconsistency(const Tournament& t) {
    auto outside = [](int value, int low, int high) { return value < low || value > high; };
    if (outside(t.Nteam, 0, MaxTeams))
        return "число команд " + std::to_string(t.Nteam) + " вне " + Range(0, MaxTeams);
    if (outside(t.Ninte, 4, 6))
        return "число игроков в команде " + std::to_string(t.Ninte) + " вне " + Range(4, 6);
    if (outside(t.Nqint, 3, 6))
        return "число вопросов в туре " + std::to_string(t.Nqint) + " вне " + Range(3, 6);
    if (outside(t.Nques, 12, 80))
        return "число вопросов " + std::to_string(t.Nques) + " вне " + Range(12, 80);
    if (t.DrawMethod != DrawBestOfRandom && t.DrawMethod != DrawSearch &&
        t.DrawMethod != DrawPlanned)
        return "неизвестный способ жеребьёвки " + std::to_string(t.DrawMethod);

    const int tours = t.Nques / t.Nqint, longTours = t.Nques % t.Nqint;
    // Each tour can take at most one extra question, and at least one tour must stay short: 17
    // questions at 6 give 2 tours with 5 left over and are refused. Before the first tour such
    // parameters are accepted.
    if (t.ToursBuilt > 0 && (longTours >= tours || tours > MaxTours || t.Nteam == 0))
        return "туры начаты при параметрах, с которыми их начать нельзя";
    if (t.ToursBuilt > tours)
        return "начато туров " + std::to_string(t.ToursBuilt) + " из " + std::to_string(tours);
    if (t.ToursBuilt == 0 ? t.CurTour != 0 : outside(t.CurTour, 1, t.ToursBuilt))
        return "показан тур " + std::to_string(t.CurTour) + " из " + std::to_string(t.ToursBuilt) +
               " начатых";

    const int n = static_cast<int>(t.Players.size());
    if (n > MaxPlayers)
        return "игроков " + std::to_string(n) + ", больше " + std::to_string(MaxPlayers);
    std::array<bool, MaxPlayers + 1> placeTaken{};
    for (int i = 1; i <= n; ++i) {
        const Tournament::Player& player = t.Players[i - 1];
        if (player.Name.size() > MaxNameBytes)
            return "имя игрока " + std::to_string(i) + " длиннее 255 байт";
        if (CleanName(player.Name) != player.Name)
            return "в имени игрока " + std::to_string(i) + " недопустимые знаки";
        // The range is tested first, as it keeps the index inside placeTaken. With n distinct
        // places within 1..n, none can be missing.
        if (outside(player.Place, 1, n) || placeTaken[player.Place])
            return "место игрока " + std::to_string(i) + " в таблице неверно";
        placeTaken[player.Place] = true;
    }

    // Once drawn, a player has a team in every tour after: the players with a team in a tour
    // are the first ones registered, and a started tour has at least one.
    if (t.ToursBuilt > 0 && n > t.Nteam * t.Ninte)
        return "игроков " + std::to_string(n) + ", больше, чем мест в командах (" +
               std::to_string(t.Nteam * t.Ninte) + ")";
    int seated = 0;  // players with a team in the tour before
    for (int tour = 1; tour <= t.ToursBuilt; ++tour) {
        int last = 0;
        for (int i = 1; i <= n; ++i) {
            if (t.Distr[tour][i] == 0) continue;
            // Seated players must be 1..last without a gap. If 1, 2 and 4 have teams, last is 2 on
            // reaching 4, and player 3 is reported.
            if (last != i - 1)
                return "игрок " + std::to_string(last + 1) + " без команды в туре " +
                       std::to_string(tour) + ", а игрок " + std::to_string(i) + " в команде";
            last = i;
        }
        if (last == 0) return "нет составов тура " + std::to_string(tour);
        // The seated group may grow from tour to tour but not shrink: 8 seated, then 6, reports
        // player 7.
        if (last < seated)
            return "игрок " + std::to_string(last + 1) + " без команды в туре " +
                   std::to_string(tour) + ", хотя играл в туре " + std::to_string(tour - 1);
        seated = last;
    }

    // Goes through all tours and player slots, not just those in use, so a stray entry outside
    // them is refused too.
    for (int tour = 1; tour <= MaxTours; ++tour) {
        std::array<int, MaxTeams + 1> members{};
        for (int i = 1; i <= MaxPlayers; ++i) {
            const int team = t.Distr[tour][i];
            if (team == 0) continue;
            if (tour > t.ToursBuilt) return "состав тура " + std::to_string(tour) + ", не начатого";
            if (i > n) return "в составе тура " + std::to_string(tour) + " нет такого игрока";
            if (team > t.Nteam)
                return "команда " + std::to_string(team) + " игрока " + std::to_string(i) +
                       " в туре " + std::to_string(tour) + " вне " + Range(1, t.Nteam);
            if (++members[team] > t.Ninte)
                return "в команде " + std::to_string(team) + " тура " + std::to_string(tour) +
                       " больше " + std::to_string(t.Ninte) + " игроков";
        }
    }

    int questionsPlayed = 0;
    // Uses the same tour lengths as RankByMarks. For 14 questions at 4 with 2 tours started this
    // gives 9, so a mark on question 10 is refused; with no tour started, every mark is.
    for (int tour = 1; tour <= t.ToursBuilt; ++tour)
        questionsPlayed += tour > tours - longTours ? t.Nqint + 1 : t.Nqint;
    // Starts at 0 although numbering starts at 1: the ranking and Write skip index 0, so a mark
    // there would go unnoticed.
    for (int team = 0; team <= MaxTeams; ++team) {
        for (int q = 0; q <= MaxQuestions; ++q) {
            const int mark = t.Answer[team][q];
            if (mark == 0) continue;
            if (mark != 1) return "неизвестная отметка ответа";
            if (outside(team, 1, t.Nteam) || outside(q, 1, questionsPlayed))
                return "ответ команды " + std::to_string(team) + " на вопрос " + std::to_string(q) +
                       " вне сыгранных";
        }
    }
    return {};
}

}  // namespace TourStore
