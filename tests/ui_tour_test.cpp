// SPDX-License-Identifier: GPL-3.0-or-later
// The tour pages: starting tours, the distribution and question views, the answer buttons and
// their placement, and the figures the results page takes from them.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "LineupDelegate.h"
#include "TourData.h"
#include "Unit1.h"
#include "Unit2.h"
#include "window_support.h"

using namespace TourData;

namespace {

// The names of a team in a tour, in player-number order.
QStringList TeamNames(int tour, int team) {
    // Walking the player numbers upwards gives the order the line-ups are compared in. A player
    // who joined after this tour has 0 in Distr for it, so he matches no team number from 1 up.
    QStringList names;
    for (int i = 1; i <= Nplayers; ++i) {
        if (Distr[tour][i] == team) names << QString::fromStdString(Players[i].Name);
    }
    return names;
}

// Matched against whole cells in the distribution tests, so the length counts as well as the
// character.
const QString Separator(33, '-');

// Visible as a whole: no parent up to the window cuts any part of the widget off.
bool WhollyVisible(const QWidget* widget) {
    if (!widget->isVisible()) return false;
    // The rectangle starts in the widget's own coordinates and each pass moves it into those of
    // the next parent. At (10, 20) with a size of 100 x 30 it must lie within the parent as (10,
    // 20, 100, 30) before the walk goes one level up. Checking only the direct parent would miss a
    // scroll area or page further out that cuts it off.
    QRect rect = widget->rect();
    for (const QWidget* w = widget; !w->isWindow(); w = w->parentWidget()) {
        rect.translate(w->pos());
        if (!w->parentWidget()->rect().contains(rect)) return false;
    }
    return true;
}

// Every row of the grid, and the grid itself, in view without scrolling.
bool AllRowsInView(const QTableWidget* grid) {
    if (!WhollyVisible(grid)) return false;
    for (int r = 0; r < grid->rowCount(); ++r) {
        // The position is relative to the viewport, so a row scrolled off the top is negative and
        // one running past the bottom ends beyond the viewport's height. Both ends are checked,
        // and a row showing only in part counts as out of view.
        const int top = grid->rowViewportPosition(r);
        if (top < 0 || top + grid->rowHeight(r) > grid->viewport()->height()) return false;
    }
    return true;
}

}  // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each one and
// each data row. The tests drive Form1 through its actions, tabs and buttons, then compare what
// the widgets show with the global state of TourData (Distr, Answer, TourS, TourR, QValue).
// Start() or RegisterQuickly() brings a tournament to the point a test needs; the players must be
// registered before a tour is started.
class TourPagesTest : public QObject {
    Q_OBJECT

    QStringList names;  // names for the players added, by default "Игрок NNN"

    void AddPlayers(int count) {
        for (int n = 0; n < count; ++n) {
            // Read afresh from Nplayers on each pass, so a second call goes on after the players
            // already there. Player 1 takes names[0]; once the list runs out, PlayerName()
            // supplies the rest.
            const int next = Nplayers + 1;
            AddPlayerNamed(next <= names.size() ? names[next - 1] : PlayerName(next));
            // A failed check inside a helper returns only from that helper. Without this test the
            // loop would go on adding players after the first failure and bury its message.
            if (QTest::currentTestFailed()) return;
        }
    }

    // Sets the inputs as the operator would, registers the players and starts the tours.
    void Start(int teams, int perTeam, int players, int questions, int perTour, int tours) {
        // SetParameters takes the questions per tour before the total, the reverse of this
        // method's own order. Start(3, 6, 18, 48, 4, 1) means 3 teams of 6, 18 players and 48
        // questions by 4, with one tour started. With 0 tours only the registration is done.
        SetParameters(teams, perTeam, perTour, questions);
        AddPlayers(players);
        for (int t = 0; t < tours; ++t) {
            // Triggering a disabled action does nothing, so without this check a refused tour
            // would show up only later, as a puzzling mismatch.
            QVERIFY(Form1->BuildTour->isEnabled());
            Form1->BuildTour->trigger();
        }
    }

    // Registers the players for `teams` full teams without the dialog, the parameters set as the
    // operator sets them.
    void RegisterQuickly(int teams, int perTeam) {
        Form1->SpNteam->setValue(teams);
        Form1->CbNinte->setCurrentText(QString::number(perTeam));
        // Players already registered count towards the full teams: the loop starts at the first
        // free number and ends at teams * perTeam, 48 for 12 teams of 4. The window's action runs
        // once, after the last of them, and not for each player.
        for (int i = Nplayers + 1; i <= teams * perTeam; ++i)
            QVERIFY(RegisterPlayer(PlayerName(i).toStdString(), 0));
        Form1->CalcPlayers->trigger();
    }

    // Two fixed pages stand before the tours, the results page being the one at index 1, so tour 1
    // is at index 2. Moving to a tour's page also makes it CurTour.
    void ShowTour(int tour) { Form1->PageControlMain->setCurrentIndex(tour + 1); }

private slots:
    void init() {
        // The forms must exist before the hooks are set on them. ShowError turns an unexpected
        // message into a failed test, and ConfirmClose agrees without asking, so nothing waits for
        // a click. The fixed seed makes the draws repeat from run to run.
        CreateForms();
        Form1->ShowError = [](const QString& text) { QFAIL(qPrintable(text)); };
        Form1->ConfirmClose = [] { return true; };
        names.clear();
        SeedRandom(11);
    }

    // Qt Test calls this after a failed test too, so the next one does not start with the forms of
    // the last.
    void cleanup() { DestroyForms(); }

