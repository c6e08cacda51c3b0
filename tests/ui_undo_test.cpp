// SPDX-License-Identifier: GPL-3.0-or-later
// A live evening at the tour pages: the tour shown is the tour marked, every mark reported with
// its tour and question and taken back or made again with Ctrl+Z / Ctrl+Shift+Z (the tournament
// file following), nothing marked by a double-click, by keys right after a dialog or by the room's
// display coming up, the keys' way back after a choice, the registration's reasons, and opening
// one tournament after another whatever was shown.
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

#include "DrawChoice.h"
#include "FileDialogs.h"
#include "RoomDisplay.h"
#include "TourStore.h"
#include "TournamentFile.h"
#include "largest_tournament.h"
#include "window_support.h"

using namespace TourData;

namespace {

// What a mark changes: every answer, question value and tour score of the tournament.
QList<int> Marks() {
    QList<int> marks;
    for (int j = 1; j <= Nteam; ++j) {
        for (int q = 1; q <= Nques; ++q) marks << Answer[j][q];
        for (int t = 1; t <= ToursBuilt; ++t) {
            TeamTourScore(j, t);
            marks << TourS[j][t] << TourR[j][t];
        }
    }
    for (int q = 1; q <= Nques; ++q) marks << QValue[q];
    return marks;
}

void Type(const QString& digits) {
    QTest::keyClicks(QApplication::focusWidget(), digits);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

QString Status() { return Form1->statusBar()->currentMessage(); }

}  // namespace

class UndoTest : public QObject {
    Q_OBJECT

    QTemporaryDir dataHome;
    QTemporaryDir configHome;

    // 4 teams of 5, 26 questions (6 tours of 4, the last two of 5), the window shown and active.
    void StartEvening(int tours) {
        SetParameters(4, 5, 4, 26);
        for (int i = 1; i <= 20; ++i) AddPlayerNamed(PlayerName(i));
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        for (int t = 0; t < tours; ++t) Form1->BuildTour->trigger();
    }

private slots:
    void initTestCase() {
        QVERIFY(dataHome.isValid());
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        QVERIFY(configHome.isValid());
        qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
        QCoreApplication::setApplicationName("zelvar");
    }

    void init() {
        InitData();
        SeedRandom(7);
        CreateForms();
        Form1->ShowError = [](const QString& text) { QFAIL(qPrintable(text)); };
        Form1->ConfirmClose = [] { return true; };
    }

    void cleanup() { DestroyForms(); }

    // Started, a tour shows its line-ups, where a typed number marks nothing; the heading says
    // which tour and question the keys mark, and every mark, typed or clicked, says so too.
    void theTourShownIsTheTourMarked() {
        StartEvening(1);
        Form1->TourTabs[1]->setCurrentIndex(2);
        Form1->BuildTour->trigger();
        QCOMPARE(Form1->PageControlMain->currentWidget(), Form1->TourSheets[2]);
        QCOMPARE(Form1->TourTabs[2]->currentIndex(), 0);
        QCOMPARE(Form1->TourPages[2]->Heading->text(), QString("Тур 2 · Составы"));
        QVERIFY(Form1->TourPages[2]->Heading->isVisible());
        const QList<int> before = Marks();
        Type("3");
        QCOMPARE(Marks(), before);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(Form1->TourPages[2]->Heading->text(), QString("Тур 2 · Вопрос 5"));
        Type("3");
        QCOMPARE(Answer[3][5], 1);
        QCOMPARE(Status(), QString("Тур 2, вопрос 5: команда 3 — ответ отмечен"));
        QTest::mouseClick(Form1->TeamButtons[2][4], Qt::LeftButton);
        QCOMPARE(Answer[4][5], 1);
        QCOMPARE(Status(), QString("Тур 2, вопрос 5: команда 4 — ответ отмечен"));
        QTest::mouseClick(Form1->TeamButtons[2][3], Qt::LeftButton);
        QCOMPARE(Answer[3][5], 0);
        QCOMPARE(Status(), QString("Тур 2, вопрос 5: команда 3 — отметка снята"));
    }

