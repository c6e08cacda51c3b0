// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's marks: one step per toggled answer on an undo stack, each step committed to
// the tournament file and reported with its tour and question, and the rule that keys and
// clicks arriving as the window comes forward mark nothing.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QUndoStack>
#include <functional>

#include "ActionHint.h"
#include "Pictures.h"
#include "Unit1.h"

using namespace TourData;

namespace {

constexpr int ReportShownFor = 5000;  // ms

QString MarkReport(int tour, int q, int team, bool marked) {
    return QStringLiteral("Тур %1, вопрос %2: команда %3 — %4")
        .arg(tour)
        .arg(q)
        .arg(team)
        .arg(marked ? QStringLiteral("ответ отмечен") : QStringLiteral("отметка снята"));
}

// A toggle is its own inverse: undoing and redoing it both toggle the same mark again.
class TMarkCommand : public QUndoCommand {
public:
    TMarkCommand(int tour, int k, int team, std::function<bool(const QString&)> apply)
        : apply_(std::move(apply)) {
        setText(QStringLiteral("тур %1, вопрос %2, команда %3")
                    .arg(tour)
                    .arg(QuestionIndex(tour, k))
                    .arg(team));
    }
    void undo() override { apply_(QStringLiteral("Отменено. ")); }
    void redo() override {
        if (made_) apply_(QStringLiteral("Сделано снова. "));
        made_ = true;  // pushed after it was made
    }

private:
    std::function<bool(const QString&)> apply_;
    bool made_ = false;
};

}  // namespace

void TForm1::BuildMarkActions() {
    Marks = new QUndoStack(this);
    UndoMark = new QAction(this);
    UndoMark->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    SetHint(UndoMark, "Отменить последнюю отметку");
    UndoMark->setIcon(Picture("mark-undo"));
    RedoMark = new QAction(this);
    RedoMark->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    SetHint(RedoMark, "Повторить отменённую отметку");
    RedoMark->setIcon(Picture("mark-redo"));
    for (QAction* action : {UndoMark, RedoMark}) {
        action->setEnabled(false);
        addAction(action);
    }
    connect(Marks, &QUndoStack::canUndoChanged, UndoMark, &QAction::setEnabled);
    connect(Marks, &QUndoStack::canRedoChanged, RedoMark, &QAction::setEnabled);
    connect(UndoMark, &QAction::triggered, this, &TForm1::UndoMarkExecute);
    connect(RedoMark, &QAction::triggered, this, &TForm1::RedoMarkExecute);

    Now = [] {
        static QElapsedTimer clock;
        if (!clock.isValid()) clock.start();
        return clock.elapsed();
    };
}

void TForm1::PressBtnExecute(int team) { MarkTeam(CurTour, team); }

void TForm1::MarkTeam(int tour, int team) {
    if (tour < 1 || tour > ToursBuilt || !TourPages[tour]) return;
    const int k = TourTabs[tour]->currentIndex();
    auto apply = [this, tour, k, team](const QString& how) {
        return ApplyMark(tour, k, team, how);
    };
    if (apply(QString())) Marks->push(new TMarkCommand(tour, k, team, apply));
}

void TForm1::ShowQuestion(int tour, int k) {
    if (PageControlMain->currentIndex() != tour + 1) PageControlMain->setCurrentIndex(tour + 1);
    TourTabs[tour]->setCurrentIndex(k);
    if (!TourSheets[tour]->isAncestorOf(QApplication::focusWidget())) TourTabs[tour]->setFocus();
}

bool TForm1::ApplyMark(int tour, int k, int team, const QString& how) {
    if (tour < 1 || tour > ToursBuilt || !TourPages[tour] || k < 1) return false;
    const int q = QuestionIndex(tour, k);
    applyingMark = true;
    ShowQuestion(tour, k);
    bool made = TourPages[tour]->Press(team);
    const std::uint8_t now = Answer[team][q];
    if (made) {
        emit TournamentChanged();       // committed before anything else happens
        made = Answer[team][q] == now;  // a failed commit took the mark back
    }
    applyingMark = false;
    if (made) statusBar()->showMessage(how + MarkReport(tour, q, team, now == 1), ReportShownFor);
    return made;
}

void TForm1::UndoMarkExecute() {
    Marks->undo();
    if (marksStale) ForgetMarks();
}

void TForm1::RedoMarkExecute() {
    Marks->redo();
    if (marksStale) ForgetMarks();
}

void TForm1::ForgetMarks() {
    // Read anew while a step runs, the stack is cleared once that step has returned.
    if (applyingMark) {
        marksStale = true;
        return;
    }
    marksStale = false;
    Marks->clear();
}

QString TForm1::MarkingMuted() const {
    if (!isActiveWindow()) return QStringLiteral("Окно не активно: ничего не отмечено");
    if (Now() < quietUntil)
        return QStringLiteral("Окно только что стало активным: ничего не отмечено");
    return {};
}

void TForm1::MuteMarkingBriefly() { quietUntil = Now() + QuietAfterActivation; }

bool TForm1::event(QEvent* event) {
    // Keys typed for a window just closed and the click that only brings this one forward.
    if (event->type() == QEvent::WindowActivate) MuteMarkingBriefly();
    return QMainWindow::event(event);
}