    void startingATourBuildsItsPage() {
        Start(3, 6, 18, 48, 4, 1);
        QCOMPARE(ToursBuilt, 1);
        QCOMPARE(CurTour, 1);
        // A question nobody has answered is worth as many points as there are teams, and each
        // right answer takes one off. Question 48 belongs to a tour not yet started and has its
        // full value already.
        QCOMPARE(QValue[1], 3);
        QCOMPARE(QValue[48], 3);
        // Two fixed pages and one tour.
        QCOMPARE(Form1->PageControlMain->count(), 3);
        // The tour you see is the tour you mark: the new tour's line-ups, headed so.
        QCOMPARE(Form1->PageControlMain->currentIndex(), 2);
        QCOMPARE(Form1->TourTabs[1]->currentIndex(), 0);
        QCOMPARE(Form1->TourPages[1]->Heading->text(), QString("Тур 1 · Составы"));
        Form1->TourTabs[1]->setCurrentIndex(3);
        QCOMPARE(Form1->TourPages[1]->Heading->text(), QString("Тур 1 · Вопрос 3"));
        Form1->TourTabs[1]->setCurrentIndex(0);
        QCOMPARE(Form1->PageControlMain->tabText(2), QString("Тур 1"));
        QVERIFY(!Form1->PageControlMain->tabIcon(2).isNull());
        QCOMPARE(Form1->BuildTour->text(), QString("Начать 2-ый тур..."));
        QCOMPARE(Form1->BuildTour->toolTip(), QString("Начать 2-ый тур... (Ctrl+T)"));
        QVERIFY(Form1->BuildTour->isEnabled());

        // Tab 0 holds the line-ups and tab k the k-th question of the tour. In tour 1 that is also
        // the question's number in the tournament; in later tours the two differ.
        QTabBar* tabs = Form1->TourTabs[1];
        QCOMPARE(tabs->property("Tag").toInt(), 1);
        const QStringList captions{"Распределение в туре 1", "Вопрос № 01", "Вопрос № 02",
                                   "Вопрос № 03", "Вопрос № 04"};
        QCOMPARE(tabs->count(), captions.size());
        for (int k = 0; k < tabs->count(); ++k) {
            QCOMPARE(tabs->tabText(k), captions[k]);
            // Copies of one icon share their cache key, so equal keys show that it is the same
            // icon without comparing pixels.
            QCOMPARE(tabs->tabIcon(k).cacheKey(), Form1->ImageQ[k].cacheKey());
        }
        QCOMPARE(tabs->currentIndex(), 0);

        QCOMPARE(Form1->TourGrids[1]->columnCount(), 3);
        QVERIFY(Form1->TourGrids[1]->verticalHeader()->isHidden());
        for (int j = 1; j <= 3; ++j) {
            QToolButton* button = Form1->TeamButtons[1][j];
            QVERIFY(button);
            QCOMPARE(button->text(), QStringLiteral("Команда %1").arg(j));
            QCOMPARE(button->property("Tag").toInt(), j);
            QCOMPARE(button->font().pointSize(), 16);
            QVERIFY(button->isCheckable());
            // Several teams may answer the same question, so pressing one button must not release
            // another, as it would in an exclusive group.
            QVERIFY(!button->autoExclusive());
            QVERIFY(!button->isChecked());
            QCOMPARE(button->icon().cacheKey(), Form1->SpeedMINUS->icon().cacheKey());
        }
        // A team number beyond the teams in play has a null entry, not a hidden button.
        QVERIFY(!Form1->TeamButtons[1][4]);
    }

    void lastTourDisablesBuildTour() {
        // 12 questions by 4 make 3 tours, and two of them are started here so that the third can
        // be watched being the last.
        Start(3, 6, 17, 12, 4, 2);  // 3 tours, one seat free
        QCOMPARE(Form1->BuildTour->text(), QString("Начать 3-ый тур..."));
        Form1->BuildTour->trigger();
        QCOMPARE(ToursBuilt, 3);
        QVERIFY(!Form1->BuildTour->isEnabled());
        QCOMPARE(Form1->BuildTour->text(), QString());
        QCOMPARE(Form1->BuildTour->toolTip(), QString());
        // The third tour follows 2 tours of 4 questions, so its first tab is question 2 * 4 + 1 =
        // 9.
        QCOMPARE(Form1->TourTabs[3]->tabText(1), QString("Вопрос № 09"));
        QCOMPARE(Form1->TourTabs[3]->tabText(4), QString("Вопрос № 12"));

        AddPlayers(1);  // a late player does not bring BuildTour back
        QVERIFY(!Form1->BuildTour->isEnabled());
        // Called directly, because the disabled action would swallow a trigger. The method has to
        // refuse a fourth tour by itself.
        Form1->BuildTourExecute();
        QCOMPARE(ToursBuilt, 3);
        QCOMPARE(Form1->PageControlMain->count(), 5);
    }

    void longTourHasOneTabMore() {
        // 14 questions by 4 give 3 tours with 2 questions over, and these go one each to the last
        // two tours. Tour 2 therefore runs from question 5 to 9, which makes 5 question tabs and
        // the line-ups.
        Start(3, 6, 18, 14, 4, 2);  // tours of 4, 5 and 5 questions
        QCOMPARE(Form1->TourTabs[1]->count(), 5);
        QCOMPARE(Form1->TourTabs[2]->count(), 6);
        QCOMPARE(Form1->TourTabs[2]->tabText(1), QString("Вопрос № 05"));
        QCOMPARE(Form1->TourTabs[2]->tabText(5), QString("Вопрос № 09"));
    }