    // Ten marks on two questions of two tours, taken back one by one with Ctrl+Z, each on its
    // own page, then made again with Ctrl+Shift+Z and Ctrl+Y: every answer, value and score as it
    // was at each step, and the file, opened anew, holds the last of them.
    void undoAndRedoRestoreEveryMark() {
        Form1->TournamentFile->Start(QString());
        StartEvening(2);
        const QString file = Form1->TournamentFile->FileName();
        QVERIFY(!file.isEmpty());
        struct Step {
            int tour, k, team;
        };
        const QList<Step> steps{{1, 1, 1}, {1, 1, 2}, {1, 2, 3}, {2, 1, 1}, {2, 1, 4},
                                {1, 1, 1}, {2, 3, 2}, {2, 1, 4}, {1, 2, 4}, {2, 3, 3}};
        QList<QList<int>> states{Marks()};
        for (const Step& step : steps) {
            PressTeam(step.tour, step.k, step.team);
            states << Marks();
        }
        QVERIFY(!Form1->UndoTour->isEnabled());  // marks in the last tour
        QCOMPARE(Form1->Marks->count(), 10);

        Form1->PageControlMain->setCurrentIndex(1);  // wherever the operator is
        for (int i = steps.size() - 1; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(Marks(), states[i]);
            const Step& step = steps[i];
            QCOMPARE(Form1->PageControlMain->currentWidget(), Form1->TourSheets[step.tour]);
            QCOMPARE(Form1->TourTabs[step.tour]->currentIndex(), step.k);
            QVERIFY2(Status().startsWith(QStringLiteral("Отменено. Тур %1, вопрос %2: команда %3")
                                             .arg(step.tour)
                                             .arg(QuestionIndex(step.tour, step.k))
                                             .arg(step.team)),
                     qPrintable(Status()));
        }
        QVERIFY(!Form1->UndoMark->isEnabled());
        QVERIFY(Form1->UndoTour->isEnabled());
        for (int i = 1; i <= steps.size(); ++i) {
            if (i % 2) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z,
                                Qt::ControlModifier | Qt::ShiftModifier);
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
            }
            QCOMPARE(Marks(), states[i]);
            QVERIFY(Status().startsWith("Сделано снова. "));
        }
        QVERIFY(!Form1->RedoMark->isEnabled());
        for (int i = 0; i < 3; ++i) Form1->UndoMark->trigger();
        QCOMPARE(Marks(), states[7]);

