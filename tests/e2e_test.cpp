// SPDX-License-Identifier: GPL-3.0-or-later
// A whole tournament played through the windows only: a player file, the parameters, three tours
// with answers marked on the question tabs, a player added and another renamed by the dialog, the
// standings, and the three output files compared byte for byte with the files worked out by
// hand for this game from the draws the program made.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <utility>
#include <vector>

#include "TourData.h"
#include "Unit1.h"
#include "Unit2.h"
#include "window_support.h"

using namespace TourData;

namespace {

// The team of players 1..23 in tours 1..3 as the seeded generator draws them for this game; the
// expected files were worked out by hand from these draws and the presses below.
const char* const ExpectedDraws[] = {
    "31342313234321244124410",
    "34221314114243322433412",
    "32423114224224313143134",
};

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "cannot open " + path.toUtf8();
    return file.readAll();
}

QString Fixture(const QString& name) { return QStringLiteral(TEST_DATA_DIR "/e2e/") + name; }

// (position of the question in the tour, team) for every button press of a tour
using Presses = std::vector<std::pair<int, int>>;

}  // namespace

class WholeGame : public QObject {
    Q_OBJECT

private slots:
    void tournamentThroughTheWindows();

private:
    void playTour(int tour, const Presses& presses);
    QStringList errors;
};

void WholeGame::playTour(int tour, const Presses& presses) {
    Form1->PageControlMain->setCurrentIndex(tour + 1);
    QCOMPARE(CurTour, tour);
    for (const auto& [k, team] : presses) {
        Form1->TourTabs[tour]->setCurrentIndex(k);
        Form1->TeamButtons[tour][team]->click();
    }
    Form1->PageControlMain->setCurrentIndex(
        1);  // the standings, which brings the tour's R up to date
}

void WholeGame::tournamentThroughTheWindows() {
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString startDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));

    CreateForms();
    Form1->ShowError = [this](const QString& text) { errors << text; };
    Form1->show();
    SeedRandom(20261215);

    // The player file and the parameters: 4 teams of 6, 14 questions of 4 (tours of 4, 5, 5).
    Form1->AskPlayerFileName = [] { return Fixture("players22.txt"); };
    Form1->AcOpenFile->trigger();
    QCOMPARE(Nplayers, 22);
    Form1->SpNteam->setValue(4);
    Form1->CbNinte->setCurrentIndex(2);
    Form1->CbNqint->setCurrentIndex(1);
    Form1->SpNques->setValue(14);
    QCOMPARE(Form1->LRegPl->text(), QStringLiteral("Зарегистрировано игроков: 22"));
    QCOMPARE(Form1->LDummy->text(), QStringLiteral("Число болванов: 2"));
    QCOMPARE(Form1->LTour->text(), QStringLiteral("Количество туров: 3"));
    QCOMPARE(Form1->LTourDat1->text(), QStringLiteral("1 туров; 4 вопросов в туре"));
    QCOMPARE(Form1->LTourDat2->text(), QStringLiteral("2 туров; 5 вопросов в туре"));
    QVERIFY(Form1->BuildTour->isEnabled());

    Form1->BuildTour->trigger();
    playTour(1, {{1, 1}, {1, 2}, {2, 3}, {3, 1}, {3, 3}, {3, 4}, {4, 2}, {4, 2}});

    // A latecomer by the dialog, confirmed with Enter; then a name corrected with OK.
    Form1->ExecPlayerDialog = [](TForm2* dialog) {
        dialog->show();
        dialog->EditPlayName->setText(QStringLiteral("Новиков"));
        dialog->SpinT0->setValue(2);
        QTest::keyClick(dialog->SpinT0, Qt::Key_Return);
        return dialog->result();
    };
    Form1->AddPlayer->trigger();
    QCOMPARE(Nplayers, 23);
    QCOMPARE(Form1->LDummy->text(), QStringLiteral("Число болванов: 1"));
    Form1->ExecPlayerDialog = [](TForm2* dialog) {
        dialog->show();
        dialog->ComboPlayers->setCurrentIndex(4);
        dialog->EditPlayName->setText(QStringLiteral("Денисова"));
        dialog->ButtonOK->click();
        return dialog->result();
    };
    Form1->EditPlayer->trigger();
    QCOMPARE(QString::fromStdString(Players[5].Name), QStringLiteral("Денисова"));

    Form1->BuildTour->trigger();
    playTour(2, {{1, 2}, {2, 1}, {2, 4}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {4, 3}, {5, 2}, {5, 3}});
    Form1->BuildTour->trigger();
    QVERIFY(!Form1->BuildTour->isEnabled());
    playTour(3, {{1, 4}, {2, 1}, {2, 2}, {3, 2}, {3, 2}, {4, 3}, {4, 4}, {5, 1}});

    // The draws are the ones the expectations were worked out from.
    for (int t = 1; t <= 3; ++t) {
        QString row;
        for (int i = 1; i <= Nplayers; ++i) row += QString::number(Distr[t][i]);
        QCOMPARE(row, QString::fromLatin1(ExpectedDraws[t - 1]));
    }

    // The standings on the results page: 7 answered questions and 14 points for Васильев.
    QCOMPARE(Form1->PageControlMain->currentIndex(), 1);
    QCOMPARE(Form1->StringGridRez->rowCount(), 23);
    QCOMPARE(Cell(Form1->StringGridRez, 2, 1), QStringLiteral("Васильев"));
    QCOMPARE(Cell(Form1->StringGridRez, 1, 1), QStringLiteral("7"));
    QCOMPARE(Cell(Form1->StringGridRez, 3, 1), QStringLiteral("14"));
    QCOMPARE(Cell(Form1->StringGridRez, 0, 23), QStringLiteral("23"));

    Form1->AcSaveRes->trigger();
    Form1->Statistics->trigger();
    QCOMPARE(errors, QStringList());
    for (const char* name : {"tmp.html", "out.csv", "analys.txt"}) {
        QCOMPARE(ReadFile(work.filePath(name)), ReadFile(Fixture(name)));
    }

    DestroyForms();
    QDir::setCurrent(startDir);
}

QTEST_MAIN(WholeGame)
#include "e2e_test.moc"
