// The tour pages: starting tours, the distribution and question views, the answer buttons and
// their placement, and the figures the results page takes from them.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "TourData.h"
#include "Unit1.h"
#include "Unit2.h"
#include "window_support.h"

using namespace TourData;

namespace {

// The names of a team in a tour, in player-number order.
QStringList TeamNames(int tour, int team) {
    QStringList names;
    for (int i = 1; i <= Nplayers; ++i) {
        if (Distr[tour][i] == team) names << QString::fromStdString(Players[i].Name);
    }
    return names;
}

const QString Separator(33, '-');

}  // namespace

class TourPagesTest : public QObject {
    Q_OBJECT

    QStringList names;  // names for the players added, by default "Игрок NNN"

    void AddPlayers(int count) {
        for (int n = 0; n < count; ++n) {
            const int next = Nplayers + 1;
            const QString name = next <= names.size() ? names[next - 1] : PlayerName(next);
            Form1->ExecPlayerDialog = [name](TForm2*) {
                DlgName = name.toStdString();
                DlgT0 = 0;
                EnterPressed = false;
                return int(QDialog::Accepted);
            };
            QVERIFY(Form1->AddPlayer->isEnabled());
            Form1->AddPlayer->trigger();
        }
    }

    // Sets the inputs as the operator would, registers the players and starts the tours.
    void Start(int teams, int perTeam, int players, int questions, int perTour, int tours) {
        Form1->SpNteam->setValue(teams);
        Form1->CbNinte->setCurrentText(QString::number(perTeam));
        Form1->CbNqint->setCurrentText(QString::number(perTour));
        Form1->SpNques->setValue(questions);
        AddPlayers(players);
        for (int t = 0; t < tours; ++t) {
            QVERIFY(Form1->BuildTour->isEnabled());
            Form1->BuildTour->trigger();
        }
    }

    void ShowTour(int tour) { Form1->PageControlMain->setCurrentIndex(tour + 1); }

private slots:
    void init() {
        CreateForms();
        Form1->ShowError = [](const QString& text) { QFAIL(qPrintable(text)); };
        Form1->ConfirmClose = [] { return true; };
        names.clear();
        SeedRandom(11);
    }

    void cleanup() { DestroyForms(); }

    void startingATourBuildsItsPage() {
        Start(3, 6, 18, 48, 4, 1);
        QCOMPARE(ToursBuilt, 1);
        QCOMPARE(CurTour, 1);
        QCOMPARE(QValue[1], 3);
        QCOMPARE(QValue[48], 3);
        QCOMPARE(Form1->PageControlMain->count(), 3);
        QCOMPARE(Form1->PageControlMain->currentIndex(), 0);  // the new page is not selected
        QCOMPARE(Form1->PageControlMain->tabText(2), QString("Тур 1"));
        QVERIFY(!Form1->PageControlMain->tabIcon(2).isNull());
        QCOMPARE(Form1->BuildTour->text(), QString("Начать 2-ый тур..."));
        QCOMPARE(Form1->BuildTour->toolTip(), QString("Начать 2-ый тур..."));
        QVERIFY(Form1->BuildTour->isEnabled());

        QTabBar* tabs = Form1->TourTabs[1];
        QCOMPARE(tabs->property("Tag").toInt(), 1);
        const QStringList captions{"Распределение в туре 1", "Вопрос № 01", "Вопрос № 02",
                                   "Вопрос № 03", "Вопрос № 04"};
        QCOMPARE(tabs->count(), captions.size());
        for (int k = 0; k < tabs->count(); ++k) {
            QCOMPARE(tabs->tabText(k), captions[k]);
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
            QVERIFY(!button->autoExclusive());
            QVERIFY(!button->isChecked());
            QCOMPARE(button->icon().cacheKey(), Form1->SpeedMINUS->icon().cacheKey());
        }
        QVERIFY(!Form1->TeamButtons[1][4]);
    }

    void lastTourDisablesBuildTour() {
        Start(3, 6, 17, 12, 4, 2);  // 3 tours, one seat free
        QCOMPARE(Form1->BuildTour->text(), QString("Начать 3-ый тур..."));
        Form1->BuildTour->trigger();
        QCOMPARE(ToursBuilt, 3);
        QVERIFY(!Form1->BuildTour->isEnabled());
        QCOMPARE(Form1->BuildTour->text(), QString());
        QCOMPARE(Form1->BuildTour->toolTip(), QString());
        QCOMPARE(Form1->TourTabs[3]->tabText(1), QString("Вопрос № 09"));
        QCOMPARE(Form1->TourTabs[3]->tabText(4), QString("Вопрос № 12"));

        AddPlayers(1);  // a late player does not bring BuildTour back
        QVERIFY(!Form1->BuildTour->isEnabled());
        Form1->BuildTourExecute();
        QCOMPARE(ToursBuilt, 3);
        QCOMPARE(Form1->PageControlMain->count(), 5);
    }

