// SPDX-License-Identifier: GPL-3.0-or-later
// The tournament file through the windows: the resume question at start (Yes and No), a
// tournament with started tours opened with its pages, marks and standings, a refused file that
// changes nothing, a failed commit taken back on screen; the start with a relative name, a
// missing folder, a vanished last tournament, the last one held by another running program, the
// old settings file. The data and settings folders are temporary ones.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "ProgramSettings.h"
#include "RecentTournaments.h"
#include "TourStore.h"
#include "TournamentFile.h"
#include "random_game.h"
#include "window_support.h"

using namespace TourData;

namespace {

// What the window shows of a tournament: the pages, every tour page's line-ups and question
// marks, the standings, the state of the inputs and actions. Looks at every page in turn.
QStringList Shown() {
    QStringList shown;
    shown << QString::number(Form1->PageControlMain->count())
          << QString::number(Form1->GroupBoxIn->isEnabled())
          << QString::number(Form1->BuildTour->isEnabled()) << Form1->BuildTour->toolTip()
          << QString::number(Form1->UndoTour->isEnabled());
    for (int t = 1; t <= ToursBuilt; ++t) {
        Form1->PageControlMain->setCurrentIndex(t + 1);  // as the operator looks at it
        QTabBar* tabs = Form1->TourTabs[t];
        const int tab = tabs->currentIndex();
        for (int k = 0; k < tabs->count(); ++k) {
            tabs->setCurrentIndex(k);
            const QTableWidget* grid = Form1->TourGrids[t];
            for (int r = 0; r <= grid->rowCount(); ++r) {
                for (int c = 0; c <= grid->columnCount(); ++c) shown << Cell(grid, c, r);
            }
            for (int j = 1; k > 0 && j <= Nteam; ++j)  // the buttons of a question
                shown << QString::number(Form1->TeamButtons[t][j]->isChecked());
        }
        tabs->setCurrentIndex(tab);
    }
    Form1->PageControlMain->setCurrentIndex(1);
    const QTableWidget* standings = Form1->StringGridRez;
    for (int r = 0; r <= standings->rowCount(); ++r) {
        for (int c = 0; c <= standings->columnCount(); ++c) shown << Cell(standings, c, r);
    }
    return shown;
}

}  // namespace

class TournamentFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dataHome;
    QTemporaryDir configHome;
    QStringList errors;
    QStringList questions;
    bool resume = true;

    // The program's start: false when it is to end at once.
    bool StartProgram(const QString& file = QString()) {
        CreateForms();
        Form1->ShowError = [this](const QString& text) { errors << text; };
        Form1->AskResume = [this](const QString& question) {
            questions << question;
            return resume;
        };
        return Form1->TournamentFile->Start(file);
    }

    static QString LastTournament() { return ProgramSettings().value("LastTournament").toString(); }

    // The first 60 actions of a game: parameters, 18 players, two tours with answers marked.
    void PlaySome() {
        const auto actions = GameActions(5);
        for (int i = 0; i < 60; ++i) actions[i]();
        QVERIFY(ToursBuilt >= 2);
    }

    QStringList Tournaments() const {
        return QDir(TTournamentFile::DataFolder()).entryList({"*.zelvar"}, QDir::Files);
    }

