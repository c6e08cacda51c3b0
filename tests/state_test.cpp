// SPDX-License-Identifier: GPL-3.0-or-later
// Tournament state: start values, derived figures, both rules, question numbering, registration.
#include <gtest/gtest.h>

#include "TourData.h"

using namespace TourData;

namespace {

// Each test writes the global TourData variables directly, calls one or two core functions and
// reads the same globals back. Because that state is shared by the whole process, the fixture runs
// InitData before every test, so none depends on what an earlier one left. Derived figures do not
// follow their inputs by themselves: after changing teams, seats or players a test calls
// CalcDummies, and after changing questions it calls CalcTours.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override { InitData(); }
};

TEST_F(StateTest, StartValuesAfterReset) {
    // Dirties counts and table cells first, so the checks below can't pass on untouched memory.
    // Slot 200 lies far beyond Nplayers, which shows that the reset clears unregistered slots too.
    Nteam = 9;
    Nplayers = 7;
    Answer[5][100] = 1;
    TourS[35][26] = 3;
    TourR[1][1] = 9;
    Distr[26][255] = 4;
    Players[200] = {"Иванов", 1, 2, 3, 4};
    InitData();

    EXPECT_EQ(Nques, 48);
    EXPECT_EQ(Nqint, 4);
    EXPECT_EQ(Ntour, 12);
    EXPECT_EQ(Nlong, 0);
    EXPECT_EQ(Nteam, 3);
    EXPECT_EQ(Ninte, 6);
    EXPECT_EQ(Nplayers, 0);
    EXPECT_EQ(Ndummy, 18);
    EXPECT_EQ(CurTour, 0);
    EXPECT_EQ(ToursBuilt, 0);
    EXPECT_FALSE(DummiesValid());  // 18 empty seats for 3 teams
    EXPECT_TRUE(ToursValid());
    EXPECT_EQ(Answer[5][100], 0);
    EXPECT_EQ(TourS[35][26], 0);
    EXPECT_EQ(TourR[1][1], 0);
    EXPECT_EQ(Distr[26][255], 0);
    // A cleared player's Place is its own number, not zero; numbering starts at 1.
    for (int i = 1; i <= MaxPlayers; ++i) {
        EXPECT_EQ(Players[i].Place, i);
        EXPECT_EQ(Players[i].Name, "");
        EXPECT_EQ(Players[i].Sum, 0);
        EXPECT_EQ(Players[i].T0, 0);
        EXPECT_EQ(Players[i].R, 0);
    }
}

// Expected dummies are teams * perTeam - players: 4 * 6 - 20 = 4. In these rows the result is
// valid from 0 up to the number of teams, so 4 empty seats pass with 4 teams, while 18 with 3
// teams and -1 fail.
struct SeatCase {
    const char* name;
    int teams, perTeam, players, dummies;
    bool valid;
};

