// The tournament's inputs taken from the core's tables and put back into them, and the check that
// a tournament read from a file is one the program could have made.
#include <string>

#include "TourStore.h"

namespace TourStore {

using namespace TourData;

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
    for (int tour = 1; tour <= ToursBuilt && tour <= MaxTours; ++tour) t.Distr[tour] = Distr[tour];
    // Only 1 counts as an answer everywhere in the core.
    for (int team = 1; team <= MaxTeams; ++team) {
        for (int q = 1; q <= MaxQuestions; ++q) t.Answer[team][q] = Answer[team][q] == 1 ? 1 : 0;
    }
    return t;
}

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
        Players[i] = i <= Nplayers ? TPlayer{t.Players[i - 1].Name, t.Players[i - 1].Place, 0,
                                             t.Players[i - 1].T0, 0}
                                   : TPlayer{{}, static_cast<std::uint8_t>(i), 0, 0, 0};
    }
    Distr = t.Distr;
    Answer = t.Answer;

    for (auto& team : TourS) team.fill(0);
    for (auto& team : TourR) team.fill(0);
    QValue.fill(0);
    if (ToursBuilt > 0) {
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
    for (int tour = 1; tour <= ToursBuilt; ++tour) {
        for (int team = 1; team <= Nteam; ++team) TeamTourScore(team, tour);
    }
    SumAnswers();
    SumRatings();
}

namespace {
std::string Range(int low, int high) { return std::to_string(low) + ".." + std::to_string(high); }
}  // namespace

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
        if (outside(player.Place, 1, n) || placeTaken[player.Place])
            return "место игрока " + std::to_string(i) + " в таблице неверно";
        placeTaken[player.Place] = true;
    }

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
    for (int tour = 1; tour <= t.ToursBuilt; ++tour)
        questionsPlayed += tour > tours - longTours ? t.Nqint + 1 : t.Nqint;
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
