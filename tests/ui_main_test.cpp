// SPDX-License-Identifier: GPL-3.0-or-later
// The main window before and around the tours: start-up, the parameters page with its live
// figures and colours, the player actions, loading and writing files, the results page, closing.
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSemaphore>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "AboutBox.h"
#include "PlanMaker.h"
#include "QtRussian.h"
#include "TourData.h"
#include "Unit1.h"
#include "Unit2.h"
#include "window_support.h"

using namespace TourData;

namespace {

// The colour the LDummy and LTour labels take while their rule is broken. When the rule holds they
// have the button colour of their own palette.
const QColor SkyBlue(166, 202, 240);

// The label's fill is its Window colour; ButtonFace reads the neutral colour from the same
// palette, so the checks do not depend on the desktop's theme.
QColor Background(const QLabel* label) { return label->palette().color(QPalette::Window); }
QColor ButtonFace(const QLabel* label) { return label->palette().color(QPalette::Button); }

}  // namespace

// Each test gets fresh forms from CreateForms and drops them in cleanup. The window's questions
// and boxes are function members (ShowError, ConfirmClose, AskPlayerFileName, ExecPlayerDialog and
// others), which the tests replace so that nothing waits for an operator. Actions are triggered as
// the toolbar would, and the results are read from the core's globals, the labels and the grid.
class MainWindowTest : public QObject {
    Q_OBJECT

    QStringList errors;

    // Registers players through the AddPlayer action, the dialog confirmed with OK.
    void AddPlayers(int count) {
        for (int n = 0; n < count; ++n) {
            // Worked out before the action runs and captured by value; the new player will get
            // this number, and PlayerName(next) lets later checks tell the players apart.
            const int next = Nplayers + 1;
            // Plays the operator's part: fills the exchange variables and reports OK. The last
            // lambda stays in place after the helper returns, so a test that needs other answers
            // sets its own afterwards.
            Form1->ExecPlayerDialog = [next](TForm2*) {
                DlgName = PlayerName(next).toStdString();
                DlgT0 = 0;
                EnterPressed = false;
                return int(QDialog::Accepted);
            };
            // AddPlayer goes off when the seats are exactly full, so the helper cannot go past
            // that: with the starting 3 teams of 6 it can add 18. A failure here returns from the
            // helper, not from the test.
            QVERIFY(Form1->AddPlayer->isEnabled());
            Form1->AddPlayer->trigger();
        }
    }

private slots:
    // An empty file name stands for a cancelled file dialog, and closing is agreed to unless a
    // test says otherwise. Errors are gathered as text instead of being shown. The fixed seed
    // makes the draws repeat from run to run.
    void init() {
        CreateForms();
        errors.clear();
        Form1->ShowError = [this](const QString& text) { errors << text; };
        Form1->ConfirmClose = [] { return true; };
        Form1->AskPlayerFileName = [] { return QString(); };
        SeedRandom(7);
    }

    void cleanup() { DestroyForms(); }

    void startUp() {
        QCOMPARE(Form1->windowTitle(), QString("Зельвар"));
        QCOMPARE(Form1->size(), QSize(962, 471));
        QCOMPARE(Form1->PageControlMain->count(), 2);
        QCOMPARE(Form1->PageControlMain->currentIndex(), 0);
        QCOMPARE(Form1->PageControlMain->tabText(0), QString("Параметры"));
        QCOMPARE(Form1->PageControlMain->tabText(1), QString("Результаты"));
        QVERIFY(!Form1->PageControlMain->tabIcon(0).isNull());
        QVERIFY(!Form1->PageControlMain->tabIcon(1).isNull());

        QCOMPARE(Form1->SpNteam->value(), 3);
        QCOMPARE(Form1->SpNteam->maximum(), 35);
        QCOMPARE(Form1->CbNinte->currentText(), QString("6"));
        QCOMPARE(Form1->CbNqint->currentText(), QString("4"));
        QCOMPARE(Form1->SpNques->value(), 48);
        QCOMPARE(Form1->SpNques->minimum(), 12);
        QCOMPARE(Form1->SpNques->maximum(), 80);

        QCOMPARE(Form1->LRegPl->text(), QString("Зарегистрировано игроков: 0"));
        // 3 teams of 6 give 18 seats and nobody is registered, so all 18 are empty. That is more
        // than the 3 teams can carry, hence the blue label and the disabled BuildTour below.
        QCOMPARE(Form1->LDummy->text(), QString("Число болванов: 18"));
        QCOMPARE(Background(Form1->LDummy), SkyBlue);
        QCOMPARE(Form1->LTour->text(), QString("Количество туров: 12"));
        QCOMPARE(Background(Form1->LTour), ButtonFace(Form1->LTour));
        // 48 questions by 4 make 12 tours with nothing left over, so the second line, for the
        // longer tours, stays empty.
        QCOMPARE(Form1->LTourDat1->text(), QString("12 туров; 4 вопросов в туре"));
        QCOMPARE(Form1->LTourDat2->text(), QString());

        QVERIFY(!Form1->BuildTour->isEnabled());
        QVERIFY(!Form1->Statistics->isEnabled());
        QVERIFY(Form1->AcOpenFile->isEnabled());
        QVERIFY(Form1->ClearAll->isEnabled());
        QVERIFY(Form1->EditPlayer->isEnabled());
        QVERIFY(Form1->AcSaveRes->isEnabled());
        // isHidden() tells a widget that was hidden on purpose even while its window is not shown;
        // isVisible() would be false for every widget then.
        QVERIFY(Form1->SpeedMINUS->isHidden());
        QVERIFY(Form1->SpeedPLUS->isHidden());
    }