    void distributionView() {
        Start(3, 6, 18, 48, 4, 1);
        ShowTour(1);
        QCOMPARE(CurTour, 1);
        QTableWidget* grid = Form1->TourGrids[1];
        // Cell() takes the column first and counts the header as row 0, while rowCount() leaves
        // the header out, hence the + 1. The 15 rows are the team's name, 6 players, a separator,
        // the S and R line, another separator, 4 questions and one row for a fifth question.
        QCOMPARE(grid->rowCount() + 1, 15);
        QCOMPARE(grid->columnCount(), 3);
        for (int j = 1; j <= 3; ++j) {
            const int c = j - 1;
            QCOMPARE(Cell(grid, c, 0), QStringLiteral("Команда %1").arg(j));
            const QStringList team = TeamNames(1, j);
            QCOMPARE(team.size(), 6);
            for (int r = 1; r <= 6; ++r) QCOMPARE(Cell(grid, c, r), team[r - 1]);
            QCOMPARE(Cell(grid, c, 7), Separator);
            QCOMPARE(Cell(grid, c, 8), QString("S = 0; R = 0"));
            QCOMPARE(Cell(grid, c, 9), Separator);
            for (int k = 1; k <= 4; ++k) {
                QCOMPARE(Cell(grid, c, 9 + k), QStringLiteral("Вопрос 0%1 : 0").arg(k));
            }
            // The row for a fifth question is there in a tour of four as well, and stays blank.
            QCOMPARE(Cell(grid, c, 14), QString());
        }
        // isVisibleTo answers as if Form1 were on screen. Plain isVisible is false for every
        // widget of a window not shown, so it could not tell a hidden button from one in view.
        for (int j = 1; j <= 3; ++j) QVERIFY(!Form1->TeamButtons[1][j]->isVisibleTo(Form1));
    }

    void longTourShowsFifthQuestion() {
        Start(3, 6, 18, 14, 4, 2);
        ShowTour(2);
        QTableWidget* grid = Form1->TourGrids[2];
        QCOMPARE(grid->rowCount() + 1, 15);
        QCOMPARE(Cell(grid, 0, 10), QString("Вопрос 05 : 0"));
        // The fifth question fills row 14, the one left blank in a tour of four, so the grid has
        // 15 rows here too.
        QCOMPARE(Cell(grid, 2, 14), QString("Вопрос 09 : 0"));
    }

    void teamOneShortLeavesLastRowEmpty() {
        Start(3, 6, 17, 48, 4, 1);
        ShowTour(1);
        QTableWidget* grid = Form1->TourGrids[1];
        // 17 players for 18 seats leave one seat free, and it is team 1 that plays short. Its five
        // names fill rows 1 to 5 and the free seat is a blank row 6.
        QCOMPARE(TeamNames(1, 1).size(), 5);
        QCOMPARE(Cell(grid, 0, 5), TeamNames(1, 1).last());
        QCOMPARE(Cell(grid, 0, 6), QString());
        QCOMPARE(Cell(grid, 1, 6), TeamNames(1, 2).last());
    }