    void longTourHasOneTabMore() {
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
            QCOMPARE(Cell(grid, c, 14), QString());
        }
        for (int j = 1; j <= 3; ++j) QVERIFY(Form1->TeamButtons[1][j]->isHidden());
    }

    void longTourShowsFifthQuestion() {
        Start(3, 6, 18, 14, 4, 2);
        ShowTour(2);
        QTableWidget* grid = Form1->TourGrids[2];
        QCOMPARE(grid->rowCount() + 1, 15);
        QCOMPARE(Cell(grid, 0, 10), QString("Вопрос 05 : 0"));
        QCOMPARE(Cell(grid, 2, 14), QString("Вопрос 09 : 0"));
    }

    void teamOneShortLeavesLastRowEmpty() {
        Start(3, 6, 17, 48, 4, 1);
        ShowTour(1);
        QTableWidget* grid = Form1->TourGrids[1];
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
        QCOMPARE(grid->columnCount(), 9);
        QCOMPARE(grid->rowCount() + 1, 30);
        QCOMPARE(Cell(grid, 0, 0), QString("Команда 1"));
        QCOMPARE(Cell(grid, 8, 0), QString("Команда 9"));
        QCOMPARE(Cell(grid, 0, 6), QString());  // team 1 plays one short
        QCOMPARE(Cell(grid, 0, 8), QString("S = 0"));
        QCOMPARE(Cell(grid, 0, 10), QString("Вопр. 01 : 0"));
        QCOMPARE(Cell(grid, 0, 15), QString("Команда 10"));
        QCOMPARE(Cell(grid, 8, 15), QString());  // no team 18 under team 9
        QCOMPARE(Cell(grid, 8, 16), QString());

        QCOMPARE(Cell(grid, 7, 15), QString("Команда 17"));
        const QStringList team = TeamNames(1, 17);
        QCOMPARE(team.size(), 6);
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
        QCOMPARE(Answer[1][5], 1);
        QCOMPARE(TourS[1][2], 1);
        QCOMPARE(QValue[5], 2);

        Form1->TourTabs[2]->setCurrentIndex(0);
        QCOMPARE(Cell(grid, 0, 10), QString("Вопрос 05 : +"));
        QCOMPARE(Cell(grid, 0, 8), QString("S = 1; R = 2"));

        Form1->TourTabs[2]->setCurrentIndex(1);
        QVERIFY(button->isChecked());
        QCOMPARE(Cell(grid, 1, 1), QString("+"));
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
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        ShowTour(1);
        QTabBar* tabs = Form1->TourTabs[1];
        tabs->setFocus();
        QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(tabs->currentIndex(), 1);
        QToolButton* first = Form1->TeamButtons[1][1];
        for (int n = 0; n < 6 && QApplication::focusWidget() != first; ++n)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Space);
        QCOMPARE(Answer[1][1], 1);
        QVERIFY(first->isChecked());
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form1->TeamButtons[1][2]);
    }

    void buttonsShowEachQuestionsMarks() {
        Start(3, 6, 18, 48, 4, 1);
        ShowTour(1);
        Form1->TourTabs[1]->setCurrentIndex(2);
        Form1->TeamButtons[1][3]->click();
        Form1->TourTabs[1]->setCurrentIndex(3);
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
        QCOMPARE(Form1->TourTabs[1]->currentIndex(), 0);
        QVERIFY(grid->verticalHeader()->isHidden());
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(Cell(grid, 0, 0), QString("Команда 1"));
        QCOMPARE(Cell(grid, 1, 11), QString("Вопрос 02 : +"));
        QCOMPARE(Cell(grid, 1, 8), QString("S = 1; R = 2"));
        for (int j = 1; j <= 3; ++j) QVERIFY(Form1->TeamButtons[1][j]->isHidden());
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
        QCOMPARE(TourR[1][2], 0);

        Form1->PageControlMain->setCurrentIndex(1);
        QCOMPARE(TourR[1][2], 1 + 2);
        QCOMPARE(TourR[2][2], 1);
        QCOMPARE(TourR[3][2], 0);

        // Team 1 of tour 2 heads the standings, equal players in player-number order.
        QTableWidget* grid = Form1->StringGridRez;
        const QStringList leaders = TeamNames(2, 1);
        for (int r = 1; r <= 6; ++r) {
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
        const int row = TeamNames(1, team).indexOf(PlayerName(5)) + 1;
        Form1->ExecPlayerDialog = [](TForm2*) {
            DlgName = "Переименованный";
            DlgSel = 5;
            return int(QDialog::Accepted);
        };
        Form1->EditPlayer->trigger();
        QCOMPARE(Cell(Form1->TourGrids[1], team - 1, row), QString("Переименованный"));
    }

    void lateJoinerHasNoTeamInEarlierTours() {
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
        const int row = Players[21].Place;
        QCOMPARE(Cell(grid, 2, row), PlayerName(21));
        QCOMPARE(Cell(grid, 4, row), QString("0"));
        QCOMPARE(Cell(grid, 5, row), QString("1"));
        QCOMPARE(Cell(grid, 1, row), QString("1"));
    }

    void buttonGeometry_data() {
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("team");
        QTest::addColumn<QRect>("place");  // left, top, width, height
        QTest::newRow("3 teams, team 2") << 3 << 2 << QRect(180, 163, 762, 113);
        QTest::newRow("8 teams, team 8") << 8 << 8 << QRect(180, 362, 762, 36);
        QTest::newRow("9 teams, team 6") << 9 << 6 << QRect(561, 40, 381, 64);
        QTest::newRow("12 teams, team 7") << 12 << 7 << QRect(561, 40, 381, 51);
        QTest::newRow("20 teams, team 15") << 20 << 15 << QRect(688, 40, 254, 43);
        QTest::newRow("20 teams, team 20") << 20 << 20 << QRect(688, 305, 254, 43);
        QTest::newRow("35 teams, team 35") << 35 << 35 << QRect(688, 340, 254, 20);
    }

    void buttonGeometry() {
        QFETCH(int, teams);
        QFETCH(int, team);
        QFETCH(QRect, place);
        Start(teams, 4, teams * 4, 48, 4, 1);
        QCOMPARE(Form1->size(), QSize(962, 471));
        QCOMPARE(Form1->TeamButtons[1][team]->geometry(), place);
    }

    void buttonsFollowTheWindowSize() {
        Start(12, 4, 48, 48, 4, 2);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->resize(1200, 700);
        // W = 1000, H = 600: two columns of 500, rows of 100.
        QTRY_COMPARE(Form1->TeamButtons[2][7]->geometry(), QRect(680, 40, 500, 90));
        QCOMPARE(Form1->TeamButtons[1][12]->geometry(), QRect(680, 540, 500, 90));
        QCOMPARE(Form1->TeamButtons[1][1]->geometry(), QRect(180, 40, 500, 90));
    }

    // The tour's client scrolls where the window is too low for the lowest buttons.
    void everyButtonCanBeScrolledTo() {
        Start(35, 4, 140, 48, 4, 1);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        ShowTour(1);
        QCOMPARE(Form1->TourClients[1]->minimumHeight(), 0);  // the grid fills the view
        Form1->TourTabs[1]->setCurrentIndex(1);
        const QRect last = Form1->TeamButtons[1][35]->geometry();
        QCOMPARE(last, QRect(688, 340, 254, 20));
        QVERIFY(Form1->TourClients[1]->minimumHeight() > last.bottom());
        QVERIFY(Form1->TourClients[1]->minimumWidth() > last.right());
        QTRY_VERIFY(Form1->TourClients[1]->height() > last.bottom());
    }

    // Where the formula gives no room, a button keeps 16 pixels and the buttons do not overlap.
    void tinyWindowKeepsButtonsUsable() {
        Start(35, 4, 140, 48, 4, 0);
        Form1->resize(150, 90);
        QVERIFY(Form1->width() < 200);
        for (int j = 1; j <= 35; ++j) {
            const TButtonPlace place = Form1->ButtonLayout(j);
            QVERIFY(place.Width >= 16);
            QVERIFY(place.Height >= 16);
            if (j > 1 && (j - 1) % 12 != 0) {
                QVERIFY(place.Top >= Form1->ButtonLayout(j - 1).Top + place.Height);
            }
        }
        QCOMPARE(Form1->ButtonLayout(13).Left, Form1->ButtonLayout(1).Left + 16);
    }

    // Screenshots for the manual: written into $ZELVAR_SCREENSHOTS when it is set.
    void screenshots() {
        QFile list(TEST_DATA_DIR "/players22.txt");
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        names = QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
        QTemporaryDir scratch;
        const QString folder = qEnvironmentVariable("ZELVAR_SCREENSHOTS", scratch.path());
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        auto save = [&](const QString& file) {
            QCoreApplication::sendPostedEvents();  // pending layouts first
            const QImage image = Form1->grab().toImage();
            QCOMPARE(image.size(), Form1->size());
            QVERIFY(image.save(QDir(folder).filePath(file)));
        };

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

QTEST_MAIN(TourPagesTest)
#include "ui_tour_test.moc"