    void actionsCarryHintPictureAndShortcut_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("ClearAll") << "ClearAll"
                                  << "Очистить все" << QKeySequence("Ctrl+Shift+N");
        QTest::newRow("AddPlayer") << "AddPlayer"
                                   << "Добавить игрока" << QKeySequence(Qt::Key_F2);
        QTest::newRow("EditPlayer") << "EditPlayer"
                                    << "Редактирование данных игрока" << QKeySequence(Qt::Key_F3);
        QTest::newRow("AcOpenFile") << "AcOpenFile"
                                    << "Открыть файл с игроками..." << QKeySequence(Qt::Key_F4);
        // The hint carries the number of the tour that would start, here the first, because no
        // tour has been built in this test.
        QTest::newRow("BuildTour") << "BuildTour"
                                   << "Начать 1-ый тур..." << QKeySequence("Ctrl+T");
        QTest::newRow("UndoTour") << "UndoTour"
                                  << "Отменить последний тур" << QKeySequence("Ctrl+Alt+Z");
        QTest::newRow("UndoMark") << "UndoMark"
                                  << "Отменить последнюю отметку" << QKeySequence("Ctrl+Z");
        QTest::newRow("RedoMark") << "RedoMark"
                                  << "Повторить отменённую отметку" << QKeySequence("Ctrl+Shift+Z");
        QTest::newRow("RoomFullScreen")
            << "RoomFullScreen"
            << "Табло: во весь экран или в окне" << QKeySequence(Qt::Key_F11);
        QTest::newRow("Statistics")
            << "Statistics"
            << "Вывести файл со статистикой" << QKeySequence("Ctrl+Shift+R");
        QTest::newRow("AcSaveRes") << "AcSaveRes"
                                   << "Вывести файл с результатами" << QKeySequence("Ctrl+R");
        QTest::newRow("AcShowRoom") << "AcShowRoom"
                                    << "Показать табло" << QKeySequence(Qt::Key_F5);
        QTest::newRow("ShowRoomLineups") << "ShowRoomLineups"
                                         << "Табло: составы" << QKeySequence(Qt::Key_F6);
        QTest::newRow("ShowRoomStandings") << "ShowRoomStandings"
                                           << "Табло: таблица" << QKeySequence(Qt::Key_F7);
        QTest::newRow("AcPrintLineups") << "AcPrintLineups"
                                        << "Печать составов тура..." << QKeySequence("Ctrl+P");
        QTest::newRow("AcPrintStandings") << "AcPrintStandings"
                                          << "Печать таблицы..." << QKeySequence("Ctrl+Shift+P");
        QTest::newRow("AcRoomServer") << "AcRoomServer"
                                      << "Табло в телефонах" << QKeySequence(Qt::Key_F8);
        QTest::newRow("About") << "About"
                               << "О программе" << QKeySequence(Qt::Key_F1);
    }

    void actionsCarryHintPictureAndShortcut() {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        QFETCH(QKeySequence, shortcut);
        // Looks up the action by the name in the data row. Each row's name must be a key here,
        // since an unknown one gives a null pointer and the next check dereferences it.
        const QHash<QString, QAction*> actions{{"ClearAll", Form1->ClearAll},
                                               {"AddPlayer", Form1->AddPlayer},
                                               {"EditPlayer", Form1->EditPlayer},
                                               {"AcOpenFile", Form1->AcOpenFile},
                                               {"BuildTour", Form1->BuildTour},
                                               {"UndoTour", Form1->UndoTour},
                                               {"UndoMark", Form1->UndoMark},
                                               {"RedoMark", Form1->RedoMark},
                                               {"RoomFullScreen", Form1->RoomFullScreen},
                                               {"Statistics", Form1->Statistics},
                                               {"AcSaveRes", Form1->AcSaveRes},
                                               {"AcShowRoom", Form1->AcShowRoom},
                                               {"ShowRoomLineups", Form1->ShowRoomLineups},
                                               {"ShowRoomStandings", Form1->ShowRoomStandings},
                                               {"AcPrintLineups", Form1->AcPrintLineups},
                                               {"AcPrintStandings", Form1->AcPrintStandings},
                                               {"AcRoomServer", Form1->AcRoomServer},
                                               {"About", Form1->About->Action}};
        QAction* action = actions.value(name);
        QCOMPARE(action->text(), hint);
        QCOMPARE(action->shortcut(), shortcut);
        // The tooltip is the hint with the shortcut in brackets, as in "Показать табло (F5)".
        // NativeText writes the keys the way the platform does, so the expected text is built here
        // and not spelled out.
        QCOMPARE(action->toolTip(), shortcut.isEmpty()
                                        ? hint
                                        : QStringLiteral("%1 (%2)").arg(
                                              hint, shortcut.toString(QKeySequence::NativeText)));
        QVERIFY(!action->icon().isNull());
        // An icon can be non-null although its picture does not load; rendering it at the
        // toolbar's own size proves that there is something to draw.
        QVERIFY(!action->icon().pixmap(32, 32).isNull());
    }

    void toolBarOrder() {
        QList<QAction*> buttons;
        int separators = 0;
        // Sorts the toolbar's actions into separators and those shown by a tool button; other
        // widgets on the bar count as neither. The order of the list is the order on screen.
        for (QAction* action : Form1->ToolBar1->actions()) {
            if (action->isSeparator()) {
                ++separators;
            } else if (qobject_cast<QToolButton*>(Form1->ToolBar1->widgetForAction(action))) {
                buttons << action;
                auto* button = qobject_cast<QToolButton*>(Form1->ToolBar1->widgetForAction(action));
                // Without auto-raise a button keeps its frame when the mouse is elsewhere.
                QVERIFY(!button->autoRaise());
            }
        }
        const QList<QAction*> expected{
            Form1->AddPlayer,         Form1->EditPlayer,       Form1->AcOpenFile,
            Form1->ClearAll,          Form1->BuildTour,        Form1->UndoTour,
            Form1->UndoMark,          Form1->RedoMark,         Form1->Statistics,
            Form1->AcSaveRes,         Form1->AcShowRoom,       Form1->ShowRoomLineups,
            Form1->ShowRoomStandings, Form1->ShowRoomNames,    Form1->AcRoomServer,
            Form1->AcPrintLineups,    Form1->AcOpenTournament, Form1->AcSaveCopy,
            Form1->About->Action};
        QCOMPARE(buttons, expected);
        QCOMPARE(separators, 10);
        QCOMPARE(Form1->ToolBar1->iconSize(), QSize(32, 32));
    }

    // F1 shows what the program is and which version runs, on any page.
    void aboutBoxOnF1() {
        QStringList shown;
        // Catches the text the box would show; the real one would hold up the test until it was
        // closed.
        Form1->About->Show = [&shown](const QString& text) { shown << text; };
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // Leaves the parameters page, so the key has to work through the window and not through
        // the first page.
        Form1->PageControlMain->setCurrentIndex(1);
        QTest::keyClick(Form1, Qt::Key_F1);
        QCOMPARE(shown.size(), 1);
        // The version is a macro joined to the literal by the compiler, so it must be defined as a
        // quoted string.
        QVERIFY(shown.first().contains("Зельвар " ZELVAR_VERSION));
        QVERIFY(shown.first().contains("турнира знатоков"));
        QVERIFY(shown.first().contains("GPL-3.0-or-later"));
    }

    // Without the toolbar no tour could be started and no file written: a right-click on it
    // offers nothing that would hide it.
    void toolBarCannotBeHidden() {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        const QPoint inside(5, 5);
        // The event needs the position both inside the toolbar and on the screen. By default
        // QMainWindow answers it with a menu that can switch toolbars off, and that menu would be
        // the active popup.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inside,
                                     Form1->ToolBar1->mapToGlobal(inside));
        QApplication::sendEvent(Form1->ToolBar1, &rightClick);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QVERIFY(Form1->ToolBar1->isVisible());
    }

    // The seat figure follows the inputs and the players as they change.
    void seatRule_data() {
        // Empty seats are teams times players per team, less the registered players, and in these
        // rows the rule holds from 0 up to the number of teams. inteIndex 0, 1 and 2 stand for 4,
        // 5 and 6 a team: 4 x 5 - 14 = 6 is more than 4 teams, so that rule fails.
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("inteIndex");
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("dummies");
        QTest::addColumn<bool>("holds");
        QTest::addColumn<bool>("canBuild");
        QTest::addColumn<bool>("canAdd");
        QTest::newRow("3x6, 18 players") << 3 << 2 << 18 << "0" << true << true << false;
        QTest::newRow("4x6, 20 players") << 4 << 2 << 20 << "4" << true << true << true;
        // 24 - 25 = -1: one player too many breaks the rule and blocks the tour, yet AddPlayer
        // stays on, because it goes off at exactly 0.
        QTest::newRow("4x6, 25 players") << 4 << 2 << 25 << "-1" << false << false << true;
        QTest::newRow("4x4, 13 players") << 4 << 0 << 13 << "3" << true << true << true;
        QTest::newRow("4x5, 14 players") << 4 << 1 << 14 << "6" << false << false << true;
        // 0 x 6 - 0 = 0 satisfies the seat rule, but a tour needs teams, so BuildTour stays off
        // all the same.
        QTest::newRow("no teams, no players") << 0 << 2 << 0 << "0" << true << false << false;
    }

    void seatRule() {
        QFETCH(int, teams);
        QFETCH(int, inteIndex);
        QFETCH(int, players);
        QFETCH(QString, dummies);
        QFETCH(bool, holds);
        QFETCH(bool, canBuild);
        QFETCH(bool, canAdd);
        // At the starting 6 a team this makes 210 seats, so AddPlayer stays enabled however many
        // players the row asks for.
        Form1->SpNteam->setValue(35);  // room for every player while they are added
        AddPlayers(players);
        Form1->SpNteam->setValue(teams);
        Form1->CbNinte->setCurrentIndex(inteIndex);
        QCOMPARE(Nteam, teams);
        QCOMPARE(Form1->LRegPl->text(),
                 QStringLiteral("Зарегистрировано игроков: %1").arg(players));
        QCOMPARE(Form1->LDummy->text(), "Число болванов: " + dummies);
        // Both sides are checked: blue when the rule is broken, and back to the neutral colour
        // when it holds, so a label left in the wrong state is noticed.
        QCOMPARE(Background(Form1->LDummy) == SkyBlue, !holds);
        if (holds) QCOMPARE(Background(Form1->LDummy), ButtonFace(Form1->LDummy));
        QCOMPARE(Form1->BuildTour->isEnabled(), canBuild);
        QCOMPARE(Form1->AddPlayer->isEnabled(), canAdd);
    }

    // Tours are questions divided by questions per tour, rounded down, and each question left over
    // makes one tour longer. 50 by 4 gives 12 tours and 2 left over: 10 x 4 + 2 x 5 = 50.
    // qintIndex 0 to 3 stand for 3 to 6 questions.
    void tourRule_data() {
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("qintIndex");
        QTest::addColumn<QString>("tours");
        QTest::addColumn<QString>("regular");
        QTest::addColumn<QString>("longTours");
        QTest::addColumn<bool>("holds");
        QTest::newRow("50 by 4") << 50 << 1 << "12"
                                 << "10 туров; 4 вопросов в туре"
                                 << "2 туров; 5 вопросов в туре" << true;
        // 17 / 6 gives 2 tours with 5 questions left over, more than there are tours to take them.
        // The count of regular tours falls to 2 - 5 = -3, which is what breaks the rule.
        QTest::newRow("17 by 6") << 17 << 3 << "2"
                                 << "-3 туров; 6 вопросов в туре"
                                 << "5 туров; 7 вопросов в туре" << false;
        QTest::newRow("80 by 3") << 80 << 0 << "26"
                                 << "24 туров; 3 вопросов в туре"
                                 << "2 туров; 4 вопросов в туре" << true;
        QTest::newRow("48 by 4") << 48 << 1 << "12"
                                 << "12 туров; 4 вопросов в туре"
                                 << "" << true;
    }

    void tourRule() {
        QFETCH(int, questions);
        QFETCH(int, qintIndex);
        QFETCH(QString, tours);
        QFETCH(QString, regular);
        QFETCH(QString, longTours);
        QFETCH(bool, holds);
        // 18 players fill the 3 x 6 seats, so the seat rule holds and BuildTour depends on the
        // tour rule alone.
        AddPlayers(18);
        Form1->CbNqint->setCurrentIndex(qintIndex);
        Form1->SpNques->setValue(questions);
        QCOMPARE(Form1->LTour->text(), "Количество туров: " + tours);
        QCOMPARE(Form1->LTourDat1->text(), regular);
        QCOMPARE(Form1->LTourDat2->text(), longTours);
        QCOMPARE(Background(Form1->LTour) == SkyBlue, !holds);
        QCOMPARE(Form1->BuildTour->isEnabled(), holds);
        QCOMPARE(ToursValid(), holds);
    }

    // A reset puts the inputs back without running their handlers and leaves AddPlayer alone.
    void clearAllAfterPlayers() {
        AddPlayers(18);
        QVERIFY(!Form1->AddPlayer->isEnabled());
        // 50 questions bring up the line about longer tours, so its being empty after the reset
        // means something.
        Form1->SpNques->setValue(50);
        Form1->ClearAll->trigger();
        QCOMPARE(Nplayers, 0);
        QCOMPARE(Nques, 48);
        QCOMPARE(Form1->SpNques->value(), 48);
        QCOMPARE(Form1->LDummy->text(), QString("Число болванов: 18"));
        QCOMPARE(Background(Form1->LDummy), SkyBlue);
        QCOMPARE(Form1->LRegPl->text(), QString("Зарегистрировано игроков: 0"));
        QCOMPARE(Form1->LTourDat2->text(), QString());
        QCOMPARE(Form1->StringGridRez->rowCount(), 0);
        // 18 seats are free again, but AddPlayer was off before the reset and stays so until an
        // input's handler runs. Changing the teams below does that.
        QVERIFY(!Form1->AddPlayer->isEnabled());
        QVERIFY(!Form1->BuildTour->isEnabled());
        Form1->SpNteam->setValue(4);
        QVERIFY(Form1->AddPlayer->isEnabled());
    }

    // After a reset the tour rule holds again, and its label says so at once.
    void clearAllRepaintsTheTourRule() {
        // 17 questions by 6 break the rule, as in tourRule_data, so the label is blue before the
        // reset.
        Form1->CbNqint->setCurrentIndex(3);
        Form1->SpNques->setValue(17);
        QCOMPARE(Background(Form1->LTour), SkyBlue);
        Form1->ClearAll->trigger();
        QCOMPARE(Form1->LTour->text(), QString("Количество туров: 12"));
        QCOMPARE(Background(Form1->LTour), ButtonFace(Form1->LTour));
        Form1->AskPlayerFileName = [] { return QString(TEST_DATA_DIR "/players22.txt"); };
        // 4 x 6 = 24 seats for the 22 players of the file leave 2 empty, within the rule. With the
        // seat rule met, an enabled BuildTour shows that the tour rule holds too.
        Form1->SpNteam->setValue(4);
        Form1->AcOpenFile->trigger();
        QVERIFY(Form1->BuildTour->isEnabled());
        QCOMPARE(Background(Form1->LTour), ButtonFace(Form1->LTour));
    }

    void addPlayerByEnterAndRefusals() {
        AddPlayers(2);
        // Confirmed with Enter: the dialog's own result is not OK.
        Form1->ExecPlayerDialog = [](TForm2*) {
            DlgName = "Сидоров";
            DlgT0 = 5;
            EnterPressed = true;
            return int(QDialog::Rejected);
        };
        // EnterPressed alone is enough to confirm, even with a Rejected result. The three players
        // leave 18 - 3 = 15 empty seats.
        Form1->AddPlayer->trigger();
        QCOMPARE(Nplayers, 3);
        QCOMPARE(Players[3].Name, std::string("Сидоров"));
        QCOMPARE(Players[3].T0, 5);
        QCOMPARE(Form1->LDummy->text(), QString("Число болванов: 15"));
        // Cell takes the column before the row and counts the headers as 0, so player 3 is in row
        // 3 and the names are in column 2.
        QCOMPARE(Cell(Form1->StringGridRez, 2, 3), QString("Сидоров"));

        // Closed some other way, or with an empty name: nothing is added.
        Form1->ExecPlayerDialog = [](TForm2*) {
            DlgName = "Петров";
            EnterPressed = false;
            return int(QDialog::Rejected);
        };
        Form1->AddPlayer->trigger();
        Form1->ExecPlayerDialog = [](TForm2*) {
            // Here the result is OK but the name is empty: the player is dropped without an error
            // message.
            DlgName.clear();
            return int(QDialog::Accepted);
        };
        Form1->AddPlayer->trigger();
        QCOMPARE(Nplayers, 3);
        QCOMPARE(Form1->StringGridRez->rowCount(), 3);
        QVERIFY(errors.isEmpty());
    }

    // The real dialog, shown without a modal loop and worked at the keyboard.
    void playerDialogThroughTheMainWindow() {
        AddPlayers(3);
        Form1->ExecPlayerDialog = [](TForm2* dialog) {
            // Shows the dialog and works it inside the replaced call. Return closes it, and
            // result() hands back what a modal run would have returned.
            dialog->show();
            dialog->EditPlayName->setText("Сидоров");
            dialog->SpinT0->setValue(5);
            QTest::keyClick(dialog->EditPlayName, Qt::Key_Return);
            return dialog->result();
        };
        Form1->AddPlayer->trigger();
        QCOMPARE(Nplayers, 4);
        QCOMPARE(Players[4].Name, std::string("Сидоров"));
        QCOMPARE(Players[4].T0, 5);
        QCOMPARE(Players[4].Place, 4);
        QCOMPARE(Form1->LDummy->text(), QString("Число болванов: 14"));
        QCOMPARE(Cell(Form1->StringGridRez, 2, 4), QString("Сидоров"));

        // Opened again and closed without confirming: nothing is added.
        Form1->ExecPlayerDialog = [](TForm2* dialog) {
            dialog->show();
            dialog->EditPlayName->setText("Лишний");
            // The fields hold a complete player by now, so leaving Nplayers at 4 shows that the
            // cancel itself counts, not a lack of data.
            dialog->reject();
            return dialog->result();
        };
        Form1->AddPlayer->trigger();
        QCOMPARE(Nplayers, 4);

        Form1->ExecPlayerDialog = [](TForm2* dialog) {
            dialog->show();
            dialog->ComboPlayers->setCurrentIndex(2);
            // On failure QCOMPARE runs a plain return, which does not compile in a lambda that
            // returns int, so it sits in a lambda of its own without a result. The outer one goes
            // on after a failure.
            [&] { QCOMPARE(dialog->EditPlayName->text(), PlayerName(3)); }();
            dialog->EditPlayName->setText("Третий");
            dialog->ButtonOK->click();
            return dialog->result();
        };
        Form1->EditPlayer->trigger();
        QCOMPARE(Players[3].Name, std::string("Третий"));
        // A neighbour is checked as well, because mixing up the combo's index from 0 and the
        // player's number from 1 would change player 2 instead.
        QCOMPARE(Players[2].Name, PlayerName(2).toStdString());
        QCOMPARE(Cell(Form1->StringGridRez, 2, 3), QString("Третий"));
    }

    void twoHundredFiftySixthPlayerRefused() {
        // Registers straight in the core, without the window knowing, so CalcPlayers has to be
        // triggered before its figures and actions follow.
        for (int i = 1; i <= MaxPlayers; ++i)
            QVERIFY(RegisterPlayer(PlayerName(i).toStdString(), 0));
        Form1->CalcPlayers->trigger();
        // 18 - 255 = -237 empty seats, and AddPlayer goes off at 0. The refusal must therefore
        // come from the registration itself.
        QVERIFY(Form1->AddPlayer->isEnabled());  // 255 players never fill 18 seats exactly
        Form1->ExecPlayerDialog = [](TForm2*) {
            DlgName = "Лишний";
            return int(QDialog::Accepted);
        };
        Form1->AddPlayer->trigger();
        QCOMPARE(Nplayers, MaxPlayers);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains("255"));
        // The last place still holds its own player; the refused one has not overwritten it.
        QCOMPARE(Players[MaxPlayers].Name, PlayerName(MaxPlayers).toStdString());
    }

    void editPlayer() {
        AddPlayers(4);
        Form1->ExecPlayerDialog = [](TForm2*) {
            DlgName = "Новое имя";
            DlgT0 = 9;
            // The number counts from 1, so this is the third player; the names on both sides of it
            // are checked to be unchanged.
            DlgSel = 3;
            return int(QDialog::Accepted);
        };
        Form1->EditPlayer->trigger();
        QCOMPARE(Players[3].Name, std::string("Новое имя"));
        QCOMPARE(Players[3].T0, 9);
        QCOMPARE(Players[2].Name, PlayerName(2).toStdString());
        QCOMPARE(Players[4].Name, PlayerName(4).toStdString());
        QCOMPARE(Cell(Form1->StringGridRez, 2, 3), QString("Новое имя"));
        // EditPlayer has switched the dialog to its edit mode; after AddPlayers the flag stood for
        // adding.
        QVERIFY(!AddMode);

        // No such player: nothing changes.
        Form1->ExecPlayerDialog = [](TForm2*) {
            DlgName = "Никто";
            // One past the 4 registered players. The number must be checked before use, or the
            // edit would write a name into a place that belongs to nobody.
            DlgSel = 5;
            return int(QDialog::Accepted);
        };
        Form1->EditPlayer->trigger();
        QCOMPARE(Players[5].Name, std::string());
        QCOMPARE(Nplayers, 4);
    }

    // Needs the real player file loader.
    void loadPlayerFile() {
        // Players registered by hand before the load. The file takes their place instead of being
        // added to them, so 22 are expected and not 27.
        AddPlayers(5);
        Form1->SpNteam->setValue(4);
        Form1->AskPlayerFileName = [] { return QString(TEST_DATA_DIR "/players22.txt"); };
        Form1->AcOpenFile->trigger();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(Nplayers, 22);
        QCOMPARE(Players[1].Name, std::string("Абрамов"));
        QCOMPARE(Players[22].Name, std::string("Цветкова"));
        QCOMPARE(Form1->LRegPl->text(), QString("Зарегистрировано игроков: 22"));
        // 4 teams of 6 make 24 seats, 22 of them taken.
        QCOMPARE(Form1->LDummy->text(), QString("Число болванов: 2"));
        QVERIFY(Form1->BuildTour->isEnabled());
        QCOMPARE(Form1->StringGridRez->rowCount(), 22);
        QCOMPARE(Cell(Form1->StringGridRez, 2, 22), QString("Цветкова"));
    }

    // A list saved in the Windows code page loads readable, and the status bar says how it was
    // read until the next list is loaded.
    void loadWindows1251PlayerFile() {
        // OpenPlayerFile is what follows the file question, so calling it directly needs no answer
        // from AskPlayerFileName.
        Form1->OpenPlayerFile(TEST_DATA_DIR "/players_cp1251.txt");
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(Nplayers, 6);
        QCOMPARE(Cell(Form1->StringGridRez, 2, 1), QString("Иванов"));
        QCOMPARE(Form1->statusBar()->currentMessage(),
                 "Файл " + QDir::toNativeSeparators(TEST_DATA_DIR "/players_cp1251.txt") +
                     " прочитан в кодировке Windows-1251");

        Form1->OpenPlayerFile(TEST_DATA_DIR "/players22.txt");
        // The second list replaces the first, 22 in place of 6, and takes away the note on the
        // code page with it.
        QCOMPARE(Nplayers, 22);
        QCOMPARE(Form1->statusBar()->currentMessage(), QString());
    }

    void openCancelledChangesNothing() {
        AddPlayers(2);
        // Counts the questions, so a cancelled choice can be told from an action that did not ask
        // at all.
        int asked = 0;
        Form1->AskPlayerFileName = [&asked] {
            ++asked;
            return QString();
        };
        Form1->AcOpenFile->trigger();
        QCOMPARE(asked, 1);
        QCOMPARE(Nplayers, 2);
        QVERIFY(errors.isEmpty());
    }

    void unreadablePlayerFile() {
        AddPlayers(2);
        // The folder does not exist, so opening fails on any system. The old players, the grid and
        // the label all survive: a failed load must not have emptied them first.
        Form1->OpenPlayerFile(QDir::temp().filePath("no-such-folder-zelvar/players.txt"));
        QCOMPARE(errors.size(), 1);
        // The wording may come from the system, so the text is only required to say something.
        QVERIFY(!errors.first().isEmpty());
        QCOMPARE(Nplayers, 2);
        QCOMPARE(Players[2].Name, PlayerName(2).toStdString());
        QCOMPARE(Form1->StringGridRez->rowCount(), 2);
        QCOMPARE(Form1->LRegPl->text(), QString("Зарегистрировано игроков: 2"));
    }

    // Needs the real writers. The files go to the current folder, and the status bar names them.
    void writeFilesIntoCurrentFolder() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The current folder belongs to the whole process, so it is put back at the end for the
        // tests that follow, before the temporary folder is deleted.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        AddPlayers(18);

        // trigger() on a disabled action does nothing, so no file may appear.
        Form1->Statistics->trigger();  // not before the first tour
        QVERIFY(!QFile::exists(folder.filePath("analys.txt")));

        Form1->AcSaveRes->trigger();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QVERIFY(QFile::exists(folder.filePath("tmp.html")));
        QFile csv(folder.filePath("out.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // One line for each of the 18 players and no heading line; line ends are CR LF on every
        // platform, which is why the file is opened without text conversion.
        QCOMPARE(csv.readAll().count("\r\n"), 18);
        const QString message = Form1->statusBar()->currentMessage();
        // The message must name both files with their full paths, so the operator can find them
        // without knowing the current folder.
        QVERIFY(message.contains(QDir(folder.path()).absoluteFilePath("tmp.html")));
        QVERIFY(message.contains(QDir(folder.path()).absoluteFilePath("out.csv")));

        Form1->BuildTour->trigger();
        Form1->Statistics->trigger();
        QFile pairs(folder.filePath("analys.txt"));
        QVERIFY(pairs.open(QIODevice::ReadOnly));
        QCOMPARE(pairs.readAll().count("\r\n"), 18);
        QVERIFY(Form1->statusBar()->currentMessage().contains(
            QDir(folder.path()).absoluteFilePath("analys.txt")));
        QVERIFY(QDir::setCurrent(previous));
    }

    // A folder that is gone cannot be written, whoever runs the tests.
    void unwritableFolder() {
        const QString previous = QDir::currentPath();
        {
            // The folder is deleted at the closing brace while it is still the current one, which
            // leaves the process in a place where no file can be created.
            QTemporaryDir folder;
            QVERIFY(QDir::setCurrent(folder.path()));
        }
        AddPlayers(18);
        Form1->BuildTour->trigger();
        // A message put there beforehand: finding it unchanged at the end shows that a failed
        // write does not announce a file.
        Form1->statusBar()->showMessage("before");
        Form1->AcSaveRes->trigger();
        // One message for the whole action, although it writes two files when it succeeds.
        // Statistics then adds the second.
        QCOMPARE(errors.size(), 1);
        Form1->Statistics->trigger();
        QCOMPARE(errors.size(), 2);
        QCOMPARE(Form1->statusBar()->currentMessage(), QString("before"));
        QVERIFY(QDir::setCurrent(previous));
    }

    void availabilityAfterFirstTour() {
        // 17 of 18 seats leave one empty, within the rule for 3 teams, so the tour can start and
        // AddPlayer still has a seat to offer.
        AddPlayers(17);  // one seat stays empty
        Form1->BuildTour->trigger();
        QCOMPARE(ToursBuilt, 1);
        // The draw rests on teams, seats and question counts, so the inputs are locked once a tour
        // exists, and so are loading and resetting, which would replace the players. Editing and
        // saving stay open.
        QVERIFY(!Form1->GroupBoxIn->isEnabled());
        QVERIFY(!Form1->GroupBoxOut->isEnabled());
        QVERIFY(!Form1->AcOpenFile->isEnabled());
        QVERIFY(!Form1->ClearAll->isEnabled());
        QVERIFY(Form1->Statistics->isEnabled());
        QVERIFY(Form1->EditPlayer->isEnabled());
        QVERIFY(Form1->AcSaveRes->isEnabled());
        QVERIFY(Form1->AddPlayer->isEnabled());
        QVERIFY(Form1->BuildTour->isEnabled());

        // Loading is refused once the draws refer to the players.
        Form1->OpenPlayerFile(TEST_DATA_DIR "/players22.txt");
        QCOMPARE(Nplayers, 17);

        // A late player fills the empty seat: no more seats, AddPlayer goes off.
        AddPlayers(1);
        QCOMPARE(Nplayers, 18);
        QVERIFY(!Form1->AddPlayer->isEnabled());
    }

    void drawChoiceOpenBetweenTours() {
        QComboBox* method = Form1->GroupBoxDraw->Method;
        QCOMPARE(Form1->GroupBoxDraw->title(), QString("Жеребьёвка"));
        QCOMPARE(method->count(), 3);
        QCOMPARE(method->currentText(), QString("Лучшая из 5000 случайных"));
        QCOMPARE(method->itemText(1), QString("Поиск без повторов"));
        QCOMPARE(method->itemText(2), QString("План без повторов"));
        // The index in the combo is also the value of DrawMethod: the first entry is
        // DrawBestOfRandom and the second DrawSearch.
        QCOMPARE(DrawMethod, DrawBestOfRandom);

        // A reset brings back the default.
        method->setCurrentIndex(1);
        QCOMPARE(DrawMethod, DrawSearch);
        Form1->ClearAll->trigger();
        QCOMPARE(method->currentIndex(), 0);
        QCOMPARE(DrawMethod, DrawBestOfRandom);

        Form1->SpNteam->setValue(4);
        // 4 x 6 = 24 seats less 23 players leave one empty, so a short team takes part in each
        // draw compared below.
        AddPlayers(23);  // 4 teams of 6, one short
        Form1->BuildTour->trigger();
        QCOMPARE(ToursBuilt, 1);
        QVERIFY(!Form1->GroupBoxIn->isEnabled());
        // The draw choice sits apart from the locked inputs, because it may change from tour to
        // tour.
        QVERIFY(Form1->GroupBoxDraw->isEnabled());

        // Changed between two tours, the choice draws the next one, and the one after follows a
        // change back.
        for (const int choice : {1, 2, 0}) {
            method->setCurrentIndex(choice);
            const int tour = ToursBuilt + 1;
            DistrRow expected;
            // The expected row comes from calling the core's own draw with a known seed. The seed
            // is set again before BuildTour, so the window's draw meets the same random numbers.
            // The direct call has to come first, while the earlier tours are all that the core
            // has.
            SeedRandom(40 + tour);
            if (choice == 1) {
                SearchDistribution(tour, expected);
            } else if (choice == 2) {
                PlannedDistribution(tour, expected);
            } else {
                BestDistribution(tour, expected);
            }
            SeedRandom(40 + tour);
            Form1->BuildTour->trigger();
            QCOMPARE(ToursBuilt, tour);
            // Whole rows are compared, so a draw made by another method, or random numbers used up
            // on the way, would show.
            QCOMPARE(Distr[tour], expected);
        }
    }

    // Chosen, the plan is made in the background: tour 1 never waits for it, a later tour started
    // before it is made starts once it is, and the line-ups are those the core draws.
    void planMadeInTheBackground() {
        PlannedTours(3, 4, 5);  // another field's plan: this field's is not made yet
        // Starts at 0, so the background job blocks on acquire() until the test releases it. This
        // fixes an order that would otherwise depend on the speed of the machine.
        QSemaphore go;
        // The real job is kept and called from inside the wrapper, so the plan itself is the one
        // the program makes; only its start is delayed.
        const TPlanMaker::Job make = Form1->PlanMaker->Make;
        Form1->PlanMaker->Make = [&go, make](int teams, int perTeam, int tours) {
            go.acquire();
            return make(teams, perTeam, tours);
        };
        // 8 teams of 4 give 32 seats, and 30 players leave 2 empty.
        Form1->SpNteam->setValue(8);
        Form1->CbNinte->setCurrentIndex(0);  // 4 a team
        AddPlayers(30);                      // two short teams
        // Choosing the method is what starts the job; the test waits until the planner reports it
        // as running.
        Form1->GroupBoxDraw->Method->setCurrentIndex(DrawPlanned);
        QTRY_VERIFY(Form1->PlanMaker->Busy());

        // Draws a row directly from the core and sets the same seed again, so that the next
        // BuildTour starts from the same random numbers. It has to be called before the tour is
        // built, except for tour 2.
        const auto draw = [](int tour) {
            DistrRow row{};
            SeedRandom(50 + tour);
            PlannedDistribution(tour, row);
            SeedRandom(50 + tour);
            return row;
        };
        DistrRow expected = draw(1);
        Form1->BuildTour->trigger();
        QCOMPARE(ToursBuilt, 1);
        QCOMPARE(Distr[1], expected);
        // Tour 1 was drawn while the job was still held and no plan existed, which proves that it
        // does not wait.
        QVERIFY(Form1->PlanMaker->Busy());
        QVERIFY(!PlanMade(8, 4, Ntour));

        // The seed draw(2) would leave, 50 + 2 = 52, is set by hand, because draw(2) itself is put
        // off until the plan has been made. The first click then starts no tour but leaves a
        // message in the status bar.
        SeedRandom(52);
        Form1->BuildTour->trigger();
        QCOMPARE(ToursBuilt, 1);  // held for the plan
        QVERIFY(!Form1->statusBar()->currentMessage().isEmpty());
        go.release();
        // Waits with the event loop running, which lets the finished plan reach the window. The
        // held tour then starts without a second click, and the message goes.
        QTRY_COMPARE(ToursBuilt, 2);
        QVERIFY(PlanMade(8, 4, Ntour));
        QCOMPARE(Form1->statusBar()->currentMessage(), QString());
        // Copied before the core draws the row again, so the comparison uses what the window
        // built.
        const DistrRow second = Distr[2];
        QCOMPARE(second, draw(2));

        // With the plan made, each later tour is built within the trigger itself.
        for (int tour = 3; tour <= 5; ++tour) {
            expected = draw(tour);
            Form1->BuildTour->trigger();
            QCOMPARE(ToursBuilt, tour);
            QCOMPARE(Distr[tour], expected);
        }
    }

    void resultsGridBeforeTours() {
        QCOMPARE(Form1->StringGridRez->rowCount(), 0);  // only the header row
        AddPlayers(5);
        QTableWidget* grid = Form1->StringGridRez;
        // Cell counts the row header as column 0, and three fixed columns follow it: Sum, name and
        // R. With 12 tours that makes 12 + 4 = 16, and tour t stands in column 3 + t.
        QCOMPARE(grid->columnCount() + 1, Ntour + 4);
        QCOMPARE(grid->rowCount() + 1, 6);
        QCOMPARE(Cell(grid, 1, 0), QString("Sum"));
        QCOMPARE(Cell(grid, 2, 0), QString("Фамилия"));
        QCOMPARE(Cell(grid, 3, 0), QString("R"));
        QCOMPARE(Cell(grid, 4, 0), QString("Т1"));
        QCOMPARE(Cell(grid, 15, 0), QString("Т12"));
        // The row numbers are the grid's vertical header, not a column, so their width is read
        // from there; columnWidth(0) is the Sum column.
        QCOMPARE(grid->verticalHeader()->width(), 40);
        QCOMPARE(grid->columnWidth(1), 200);
        QCOMPARE(grid->columnWidth(0), 40);
        for (int r = 1; r <= 5; ++r) {
            QCOMPARE(Cell(grid, 0, r), QString::number(r));
            QCOMPARE(Cell(grid, 1, r), QString("0"));
            QCOMPARE(Cell(grid, 2, r), PlayerName(r));
            QCOMPARE(Cell(grid, 3, r), QString("0"));
            for (int t = 1; t <= 12; ++t) QCOMPARE(Cell(grid, 3 + t, r), QString("0"));
        }
        QVERIFY(grid->editTriggers() == QAbstractItemView::NoEditTriggers);
        // The number of tours sets the columns.
        Form1->SpNques->setValue(80);
        // The grid takes its columns when ChangeResTab runs. 80 questions by 4 make 20 tours, so
        // 20 + 4 = 24 columns, the last one at 3 + 20 = 23.
        Form1->ChangeResTab->trigger();
        QCOMPARE(grid->columnCount() + 1, 24);
        QCOMPARE(Cell(grid, 23, 0), QString("Т20"));
    }

    // The shortcuts reach their actions from the window; after the first tour the focus stays
    // in the window, where Ctrl+Tab goes on to the tour's page.
    void shortcutsAndFocusAfterTheFirstTour() {
        Form1->show();
        // Shortcuts and focusWidget() depend on the window being active, so the test waits for
        // that first.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        AddPlayers(18);
        Form1->SpNteam->setFocus();
        // Sent to the spin box that has the focus, so the key must get past the field to reach the
        // window's action.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(ToursBuilt, 1);
        QCOMPARE(Form1->PageControlMain->currentIndex(), 2);  // the new tour
        // The first tour locks the group that held the spin box, and a disabled widget loses the
        // focus. The window has to give it to the new page, or the next keys would go nowhere.
        QCOMPARE(QApplication::focusWidget(), Form1->TourTabs[1]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        // From the last page, index 2, Ctrl+Tab goes round to the first.
        QCOMPARE(Form1->PageControlMain->currentIndex(), 0);
        QWidget* focus = QApplication::focusWidget();
        // Most inputs of this page are locked now, so the focus has to land on something inside
        // the window that is enabled; otherwise the next Ctrl+Tab would be lost.
        QVERIFY(focus && Form1->isAncestorOf(focus) && focus->isEnabled());
        QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(Form1->PageControlMain->currentIndex(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(Form1->PageControlMain->currentIndex(), 2);
        QCOMPARE(QApplication::focusWidget(), Form1->TourTabs[1]);

        int edits = 0;
        Form1->ExecPlayerDialog = [&](TForm2* dialog) {
            ++edits;
            // Parented to the main window, the dialog opens over it.
            return dialog->parentWidget() == Form1 ? int(QDialog::Rejected) : -1;
        };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        QCOMPARE(edits, 1);
        // After the dialog the focus is back where it was, so the operator can go on marking from
        // the keyboard.
        QCOMPARE(QApplication::focusWidget(), Form1->TourTabs[1]);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z,
                        Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(ToursBuilt, 0);
        // Undoing the tour takes away the page that had the focus, so the focus widget is asked
        // for again and not taken from the earlier pointer.
        focus = QApplication::focusWidget();
        QVERIFY(focus && Form1->isAncestorOf(focus) && focus->isEnabled());
    }

    // "Очистить все" asks before it drops registered players; with none it resets at once.
    void clearAllAsksWhilePlayersAreRegistered() {
        int asked = 0;
        bool answer = false;
        // Both values are captured by reference, so the test can change the answer between two
        // triggers without replacing the function.
        Form1->ConfirmClearAll = [&] {
            ++asked;
            return answer;
        };
        Form1->SpNteam->setValue(5);
        Form1->ClearAll->trigger();
        QCOMPARE(asked, 0);
        // Back from 5 to 3 teams with no question asked: without players there is nothing to lose.
        QCOMPARE(Form1->SpNteam->value(), 3);

        AddPlayers(2);
        Form1->ClearAll->trigger();
        QCOMPARE(asked, 1);
        // After a No the players and their label are as before; the same action then works once
        // the answer is Yes.
        QCOMPARE(Nplayers, 2);
        QCOMPARE(Form1->LRegPl->text(), QString("Зарегистрировано игроков: 2"));
        answer = true;
        Form1->ClearAll->trigger();
        QCOMPARE(asked, 2);
        QCOMPARE(Nplayers, 0);
        QCOMPARE(Form1->StringGridRez->rowCount(), 0);
    }

    // Qt's own buttons speak Russian once its translation is installed, as the program does.
    void qtDialogsInRussian() {
        QVERIFY(InstallQtRussian());
        QMessageBox box(QMessageBox::Question, "Зельвар", "?", QMessageBox::Yes | QMessageBox::No);
        // The captions may mark their shortcut letter with &, so it is removed before comparing.
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&'), QString("Да"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove('&'), QString("Нет"));
        // These two texts belong to Qt's own contexts, so they come out in Russian only if the
        // installed translation carries them. They are looked up directly because no dialog is
        // opened here.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel").remove('&'),
                 QString("Отмена"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open").remove('&'),
                 QString("Открыть"));
    }

    void closeAsksOnlyOnceToursStarted() {
        int asked = 0;
        bool answer = false;
        Form1->ConfirmClose = [&] {
            ++asked;
            return answer;
        };
        Form1->show();
        // close() returns whether the window agreed. Before the first tour it does so without a
        // question, even though the answer is set to No.
        QVERIFY(Form1->close());
        QCOMPARE(asked, 0);

        Form1->show();
        AddPlayers(18);
        Form1->BuildTour->trigger();
        // A No refuses the close and leaves the window on screen. The next attempt asks again,
        // which brings the count to 2.
        QVERIFY(!Form1->close());
        QCOMPARE(asked, 1);
        QVERIFY(Form1->isVisible());
        answer = true;
        QVERIFY(Form1->close());
        QCOMPARE(asked, 2);
    }
};

// As the test class is defined in this .cpp, its moc output is included below.
QTEST_MAIN(MainWindowTest)
#include "ui_main_test.moc"