        // The file holds what the screen shows: read back by another program.
        DestroyForms();
        InitData();
        CreateForms();
        Form1->OpenTournament(file);
        QCOMPARE(Marks(), states[7]);
        QCOMPARE(Form1->Marks->count(), 0);  // a restart starts a new history
    }

    // A tour started or taken back ends the marks' history.
    void aTourStartedClearsTheHistory() {
        StartEvening(1);
        PressTeam(1, 1, 2);
        QVERIFY(Form1->UndoMark->isEnabled());
        Form1->BuildTour->trigger();
        QCOMPARE(Form1->Marks->count(), 0);
        QVERIFY(!Form1->UndoMark->isEnabled());
        PressTeam(1, 2, 2);
        Form1->UndoTour->trigger();
        QCOMPARE(ToursBuilt, 1);
        QCOMPARE(Form1->Marks->count(), 0);
    }

    // A double-click marks once; a second click a moment later takes the mark back.
    void doubleClickMarksOnce() {
        StartEvening(1);
        Form1->TourTabs[1]->setCurrentIndex(1);
        // Through the window, as the platform delivers it: press, release, press, double-click,
        // release.
        QToolButton* button = Form1->TeamButtons[1][2];
        const QPoint at = button->mapTo(Form1, button->rect().center());
        QTest::mouseDClick(Form1->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(Answer[2][1], 1);
        QVERIFY(button->isChecked());
        QCOMPARE(Form1->Marks->count(), 1);
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, at,
                          QGuiApplication::styleHints()->mouseDoubleClickInterval() + 10);
        QCOMPARE(Answer[2][1], 0);
    }

    // Keys typed for a dialog just closed, or as the window comes forward, mark nothing; a
    // moment later they mark again.
    void keysRightAfterADialogMarkNothing() {
        StartEvening(1);
        qint64 now = 0;
        Form1->Now = [&now] { return now; };
        Form1->TourTabs[1]->setCurrentIndex(1);
        Form1->ExecPlayerDialog = [](TForm2*) { return int(QDialog::Rejected); };
        Form1->EditPlayer->trigger();
        Type("3");
        QCOMPARE(Answer[3][1], 0);
        QCOMPARE(Status(), QString("Окно только что стало активным: ничего не отмечено"));
        QTest::mouseClick(Form1->TeamButtons[1][3], Qt::LeftButton);
        QCOMPARE(Answer[3][1], 0);

        now += TForm1::QuietAfterActivation;
        Type("3");
        QCOMPARE(Answer[3][1], 1);

        // Brought forward from another window: the same.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(Form1, &activate);
        QTest::mouseClick(Form1->TeamButtons[1][4], Qt::LeftButton);
        QCOMPARE(Answer[4][1], 0);
        now += TForm1::QuietAfterActivation;
        QTest::mouseClick(Form1->TeamButtons[1][4], Qt::LeftButton);
        QCOMPARE(Answer[4][1], 1);
    }

    // The room's display, shown, leaves the keys with the main window: a number typed at once
    // marks; F11 there turns the display full screen and back.
    void displayNeverTakesTheKeys() {
        StartEvening(1);
        Form1->TourTabs[1]->setCurrentIndex(1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        TRoomDisplay* display = Form1->RoomDisplay;
        QVERIFY(display && display->isVisible());
        QVERIFY(display->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(display->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(QTest::qWaitForWindowExposed(display));
        QCOMPARE(QApplication::activeWindow(), Form1);
        QVERIFY(Form1->isAncestorOf(QApplication::focusWidget()));
        Type("3");
        QCOMPARE(Answer[3][1], 1);

        const bool full = display->isFullScreen();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        QCOMPARE(display->isFullScreen(), !full);
        QCOMPARE(QApplication::activeWindow(), Form1);
        if (!display->isFullScreen()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        QVERIFY(display->isFullScreen());
        // Escape, with no number being typed, leaves the full screen; while one is typed it
        // drops the number only.
        QTest::keyClicks(QApplication::focusWidget(), "4");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(display->isFullScreen());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!display->isFullScreen());
        QCOMPARE(Answer[4][1], 0);
    }

    // Chosen with the mouse, the draw lets go of the keys: Ctrl+Tab turns the page and digits
    // leave the draw alone.
    void afterTheDrawChoiceTheKeysGoOn() {
        StartEvening(0);
        Form1->PageControlMain->setCurrentIndex(0);
        QComboBox* method = Form1->GroupBoxDraw->Method;
        method->setFocus();
        method->setCurrentIndex(1);
        emit method->activated(1);
        QVERIFY(QApplication::focusWidget() != method);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
        QCOMPARE(method->currentIndex(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(Form1->PageControlMain->currentIndex(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Form1->PageControlMain->currentIndex(), 0);
    }

    // F2 off says why; a player file's repeated names are listed with their lines.
    void registrationTellsWhy() {
        SetParameters(3, 4, 4, 24);
        for (int i = 1; i <= 11; ++i) AddPlayerNamed(PlayerName(i));
        QVERIFY(Form1->AddPlayer->isEnabled());
        AddPlayerNamed(PlayerName(12));
        QVERIFY(!Form1->AddPlayer->isEnabled());
        const QString why = "Все места заняты: добавьте команду на странице параметров";
        QCOMPARE(Status(), why);
        QVERIFY(Form1->AddPlayer->toolTip().endsWith(why));
        Form1->SpNteam->setValue(4);
        QVERIFY(Form1->AddPlayer->isEnabled());
        QCOMPARE(Form1->AddPlayer->toolTip(), QString("Добавить игрока (F2)"));

        QTemporaryDir dir;
        QFile list(dir.filePath("players.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("Иванов Сергей\nПетров\nИВАНОВ СЕРГЕЙ 3\nСемёнов\nПетров\nСеменов\n");
        list.close();
        Form1->OpenPlayerFile(list.fileName());
        QCOMPARE(Nplayers, 6);
        QCOMPARE(Status(), QString("Одинаковые имена, строки файла: «Иванов Сергей» (1, 3); "
                                   "«Петров» (2, 5); «Семёнов» (4, 6)"));
    }

    // The file dialogs name every type in Russian; a tournament is no "SQLite database".
    void fileTypesInRussian_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("type");
        QTest::newRow("tournament") << "Турнир.zelvar" << false << "Турнир Зельвара";
        QTest::newRow("upper case") << "T.ZELVAR" << false << "Турнир Зельвара";
        QTest::newRow("players") << "игроки.txt" << false << "Текстовый файл";
        QTest::newRow("other") << "a.db" << false << "Файл db";
        QTest::newRow("no suffix") << "README" << false << "Файл";
        QTest::newRow("folder") << "zelvar" << true << "Папка";
    }

    void fileTypesInRussian() {
        QFETCH(QString, file);
        QFETCH(bool, folder);
        QFETCH(QString, type);
        QCOMPARE(FileTypeName(file, folder), type);
    }

    // Opening a tournament after another, whatever tab was shown and whatever the window's size:
    // the old pages go before the new ones are drawn, and the new tournament shows whole.
    void openingOneTournamentAfterAnother_data() {
        QTest::addColumn<bool>("smallFirst");
        QTest::newRow("4x6 then 35x26") << true;
        QTest::newRow("35x26 then 4x6") << false;
    }

    void openingOneTournamentAfterAnother() {
        QFETCH(bool, smallFirst);
        QTemporaryDir dir;
        const QString small = dir.filePath("small.zelvar"), large = dir.filePath("large.zelvar");
        PlayLargestTournament(3);
        TourStore::TourFile::Create(QFile::encodeName(large).toStdString());
        InitData();
        Nteam = 4;
        Ninte = 5;
        Nques = 26;
        Nqint = 4;
        CalcTours();
        for (int i = 1; i <= 20; ++i) RegisterPlayer(PlayerName(i).toStdString(), 0);
        CalcDummies();
        for (int t = 1; t <= 6; ++t) {
            StartNextTour();
            ToggleAnswer(1 + t % 4, t, 1);
        }
        TourStore::TourFile::Create(QFile::encodeName(small).toStdString());
        InitData();

        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        for (const QString& file :
             smallFirst ? QStringList{small, large, small} : QStringList{large, small, large}) {
            Form1->OpenTournament(file);
            QCOMPARE(Form1->TournamentFile->FileName(), file);
            QCOMPARE(Form1->PageControlMain->count(), ToursBuilt + 2);
            for (int t = ToursBuilt - 1; t <= ToursBuilt; ++t) {
                Form1->PageControlMain->setCurrentIndex(t + 1);
                for (int k = 1; k < Form1->TourTabs[t]->count(); ++k) {
                    Form1->TourTabs[t]->setCurrentIndex(k);
                    QCoreApplication::sendPostedEvents();
                }
            }
            Form1->resize(Form1->width() + 40, Form1->height() + 30);
            QCoreApplication::sendPostedEvents();
            const int t = ToursBuilt;
            QCOMPARE(Form1->TeamButtons[t][Nteam]->isVisible(), true);
            QCOMPARE(Form1->TourPages[t]->Heading->text(),
                     QStringLiteral("Тур %1 · Вопрос %2").arg(t).arg(Nques));
        }
    }
};

QTEST_MAIN(UndoTest)
#include "ui_undo_test.moc"