private slots:
    void initTestCase() {
        QVERIFY(dataHome.isValid());
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        QVERIFY(configHome.isValid());
        qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
        QCoreApplication::setApplicationName("zelvar");
        QVERIFY(TTournamentFile::DataFolder().startsWith(dataHome.path()));
        QVERIFY(ProgramSettings().fileName().startsWith(configHome.path()));
    }

    void init() {
        QDir(TTournamentFile::DataFolder()).removeRecursively();
        ProgramSettings().clear();
        errors.clear();
        questions.clear();
        resume = true;
    }

    void cleanup() { DestroyForms(); }

    void firstStartKeepsANewTournamentInTheDataFolder() {
        StartProgram();
        QCOMPARE(questions, QStringList());
        QCOMPARE(Tournaments().size(), 1);
        QVERIFY(Tournaments()[0].startsWith("Турнир "));
        QVERIFY(Form1->windowTitle().startsWith(Tournaments()[0]));
        QVERIFY(Form1->statusBar()->currentMessage().contains(Form1->TournamentFile->FileName()));
        // Nothing lost by closing: no question.
        Form1->ConfirmClose = [] { return false; };
        PlaySome();
        QVERIFY(Form1->close());
        QCOMPARE(errors, QStringList());
    }

    void resumeYesBringsBackEverything() {
        StartProgram();
        PlaySome();
        const QStringList before = Shown();
        Form1->PageControlMain->setCurrentIndex(ToursBuilt + 1);
        Form1->TourTabs[ToursBuilt]->setCurrentIndex(2);
        const int page = Form1->PageControlMain->currentIndex();
        const QString file = Form1->TournamentFile->FileName();
        const int tours = ToursBuilt;
        DestroyForms();
        InitData();

        resume = true;
        StartProgram();
        QCOMPARE(questions.size(), 1);
        QVERIFY2(
            questions[0].startsWith(QStringLiteral("Продолжить турнир «%1» (тур %2 из 6, %3 игрок")
                                        .arg(QFileInfo(file).completeBaseName())
                                        .arg(tours)
                                        .arg(Nplayers)),
            qPrintable(questions[0]));
        QVERIFY2(questions[0].contains(QDate::currentDate().toString("dd.MM.yyyy")),
                 qPrintable(questions[0]));
        QCOMPARE(Form1->TournamentFile->FileName(), file);
        QCOMPARE(Form1->PageControlMain->currentIndex(), page);
        QCOMPARE(Form1->TourTabs[tours]->currentIndex(), 2);
        QCOMPARE(Shown(), before);
        QCOMPARE(errors, QStringList());
    }

    // A log left beside the file by another file (copied together onto a stick, say) is set
    // aside, not applied: the evening comes back whole, and the operator is told where it went.
    void strangerBesideTheFileIsSetAsideAndTold() {
        StartProgram();
        PlaySome();
        const QStringList before = Shown();
        const QString file = Form1->TournamentFile->FileName();
        DestroyForms();
        InitData();
        QFile log(file + "-wal");
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(QByteArray(4096, 'x'));
        log.close();

        StartProgram();
        QCOMPARE(Form1->TournamentFile->FileName(), file);
        QCOMPARE(Shown(), before);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QFileInfo(file).fileName() + "-wal") &&
                     errors[0].contains(QStringLiteral("не применён")),
                 qPrintable(errors[0]));
        QVERIFY(!QFile::exists(file + "-wal"));
        QCOMPARE(QFile(file + QStringLiteral("-wal.чужой")).size(), 4096);
    }

    void resumeNoStartsAnotherFileAndKeepsTheOld() {
        StartProgram();
        PlaySome();
        const QString file = Form1->TournamentFile->FileName();
        const QByteArray bytes = [&] {
            DestroyForms();
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        resume = false;
        StartProgram();
        QCOMPARE(questions.size(), 1);
        QVERIFY(Form1->TournamentFile->FileName() != file);
        QCOMPARE(ToursBuilt, 0);
        QCOMPARE(Nplayers, 0);
        QCOMPARE(Form1->PageControlMain->count(), 2);
        QVERIFY(Form1->GroupBoxIn->isEnabled());
        QCOMPARE(Tournaments().size(), 2);
        QFile old(file);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), bytes);
    }

    void openingATournamentShowsItsTours() {
        StartProgram();
        PlaySome();
        const QStringList before = Shown();
        const QString copy = QDir(dataHome.path()).filePath("копия.zelvar");
        QFile::remove(copy);
        Form1->AskCopyFileName = [&] { return copy; };
        Form1->AcSaveCopy->trigger();
        QVERIFY(QFile::exists(copy));

        DestroyForms();
        InitData();
        resume = false;
        StartProgram();
        QCOMPARE(ToursBuilt, 0);

        Form1->AskTournamentFileName = [&] { return copy; };
        Form1->AcOpenTournament->trigger();
        QCOMPARE(Form1->TournamentFile->FileName(), copy);
        QCOMPARE(Shown(), before);
        QCOMPARE(errors, QStringList());
        QVERIFY(Form1->windowTitle().startsWith("копия.zelvar"));
    }

    void refusedFileChangesNothing() {
        StartProgram();
        PlaySome();
        const QStringList before = Shown();
        const QString file = Form1->TournamentFile->FileName();
        const QString text = QDir(dataHome.path()).filePath("игроки.zelvar");
        QFile list(text);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("Иванов 12\n");
        list.close();

        Form1->OpenTournament(text);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains(text));
        QVERIFY(errors[0].contains("не файл турнира"));
        QCOMPARE(Form1->TournamentFile->FileName(), file);
        QCOMPARE(Shown(), before);
    }

    void failedCommitIsTakenBackOnScreen() {
        StartProgram();
        PlaySome();
        const int t = ToursBuilt;
        Form1->PageControlMain->setCurrentIndex(t + 1);
        Form1->TourTabs[t]->setCurrentIndex(1);
        QVERIFY(QFile::remove(Form1->TournamentFile->FileName()));

        const int q = QuestionIndex(t, 1);
        const int answered = Answer[1][q];
        Form1->TeamButtons[t][1]->click();
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains("не сохранено"));
        QCOMPARE(int(Answer[1][q]), answered);
        // Back on the same question, its button and grid as before the press.
        QCOMPARE(Form1->PageControlMain->currentIndex(), t + 1);
        QCOMPARE(Form1->TourTabs[t]->currentIndex(), 1);
        QCOMPARE(Form1->TeamButtons[t][1]->isChecked(), answered == 1);
        QCOMPARE(Cell(Form1->TourGrids[t], 1, 1), answered == 1 ? QString("+") : QString("0"));
    }

    void relativeNameIsKeptAbsolute() {
        const QString folder = QDir(dataHome.path()).filePath("вечер");
        QVERIFY(QDir().mkpath(folder));
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder));
        const bool running = StartProgram("rel.zelvar");
        QVERIFY(QDir::setCurrent(started));
        QVERIFY(running);
        const QString file = QDir(folder).filePath("rel.zelvar");
        QCOMPARE(Form1->TournamentFile->FileName(), file);
        QCOMPARE(LastTournament(), file);
        QCOMPARE(RecentTournaments::List(), QStringList{file});
        PlaySome();
        DestroyForms();

        // Started from another folder, as the desktop menu starts it: offered all the same.
        QVERIFY(StartProgram());
        QCOMPARE(questions.size(), 1);
        QCOMPARE(Form1->TournamentFile->FileName(), file);
        QVERIFY(ToursBuilt >= 2);
        QCOMPARE(errors, QStringList());
    }

    void vanishedLastTournamentIsReported() {
        QVERIFY(StartProgram());
        PlaySome();
        const QString file = Form1->TournamentFile->FileName();
        DestroyForms();
        QVERIFY(QFile::remove(file));
        QFile::remove(file + "-wal");

        QVERIFY(StartProgram());
        QCOMPARE(errors,
                 QStringList{QStringLiteral("Турнир «%1» не найден: начат новый.").arg(file)});
        QCOMPARE(questions, QStringList());
        QCOMPARE(Nplayers, 0);
        QVERIFY(Form1->TournamentFile->IsOpen());  // a new file, which may take the same name
        QVERIFY(QFileInfo::exists(Form1->TournamentFile->FileName()));
        QCOMPARE(LastTournament(), Form1->TournamentFile->FileName());
    }

    // The file named is told about, then the start goes on as without it.
    void missingFolderIsNamed() {
        const QString folder = QDir(dataHome.path()).filePath("нет такой/папки");
        const QString file = folder + "/x.zelvar";
        QVERIFY(StartProgram(file));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QStringLiteral("нет папки «%1»").arg(folder)),
                 qPrintable(errors[0]));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(Form1->TournamentFile->IsOpen());
        QCOMPARE(Tournaments().size(), 1);
    }

    // Another running program holds the tournament: told once, and this one ends without
    // creating a file or changing what is recorded for the next start.
    void secondStartLeavesTheFirstAlone_data() {
        QTest::addColumn<bool>("named");
        QTest::newRow("the last tournament") << false;
        QTest::newRow("named on the command line") << true;
    }

    void secondStartLeavesTheFirstAlone() {
        QFETCH(bool, named);
        QVERIFY(StartProgram());
        PlaySome();
        const QString file = Form1->TournamentFile->FileName();
        DestroyForms();
        const QStringList recent = RecentTournaments::List();

        const auto first = TourStore::TourFile::Open(QFile::encodeName(file).toStdString());
        // Every file of the folder, companions of the open tournament included, as it was.
        const auto folder = [] {
            QStringList files;
            const QDir data(TTournamentFile::DataFolder());
            for (const QString& name : data.entryList(QDir::Files | QDir::Hidden)) {
                QFile f(data.filePath(name));
                files << name + " " +
                             (f.open(QIODevice::ReadOnly)
                                  ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                        .toHex()
                                  : "?");
            }
            return files;
        };
        const QStringList before = folder();
        InitData();
        QVERIFY(!StartProgram(named ? file : QString()));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("Турнир «" + file + "» открыт в другой копии программы"),
                 qPrintable(errors[0]));
        QCOMPARE(questions, QStringList());
        QCOMPARE(folder(), before);
        QCOMPARE(LastTournament(), file);
        QCOMPARE(RecentTournaments::List(), recent);
        QVERIFY(!Form1->TournamentFile->IsOpen());
    }

    // Opened from the window, a tournament held by another program is refused and this one
    // goes on.
    void openingATournamentHeldElsewhereKeepsTheWindow() {
        QVERIFY(StartProgram());
        PlaySome();
        const QString file = Form1->TournamentFile->FileName();
        const QStringList before = Shown();
        const QString other = QDir(dataHome.path()).filePath("другой.zelvar");
        QFile::remove(other);
        Form1->AskCopyFileName = [&] { return other; };
        Form1->AcSaveCopy->trigger();
        const auto held = TourStore::TourFile::Open(QFile::encodeName(other).toStdString());

        Form1->AskTournamentFileName = [&] { return other; };
        Form1->AcOpenTournament->trigger();
        QCOMPARE(errors, QStringList{"Турнир «" + other + "» открыт в другой копии программы."});
        QCOMPARE(Form1->TournamentFile->FileName(), file);
        QCOMPARE(Shown(), before);
    }

    void oldSettingsFileIsMovedOnce() {
        QVERIFY(StartProgram());
        PlaySome();
        const QString file = Form1->TournamentFile->FileName();
        DestroyForms();
        ProgramSettings().clear();
        const QString old = QDir(TTournamentFile::DataFolder()).filePath("zelvar.ini");
        QSettings(old, QSettings::IniFormat).setValue("LastTournament", file);

        QVERIFY(StartProgram());
        QCOMPARE(questions.size(), 1);
        QCOMPARE(Form1->TournamentFile->FileName(), file);
        QVERIFY(!QFileInfo::exists(old));
        QCOMPARE(LastTournament(), file);
        QCOMPARE(errors, QStringList());
    }
};

QTEST_MAIN(TournamentFileTest)
#include "ui_tournament_test.moc"