TEST_F(StateTest, SeatRule) {
    const SeatCase cases[] = {
        {"full teams", 3, 6, 18, 0, true},
        {"one short in four teams", 4, 6, 20, 4, true},
        {"one player too many", 4, 6, 25, -1, false},
        {"no teams, no players", 0, 6, 0, 0, true},
        {"more empty seats than teams", 3, 6, 0, 18, false},
        {"largest field", 35, 6, 210, 0, true},
        {"players but no teams", 0, 4, 5, -5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Nteam = c.teams;
        Ninte = c.perTeam;
        Nplayers = c.players;
        CalcDummies();
        EXPECT_EQ(Ndummy, c.dummies);
        EXPECT_EQ(DummiesValid(), c.valid);
    }
}

// Tours are the whole quotient of questions by perTour, long tours the remainder: 50 / 4 gives 12
// and 2. A row is valid only while long tours are fewer than tours, so 12 / 5, giving 2 and 2,
// fails.
struct TourCase {
    const char* name;
    int questions, perTour, tours, longTours;
    bool valid;
};

TEST_F(StateTest, TourRule) {
    const TourCase cases[] = {
        {"start values", 48, 4, 12, 0, true},
        {"more long tours than tours", 17, 6, 2, 5, false},
        {"most tours the inputs allow", 80, 3, 26, 2, true},
        {"two long tours", 50, 4, 12, 2, true},
        {"as many long tours as tours", 12, 5, 2, 2, false},
        {"fewest questions", 12, 6, 2, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Nques = c.questions;
        Nqint = c.perTour;
        CalcTours();
        EXPECT_EQ(Ntour, c.tours);
        EXPECT_EQ(Nlong, c.longTours);
        EXPECT_EQ(ToursValid(), c.valid);
    }
}

TEST_F(StateTest, LongToursCarryOneQuestionMore) {
    Nques = 14;
    Nqint = 4;
    CalcTours();  // 3 tours, the last 2 long
    // Row 0 is padding because tours count from 1, while questions within a row are found at k -
    // 1.
    const int expected[4][6] = {{}, {1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}};
    const int before[] = {0, 0, 4, 9};
    for (int t = 1; t <= 3; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(IsLongTour(t), t > 1);
        EXPECT_EQ(TourLength(t), t > 1 ? 5 : 4);
        EXPECT_EQ(QuestionsBefore(t), before[t]);
        for (int k = 1; k <= TourLength(t); ++k) {
            EXPECT_EQ(QuestionIndex(t, k), expected[t][k - 1]);
            EXPECT_EQ(QuestionIndex(t, k), QuestionsBefore(t) + k);
        }
    }
}

TEST_F(StateTest, WithoutLongToursQuestionsRunOnEvenly) {
    Nques = 78;
    Nqint = 3;
    CalcTours();
    // The plain formula below holds only without long tours, so a remainder must stop the test
    // here.
    ASSERT_EQ(Nlong, 0);
    for (int t = 1; t <= Ntour; ++t) {
        EXPECT_FALSE(IsLongTour(t));
        for (int k = 1; k <= Nqint; ++k) EXPECT_EQ(QuestionIndex(t, k), (t - 1) * Nqint + k);
    }
    EXPECT_EQ(QuestionIndex(26, 3), 78);
}

TEST_F(StateTest, MarkChar) {
    // Only 0 and 1 have marks of their own; 2 and 255 check that other values fall back to '?'.
    Answer[2][7] = 0;
    Answer[3][7] = 1;
    Answer[4][7] = 2;
    Answer[5][7] = 255;
    EXPECT_EQ(MarkChar(2, 7), '0');
    EXPECT_EQ(MarkChar(3, 7), '+');
    EXPECT_EQ(MarkChar(4, 7), '?');
    EXPECT_EQ(MarkChar(5, 7), '?');
}

TEST_F(StateTest, RegisterAndUpdatePlayers) {
    // Leftovers in a free slot: registration overwrites Place but keeps Sum and R.
    Players[1].Sum = 7;
    Players[1].R = 9;
    Players[1].Place = 40;
    ASSERT_TRUE(RegisterPlayer("Петров", 5));
    ASSERT_TRUE(RegisterPlayer("Сидоров", 0));
    EXPECT_EQ(Nplayers, 2);
    EXPECT_EQ(Players[1].Name, "Петров");
    EXPECT_EQ(Players[1].T0, 5);
    EXPECT_EQ(Players[1].Place, 1);
    EXPECT_EQ(Players[1].Sum, 7);  // recomputed before it is shown
    EXPECT_EQ(Players[1].R, 9);
    EXPECT_EQ(Players[2].Place, 2);

    // Places are swapped so they differ from the player numbers; an update that reset Place to the
    // number would show.
    Players[2].Place = 1;
    Players[1].Place = 2;
    UpdatePlayer(2, "Сидоров-Кац", 48);
    EXPECT_EQ(Players[2].Name, "Сидоров-Кац");
    EXPECT_EQ(Players[2].T0, 48);
    EXPECT_EQ(Players[2].Place, 1);
    EXPECT_EQ(Players[1].Name, "Петров");

    UpdatePlayer(3, "Никто", 1);  // not registered: nothing changes
    EXPECT_EQ(Players[3].Name, "");
    EXPECT_EQ(Nplayers, 2);
}

TEST_F(StateTest, A256thPlayerIsRefused) {
    for (int i = 1; i <= MaxPlayers; ++i) ASSERT_TRUE(RegisterPlayer("p" + std::to_string(i), 1));
    ASSERT_EQ(Nplayers, 255);
    EXPECT_FALSE(RegisterPlayer("лишний", 9));
    EXPECT_EQ(Nplayers, 255);
    EXPECT_EQ(Players[255].Name, "p255");
    EXPECT_EQ(Players[255].T0, 1);
    EXPECT_EQ(Players[255].Place, 255);
    // A number wrapped to eight bits would turn 256 into 0 and put the refused player here.
    EXPECT_EQ(Players[0].Name, "");
}

}  // namespace