    // Above 15 teams two teams share a column: short labels, S without R.
    void seventeenTeams() {
        Start(17, 6, 100, 48, 4, 1);  // teams 1 and 2 one short
        ShowTour(1);
        QTableWidget* grid = Form1->TourGrids[1];
        // 17 teams in pairs need 9 columns, and two blocks of 15 rows make 30. Teams 1 to 9 stand
        // in the upper block. Team j above 9 stands in the lower one in column j - 10, so team 10
        // is under team 1 and team 17 is in column 7.
        QCOMPARE(grid->columnCount(), 9);
        QCOMPARE(grid->rowCount() + 1, 30);
        QCOMPARE(Cell(grid, 0, 0), QString("Команда 1"));
        QCOMPARE(Cell(grid, 8, 0), QString("Команда 9"));
        QCOMPARE(Cell(grid, 0, 6), QString());  // team 1 plays one short
        // The blank sixth seat does not pull the lines below it upwards: S stands in row 8 for a
        // short team as for a full one.
        QCOMPARE(Cell(grid, 0, 8), QString("S = 0"));
        QCOMPARE(Cell(grid, 0, 10), QString("Вопр. 01 : 0"));
        QCOMPARE(Cell(grid, 0, 15), QString("Команда 10"));
        QCOMPARE(Cell(grid, 8, 15), QString());  // no team 18 under team 9
        QCOMPARE(Cell(grid, 8, 16), QString());

        QCOMPARE(Cell(grid, 7, 15), QString("Команда 17"));
        const QStringList team = TeamNames(1, 17);
        QCOMPARE(team.size(), 6);
        // The lower block repeats the upper one 15 rows further down, so the names in rows 1 to 6
        // become rows 16 to 21 and the questions start at 25.
        for (int r = 16; r <= 21; ++r) QCOMPARE(Cell(grid, 7, r), team[r - 16]);
        QCOMPARE(Cell(grid, 7, 22), Separator);
        QCOMPARE(Cell(grid, 7, 23), QString("S = 0"));
        QCOMPARE(Cell(grid, 7, 24), Separator);
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(Cell(grid, 7, 24 + k), QStringLiteral("Вопр. 0%1 : 0").arg(k));
        }
        QCOMPARE(Cell(grid, 7, 29), QString());
    }

    // The road of one answer: the button, the question grid, the state, the distribution view.
    void pressingAButtonMarksAndUnmarks() {
        Start(3, 6, 18, 48, 4, 2);
        ShowTour(2);
        QTableWidget* grid = Form1->TourGrids[2];
        QCOMPARE(Cell(grid, 0, 10), QString("Вопрос 05 : 0"));

        Form1->TourTabs[2]->setCurrentIndex(1);  // question 5
        QVERIFY(!grid->verticalHeader()->isHidden());
        QCOMPARE(grid->width(), 160);
        // A header, one row for each of the 3 teams and a last row with the question's present
        // value. The value's row is thus always the number of teams plus one, row 4 here.
        QCOMPARE(grid->rowCount() + 1, 5);
        QCOMPARE(Cell(grid, 0, 1), QString("Команда 1"));
        QCOMPARE(Cell(grid, 0, 3), QString("Команда 3"));
        QCOMPARE(Cell(grid, 1, 1), QString("0"));
        QCOMPARE(Cell(grid, 1, 4), QString("3"));
        QToolButton* button = Form1->TeamButtons[2][1];
        QVERIFY(!button->isHidden());

        button->click();
        QVERIFY(button->isChecked());
        QVERIFY(button->font().bold());
        QCOMPARE(button->icon().cacheKey(), Form1->SpeedPLUS->icon().cacheKey());
        QCOMPARE(Cell(grid, 1, 1), QString("+"));
        QCOMPARE(Cell(grid, 1, 4), QString("2"));
        // Answer is indexed by team and by the question's number in the whole tournament, so the
        // first question of tour 2 is 5. TourS is indexed by team and tour.
        QCOMPARE(Answer[1][5], 1);
        QCOMPARE(TourS[1][2], 1);
        QCOMPARE(QValue[5], 2);

        Form1->TourTabs[2]->setCurrentIndex(0);
        QCOMPARE(Cell(grid, 0, 10), QString("Вопрос 05 : +"));
        // R adds up the present values of the questions a team has answered. Team 1 alone has
        // question 5, now worth 3 - 1 = 2. The view is filled afresh on coming back to tab 0.
        QCOMPARE(Cell(grid, 0, 8), QString("S = 1; R = 2"));

        Form1->TourTabs[2]->setCurrentIndex(1);
        QVERIFY(button->isChecked());
        QCOMPARE(Cell(grid, 1, 1), QString("+"));
        // The second click has to undo everything the first one did: the state, the question's
        // value, the grid, the font and the icon.
        button->click();
        QVERIFY(!button->isChecked());
        QVERIFY(!button->font().bold());
        QCOMPARE(button->icon().cacheKey(), Form1->SpeedMINUS->icon().cacheKey());
        QCOMPARE(Cell(grid, 1, 1), QString("0"));
        QCOMPARE(Cell(grid, 1, 4), QString("3"));
        QCOMPARE(Answer[1][5], 0);
        QCOMPARE(TourS[1][2], 0);
        QCOMPARE(QValue[5], 3);
    }

    // At the keyboard: the tab strip picks the question, Tab goes on past the grid to the teams'
    // buttons, and Space marks the answer.
    void answerAtTheKeyboard() {
        Start(3, 6, 18, 48, 4, 1);
        Form1->show();
        // Focus and key handling depend on the window being active, so showing it is not enough
        // before keys are sent.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        ShowTour(1);
        QTabBar* tabs = Form1->TourTabs[1];
        tabs->setFocus();
        QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(tabs->currentIndex(), 1);
        QToolButton* first = Form1->TeamButtons[1][1];
        // Each Tab goes to whatever has the focus at that moment. The limit of 6 keeps a broken
        // tab order from looping for ever; the comparison after the loop then fails instead.
        for (int n = 0; n < 6 && QApplication::focusWidget() != first; ++n)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Space);
        QCOMPARE(Answer[1][1], 1);
        QVERIFY(first->isChecked());
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form1->TeamButtons[1][2]);
    }

    // With the focus anywhere on a question tab a team's number and Enter press its button;
    // Backspace corrects the number, Escape drops it, a team that does not exist changes nothing,
    // and the line-ups take no marks.
    void markingAtTheKeyboard() {
        // Twelve teams make two-digit numbers necessary, so a 1 typed first cannot be acted on
        // until Enter says that the number is complete.
        RegisterQuickly(12, 4);
        Form1->BuildTour->trigger();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        ShowTour(1);
        QTabBar* tabs = Form1->TourTabs[1];
        QTableWidget* grid = Form1->TourGrids[1];
        QCOMPARE(QApplication::focusWidget(), tabs);  // the page shown has the keys
        // The focus is looked up again for every call, since a key may have moved it.
        auto type = [](const QString& digits, Qt::Key end) {
            QTest::keyClicks(QApplication::focusWidget(), digits);
            QTest::keyClick(QApplication::focusWidget(), end);
        };
        // Counts the marks of every team on the first four questions, so a mark given to the wrong
        // team or question shows up too.
        auto marks = [] {
            int sum = 0;
            for (int j = 1; j <= 12; ++j) {
                for (int q = 1; q <= 4; ++q) sum += Answer[j][q];
            }
            return sum;
        };

        Form1->statusBar()->clearMessage();  // the seats' message of the registration
        type("3", Qt::Key_Return);           // the line-ups
        QCOMPARE(marks(), 0);
        QCOMPARE(Form1->statusBar()->currentMessage(), QString());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(tabs->currentIndex(), 1);
        QTest::keyClicks(QApplication::focusWidget(), "12");
        QVERIFY(Form1->statusBar()->currentMessage().startsWith("Команда 12"));
        // Key_Enter is the key of the number pad and Key_Return the one of the main block; both
        // have to end a number.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(Answer[12][1], 1);
        QVERIFY(Form1->TeamButtons[1][12]->isChecked());
        QVERIFY(Form1->TeamButtons[1][12]->font().bold());
        QCOMPARE(Cell(grid, 1, 12), QString("+"));
        // Row 13 follows the 12 teams and holds the question's value, 12 - 1 = 11.
        QCOMPARE(Cell(grid, 1, 13), QString("11"));
        QCOMPARE(QValue[1], 11);
        QCOMPARE(Form1->statusBar()->currentMessage(),
                 QString("Тур 1, вопрос 1: команда 12 — ответ отмечен"));

        QTest::keyClicks(QApplication::focusWidget(), "11");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QVERIFY(Form1->statusBar()->currentMessage().startsWith("Команда 1_"));
        // Backspace took off only the last digit, so the 1 still pending goes to team 1 and team
        // 11 gets nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Answer[1][1], 1);
        QCOMPARE(Answer[11][1], 0);

        QTest::keyClicks(QApplication::focusWidget(), "7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(Form1->statusBar()->currentMessage(), QString());
        // With the number dropped, Return on its own has nothing to act on and must not mark team
        // 7 after all.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Answer[7][1], 0);

        // 13 is one past the last team and 0 one before the first, so both ends of the range are
        // tried.
        type("13", Qt::Key_Return);
        type("0", Qt::Key_Return);
        QCOMPARE(Form1->statusBar()->currentMessage(),
                 QString("Команды 0 нет: ничего не отмечено"));
        // The two marks are those of teams 12 and 1, which brings the question down to 12 - 2 =
        // 10.
        QCOMPARE(marks(), 2);
        QCOMPARE(QValue[1], 10);

        // From a team's button as well; the same number again takes the mark back.
        Form1->TeamButtons[1][5]->setFocus();
        type("12", Qt::Key_Return);
        QCOMPARE(Answer[12][1], 0);
        QVERIFY(!Form1->TeamButtons[1][12]->isChecked());
        QCOMPARE(Cell(grid, 1, 13), QString("11"));
        QCOMPARE(Form1->statusBar()->currentMessage(),
                 QString("Тур 1, вопрос 1: команда 12 — отметка снята"));

        // A number half typed is dropped with the tab.
        QTest::keyClicks(QApplication::focusWidget(), "4");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(tabs->currentIndex(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The half-typed 4 must reach neither the question left nor the one arrived at.
        QCOMPARE(Answer[4][2], 0);
        QCOMPARE(Answer[4][1], 0);
    }

    void pageKeysWalkTheTabs() {
        Start(3, 6, 18, 14, 4, 2);  // tour 2 is long: 6 tabs
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        ShowTour(2);
        QTabBar* tabs = Form1->TourTabs[2];
        for (int k = 1; k <= 6; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
            // Tour 2 has tabs 0 to 5. The fifth press reaches the last one and the sixth stays
            // there: the walk neither wraps round nor moves on to another page.
            QCOMPARE(tabs->currentIndex(), std::min(k, 5));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(tabs->currentIndex(), 4);
        // Five presses from tab 4, one more than needed, so the stop at the first tab is tried as
        // well.
        for (int k = 0; k < 5; ++k) QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(Form1->TourGrids[2]->verticalHeader()->isHidden());  // the line-ups again
    }

    // A tour started by mistake is taken back while none of its answers is marked; the first
    // one brings back everything before the first tour.
    void undoingTheLastTour() {
        Start(3, 6, 18, 48, 4, 2);
        QList<int> asked;
        bool answer = false;
        // Stands in for the question to the operator, noting which tour was asked about and giving
        // the reply held in `answer`. It refers to local variables, so it may be called only while
        // this test runs.
        Form1->ConfirmUndoTour = [&](int tour) {
            asked << tour;
            return answer;
        };
        QVERIFY(Form1->UndoTour->isEnabled());
        Form1->UndoTour->trigger();
        QCOMPARE(asked, QList<int>{2});
        QCOMPARE(ToursBuilt, 2);

        answer = true;
        ShowTour(2);
        Form1->UndoTour->trigger();
        QCOMPARE(ToursBuilt, 1);
        QCOMPARE(Form1->PageControlMain->count(), 3);
        QCOMPARE(Form1->PageControlMain->currentIndex(), 2);
        QCOMPARE(CurTour, 1);
        // The pointers to the removed page and its buttons must be null, since the widgets are
        // gone and a stale pointer would be followed later.
        QCOMPARE(Form1->TourPages[2], nullptr);
        QCOMPARE(Form1->TeamButtons[2][1], nullptr);
        QCOMPARE(Form1->BuildTour->text(), QString("Начать 2-ый тур..."));
        QVERIFY(Form1->BuildTour->isEnabled());
        QVERIFY(!Form1->GroupBoxIn->isEnabled());

        // A marked answer keeps the tour.
        Form1->TourTabs[1]->setCurrentIndex(1);
        Form1->TeamButtons[1][2]->click();
        QVERIFY(!Form1->UndoTour->isEnabled());
        // Called past the disabled action. The count of `asked` staying at 2 shows that a tour
        // with a mark is refused before the operator is asked at all.
        Form1->UndoTourExecute();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(ToursBuilt, 1);
        // What counts is whether a mark stands now, not whether there ever was one, so taking it
        // back makes the undo possible again.
        Form1->TeamButtons[1][2]->click();
        QVERIFY(Form1->UndoTour->isEnabled());

        Form1->UndoTour->trigger();
        QCOMPARE(asked, (QList<int>{2, 2, 1}));
        QCOMPARE(ToursBuilt, 0);
        QCOMPARE(Form1->PageControlMain->count(), 2);
        // With no tour left to fall back on, the first page is shown, and the inputs locked since
        // the first tour open again.
        QCOMPARE(Form1->PageControlMain->currentIndex(), 0);
        QVERIFY(Form1->GroupBoxIn->isEnabled());
        QVERIFY(Form1->GroupBoxOut->isEnabled());
        QVERIFY(Form1->AcOpenFile->isEnabled());
        QVERIFY(Form1->ClearAll->isEnabled());
        QVERIFY(!Form1->Statistics->isEnabled());
        QVERIFY(!Form1->UndoTour->isEnabled());
        QCOMPARE(Form1->BuildTour->text(), QString("Начать 1-ый тур..."));

        // And the tournament goes on as if nothing had been started.
        QVERIFY(Form1->BuildTour->isEnabled());
        Form1->BuildTour->trigger();
        QCOMPARE(ToursBuilt, 1);
        QCOMPARE(Form1->PageControlMain->tabText(2), QString("Тур 1"));
        QCOMPARE(QValue[1], 3);
    }

    void buttonsShowEachQuestionsMarks() {
        Start(3, 6, 18, 48, 4, 1);
        ShowTour(1);
        Form1->TourTabs[1]->setCurrentIndex(2);
        Form1->TeamButtons[1][3]->click();
        Form1->TourTabs[1]->setCurrentIndex(3);
        // A tour has one set of buttons for all its questions. Changing the tab has to reload
        // their pressed state from Answer, or question 3 would show the mark of question 2.
        QVERIFY(!Form1->TeamButtons[1][3]->isChecked());
        Form1->TourTabs[1]->setCurrentIndex(2);
        QVERIFY(Form1->TeamButtons[1][3]->isChecked());
        QCOMPARE(Answer[3][2], 1);
        QCOMPARE(Answer[3][3], 0);
    }

    void leavingOnAQuestionTabAndComingBack() {
        Start(3, 6, 18, 48, 4, 2);
        ShowTour(1);
        Form1->TourTabs[1]->setCurrentIndex(2);
        Form1->TeamButtons[1][2]->click();
        Form1->PageControlMain->setCurrentIndex(1);
        ShowTour(2);
        QCOMPARE(CurTour, 2);
        ShowTour(1);
        QCOMPARE(CurTour, 1);
        QTableWidget* grid = Form1->TourGrids[1];
        // The page was left on question 2 but comes back on the line-ups, and the grid has to be
        // turned back to that view along with the tab.
        QCOMPARE(Form1->TourTabs[1]->currentIndex(), 0);
        QVERIFY(grid->verticalHeader()->isHidden());
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(Cell(grid, 0, 0), QString("Команда 1"));
        QCOMPARE(Cell(grid, 1, 11), QString("Вопрос 02 : +"));
        QCOMPARE(Cell(grid, 1, 8), QString("S = 1; R = 2"));
        for (int j = 1; j <= 3; ++j) QVERIFY(!Form1->TeamButtons[1][j]->isVisibleTo(Form1));
    }

    // Marks do not recompute R; leaving the tour page for the results page does.
    void resultsRecomputeTheTourLeft() {
        Start(3, 6, 18, 48, 4, 2);
        ShowTour(2);
        Form1->TourTabs[2]->setCurrentIndex(1);  // question 5: teams 1 and 2
        Form1->TeamButtons[2][1]->click();
        Form1->TeamButtons[2][2]->click();
        Form1->TourTabs[2]->setCurrentIndex(2);  // question 6: team 1
        Form1->TeamButtons[2][1]->click();
        // Moving between question tabs leaves TourR as it was; TourS and QValue change with the
        // mark itself.
        QCOMPARE(TourR[1][2], 0);

        Form1->PageControlMain->setCurrentIndex(1);
        // Question 5 went to two teams and is worth 3 - 2 = 1; question 6 went to team 1 alone and
        // is worth 3 - 1 = 2. Team 1 gets both and team 2 only the first.
        QCOMPARE(TourR[1][2], 1 + 2);
        QCOMPARE(TourR[2][2], 1);
        QCOMPARE(TourR[3][2], 0);

        // Team 1 of tour 2 heads the standings, equal players in player-number order.
        QTableWidget* grid = Form1->StringGridRez;
        const QStringList leaders = TeamNames(2, 1);
        for (int r = 1; r <= 6; ++r) {
            // The columns are the place, the right answers in all, the name, R, and then the right
            // answers of each tour: 0 in tour 1 and 2 in tour 2.
            QCOMPARE(Cell(grid, 0, r), QString::number(r));
            QCOMPARE(Cell(grid, 2, r), leaders[r - 1]);
            QCOMPARE(Cell(grid, 1, r), QString("2"));
            QCOMPARE(Cell(grid, 3, r), QString("3"));
            QCOMPARE(Cell(grid, 4, r), QString("0"));
            QCOMPARE(Cell(grid, 5, r), QString("2"));
        }
        const QStringList second = TeamNames(2, 2);
        for (int r = 7; r <= 12; ++r) {
            QCOMPARE(Cell(grid, 2, r), second[r - 7]);
            QCOMPARE(Cell(grid, 3, r), QString("1"));
        }
    }

    void renamedPlayerShowsOnTheDistributionInView() {
        Start(3, 6, 18, 48, 4, 1);
        ShowTour(1);
        const int team = Distr[1][5];
        // Looked up before the renaming, because the search goes by the old name. The + 1 steps
        // over the header row.
        const int row = TeamNames(1, team).indexOf(PlayerName(5)) + 1;
        // Replaces the dialog: it fills in the fields the dialog would leave behind, with player 5
        // chosen, and reports that it was accepted. No tab is changed afterwards, so the view on
        // screen has to be refreshed by the edit itself.
        Form1->ExecPlayerDialog = [](TForm2*) {
            DlgName = "Переименованный";
            DlgSel = 5;
            return int(QDialog::Accepted);
        };
        Form1->EditPlayer->trigger();
        QCOMPARE(Cell(Form1->TourGrids[1], team - 1, row), QString("Переименованный"));
    }

    void lateJoinerHasNoTeamInEarlierTours() {
        // 20 players in 24 seats leave room for one who joins between the tours.
        Start(4, 6, 20, 48, 4, 1);
        AddPlayers(1);
        QCOMPARE(Nplayers, 21);
        Form1->BuildTour->trigger();
        const int team = Distr[2][21];
        QVERIFY(team >= 1 && team <= 4);
        QCOMPARE(Distr[1][21], 0);
        ShowTour(2);
        Form1->TourTabs[2]->setCurrentIndex(1);
        Form1->TeamButtons[2][team]->click();
        Form1->PageControlMain->setCurrentIndex(1);
        QTableWidget* grid = Form1->StringGridRez;
        // The row in the standings is the player's place, so he is found without searching for his
        // name.
        const int row = Players[21].Place;
        QCOMPARE(Cell(grid, 2, row), PlayerName(21));
        QCOMPARE(Cell(grid, 4, row), QString("0"));
        QCOMPARE(Cell(grid, 5, row), QString("1"));
        QCOMPARE(Cell(grid, 1, row), QString("1"));
    }

    // Every button whole in view and apart from the others, every row of the question's grid in
    // view, and each team's button on the same spot of the window on every question tab, at the
    // window sizes an operator has and at the smallest the window allows.
    void buttonsAndMarksInView_data() {
        QTest::addColumn<QSize>("window");  // empty: the window's minimum size
        QTest::addColumn<int>("teams");
        const QList<std::pair<const char*, QSize>> windows{{"962x471", QSize(962, 471)},
                                                           {"1024x700", QSize(1024, 700)},
                                                           {"1600x1000", QSize(1600, 1000)},
                                                           {"minimum", QSize()}};
        // Four windows by eight numbers of teams make 32 rows. A default QSize is empty, which the
        // test takes as the sign for the window's own minimum size.
        for (const auto& [name, size] : windows) {
            for (int teams : {3, 4, 8, 9, 12, 18, 20, 35})
                QTest::addRow("%s, %d teams", name, teams) << size << teams;
        }
    }

    void buttonsAndMarksInView() {
        QFETCH(QSize, window);
        QFETCH(int, teams);
        RegisterQuickly(teams, 6);
        Form1->BuildTour->trigger();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->resize(window.isEmpty() ? Form1->minimumSize() : window);
        ShowTour(1);
        QTabBar* tabs = Form1->TourTabs[1];
        tabs->setCurrentIndex(1);
        QCoreApplication::sendPostedEvents();  // pending layouts first
        // A window whose contents need more room would refuse the size asked for, and the later
        // checks would then pass at a larger one.
        QCOMPARE(Form1->size(), window.isEmpty() ? Form1->minimumSize() : window);

        QList<QRect> places;  // in the window's coordinates
        for (int j = 1; j <= teams; ++j) {
            QToolButton* button = Form1->TeamButtons[1][j];
            QVERIFY2(WhollyVisible(button), qPrintable(button->text()));
            QVERIFY(button->height() >= 16);
            // The caption fits its button instead of spilling over the border.
            QVERIFY2(button->width() >= button->sizeHint().width() &&
                         button->height() >= button->sizeHint().height(),
                     qPrintable(button->text()));
            // Taken in the window's coordinates, so that a shift of any parent shows up and not
            // just one within the button's own parent.
            places << QRect(button->mapTo(Form1, QPoint(0, 0)), button->size());
        }
        for (int a = 0; a < teams; ++a) {
            // Each pair is compared once, b starting after a.
            for (int b = a + 1; b < teams; ++b) QVERIFY(!places[a].intersects(places[b]));
            QVERIFY(!places[a].intersects(QRect(Form1->TourGrids[1]->mapTo(Form1, QPoint(0, 0)),
                                                Form1->TourGrids[1]->size())));
        }

        Form1->TeamButtons[1][teams]->setFocus();
        // Starts at 1 because tab 0 shows the line-ups, where the buttons are hidden.
        for (int k = 1; k < tabs->count(); ++k) {
            tabs->setCurrentIndex(k);
            QCoreApplication::sendPostedEvents();
            QVERIFY(AllRowsInView(Form1->TourGrids[1]));
            for (int j = 1; j <= teams; ++j) {
                QToolButton* button = Form1->TeamButtons[1][j];
                QCOMPARE(QRect(button->mapTo(Form1, QPoint(0, 0)), button->size()), places[j - 1]);
            }
        }
    }

    // The main window reports where a team's button stands in the tour shown.
    void buttonLayoutNamesThePlacesOfTheTourShown() {
        RegisterQuickly(20, 6);
        QCOMPARE(Form1->ButtonLayout(1).Width, 0);  // no tour, no buttons
        Form1->BuildTour->trigger();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        ShowTour(1);
        Form1->TourTabs[1]->setCurrentIndex(1);
        QCoreApplication::sendPostedEvents();
        // Teams 1 and 7 are the ends of the first column, 8 and 15 the tops of the next two, and
        // 20 is the last team, in a column of only 6.
        for (int j : {1, 7, 8, 15, 20}) {
            const TButtonPlace place = Form1->ButtonLayout(j);
            QCOMPARE(Form1->TeamButtons[1][j]->geometry(),
                     QRect(place.Left, place.Top, place.Width, place.Height));
        }
        // Three columns of 7 rows, teams down the columns, 10 pixels apart.
        const TButtonPlace first = Form1->ButtonLayout(1), eighth = Form1->ButtonLayout(8),
                           second = Form1->ButtonLayout(2);
        QCOMPARE(eighth.Top, first.Top);
        QCOMPARE(eighth.Left, first.Left + first.Width + 10);
        QCOMPARE(second.Top, first.Top + first.Height + 10);
        QCOMPARE(Form1->ButtonLayout(15).Left, eighth.Left + eighth.Width + 10);
        // Team 20 comes five rows below team 15, the top of its column.
        QCOMPARE(Form1->ButtonLayout(20).Top, first.Top + 5 * (first.Height + 10));
    }

    // 35 teams of 6 with names of up to 16 letters: in a large window every name and header
    // shows whole with every team in view; in smaller ones the grid scrolls, cutting nothing.
    void lineupsOf35TeamsReadWhole_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("allInView");
        QTest::newRow("1600x1000") << QSize(1600, 1000) << true;
        QTest::newRow("1024x700") << QSize(1024, 700) << false;
        QTest::newRow("962x471") << QSize(962, 471) << false;
    }

    void lineupsOf35TeamsReadWhole() {
        QFETCH(QSize, window);
        QFETCH(bool, allInView);
        Form1->SpNteam->setValue(35);
        // The file's 210 players fill exactly the 35 teams of 6 set on the line before.
        Form1->OpenPlayerFile(TEST_DATA_DIR "/players210.txt");
        QCOMPARE(Nplayers, 210);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->resize(window);
        Form1->BuildTour->trigger();  // shows the new tour's line-ups
        QCoreApplication::sendPostedEvents();
        QTableWidget* grid = Form1->TourGrids[1];
        // 35 teams in pairs need 18 columns; team 19 starts the lower block under team 1, and the
        // last column has nothing below team 18.
        QCOMPARE(grid->columnCount(), 18);
        QCOMPARE(Cell(grid, 17, 0), QString("Команда 18"));
        QCOMPARE(Cell(grid, 0, 15), QString("Команда 19"));

        QHeaderView* header = grid->horizontalHeader();
        // Counts texts here and hides the class's list of the same name.
        int names = 0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            QVERIFY2(header->sectionSizeHint(c) <= header->sectionSize(c),
                     qPrintable(Cell(grid, c, 0)));
            for (int r = 0; r < grid->rowCount(); ++r) {
                // The model's rows start below the header, so r = 0 is what Cell() calls row 1.
                const QModelIndex index = grid->model()->index(r, c);
                const QString text = index.data().toString();
                if (text.isEmpty() || text == Separator) continue;
                // Only the rows of names have a delegate of their own. These may wrap, so they are
                // measured in lines against the row's height; every other text has to fit its
                // column on one line.
                if (grid->itemDelegateForRow(r)) {  // a name: whole on at most two lines
                    const int lines = TLineupDelegate::LinesNeeded(
                        text, grid->font(), grid->columnWidth(c) - TLineupDelegate::Margins(grid));
                    QVERIFY2(lines <= 2, qPrintable(text));
                    QVERIFY2(lines * QFontMetrics(grid->font()).lineSpacing() <= grid->rowHeight(r),
                             qPrintable(text));
                } else {
                    QVERIFY2(grid->sizeHintForIndex(index).width() <= grid->columnWidth(c),
                             qPrintable(text));
                }
                names += text.size() == 16;
            }
        }
        // Guards the checks above: had long names been cut in the data or left out, everything
        // would fit and prove nothing.
        QCOMPARE(names, 8);  // the fixture's longest names are all there
        if (allInView) {
            // Retried, because the scroll bar may go only after the layout has settled. The checks
            // after it rely on that final size.
            QTRY_VERIFY(!grid->horizontalScrollBar()->isVisible());
            QVERIFY(AllRowsInView(grid));
            QVERIFY(header->length() <= grid->viewport()->width());
            // Keeps the fit from being reached by shrinking the font until nobody can read it.
            QVERIFY(QFontInfo(grid->font()).pixelSize() >= 10);
        }
    }

    // Screenshots for the manual: written into $ZELVAR_SCREENSHOTS when it is set.
    void screenshots() {
        QFile list(TEST_DATA_DIR "/players22.txt");
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        // AddPlayers() takes its names from this list, so it has to be filled before Start().
        // Skipping empty parts drops the one after a final line break.
        names = QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
        QTemporaryDir scratch;
        // When the variable is not set, the pictures go to a temporary folder that is deleted with
        // `scratch` at the end of the test, so drawing and saving are tried on every run.
        const QString folder = qEnvironmentVariable("ZELVAR_SCREENSHOTS", scratch.path());
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        auto save = [&](const QString& file) {
            QCoreApplication::sendPostedEvents();  // pending layouts first
            const QImage image = Form1->grab().toImage();
            // The picture is measured in device pixels and the form in logical ones, so the two
            // agree at a scale of 1.
            QCOMPARE(image.size(), Form1->size());
            QVERIFY(image.save(QDir(folder).filePath(file)));
        };

        // No tour yet: the first picture shows the window with its 22 players just registered.
        Start(4, 6, 22, 48, 4, 0);
        save("window.png");
        Form1->BuildTour->trigger();
        Form1->BuildTour->trigger();
        ShowTour(2);
        save("tour-distribution.png");
        Form1->TourTabs[2]->setCurrentIndex(2);
        Form1->TeamButtons[2][1]->click();
        Form1->TeamButtons[2][3]->click();
        save("tour-question.png");
        Form1->PageControlMain->setCurrentIndex(1);
        save("results.png");
    }
};

// Supplies main() with the QApplication that widgets need. The class has Q_OBJECT and is declared
// in a .cpp file, so the generated .moc has to be included after it.
QTEST_MAIN(TourPagesTest)
#include "ui_tour_test.moc"
