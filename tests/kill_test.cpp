// SPDX-License-Identifier: GPL-3.0-or-later
// A tournament played through the windows by a child process that is killed with SIGKILL at
// random moments, over and over: after every kill the file holds exactly the tournament after
// the last action the child finished, or after the one it was committing; a child started on the
// file carries the game on, and a game carried to its end writes the same out.csv as the same
// game played without a kill.
//
// The child is this program run as `kill_test child FILE FIRST_ACTION OUT_DIR`: it opens FILE,
// plays the game's actions from FIRST_ACTION on, printing "done N" after each, and at the end
// writes the results into OUT_DIR.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "TourStore.h"
#include "TournamentFile.h"
#include "random_game.h"

namespace {

constexpr std::uint64_t Seed = 20261215;
constexpr int Kills = 100;

int RunChild(const QString& file, int first, const QString& outDir) {
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form1->ShowError = [](const QString& text) {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    };
    Form1->TournamentFile->Start(file);
    std::printf("ready\n");
    std::fflush(stdout);
    const auto actions = GameActions(Seed);
    for (int i = first; i < static_cast<int>(actions.size()); ++i) {
        actions[i]();
        std::printf("done %d\n", i);
        std::fflush(stdout);
    }
    QDir::setCurrent(outDir);
    Form1->AcSaveRes->trigger();
    std::printf("finished\n");
    std::fflush(stdout);
    return 0;
}

// Which parts of two tournaments differ, for a readable failure.
QString Differences(const TourStore::Tournament& a, const TourStore::Tournament& b) {
    QStringList parts;
    if (a.Nteam != b.Nteam || a.Ninte != b.Ninte || a.Nqint != b.Nqint || a.Nques != b.Nques ||
        a.DrawMethod != b.DrawMethod)
        parts << "parameters";
    if (a.ToursBuilt != b.ToursBuilt)
        parts << QStringLiteral("tours %1/%2").arg(a.ToursBuilt).arg(b.ToursBuilt);
    if (a.CurTour != b.CurTour)
        parts << QStringLiteral("shown %1/%2").arg(a.CurTour).arg(b.CurTour);
    if (a.Players.size() != b.Players.size()) parts << "player count";
    for (std::size_t i = 0; i < std::min(a.Players.size(), b.Players.size()); ++i) {
        if (a.Players[i].Name != b.Players[i].Name || a.Players[i].T0 != b.Players[i].T0)
            parts << "player";
        if (a.Players[i].Place != b.Players[i].Place)
            parts << QStringLiteral("place of %1").arg(i + 1);
    }
    if (a.Distr != b.Distr) parts << "line-ups";
    if (a.Answer != b.Answer) parts << "marks";
    return parts.join(", ");
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll()
                                          : QByteArray("cannot open " + path.toUtf8());
}

}  // namespace

class KillTest : public QObject {
    Q_OBJECT

private slots:
    void killedAtRandomMomentsLosesNothing();
};

void KillTest::killedAtRandomMomentsLosesNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto actions = GameActions(Seed);

    // The game without a kill, in this process: the tournament after every action, and out.csv.
    std::vector<TourStore::Tournament> after;
    {
        Form1 = new TForm1;
        Form2 = new TForm2;
        QStringList errors;
        Form1->ShowError = [&errors](const QString& text) { errors << text; };
        Form1->TournamentFile->Start(dir.filePath("reference.zelvar"));
        after.push_back(TourStore::FromCore());  // before the first action
        for (const auto& action : actions) {
            action();
            after.push_back(TourStore::FromCore());
        }
        QVERIFY(QDir().mkpath(dir.filePath("reference")));
        QDir::setCurrent(dir.filePath("reference"));
        Form1->AcSaveRes->trigger();
        QDir::setCurrent(dir.path());
        QCOMPARE(errors, QStringList());
        delete Form2;
        delete Form1;
        Form1 = nullptr;
        Form2 = nullptr;
    }
    const QByteArray expectedCsv = ReadFile(dir.filePath("reference/out.csv"));
    QVERIFY(expectedCsv.size() > 100);

    std::mt19937 random(Seed);
    const QString file = dir.filePath("killed.zelvar");
    const QString outDir = dir.filePath("out");
    QVERIFY(QDir().mkpath(outDir));
    int kills = 0, games = 0, next = 0;
    while (true) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"child", file, QString::number(next), outDir});
        QVERIFY(child.waitForStarted());
        QVERIFY2(child.waitForReadyRead(20000), "the child never got ready");
        const bool kill = kills < Kills;
        if (kill) {
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
            child.kill();
        }
        QVERIFY(child.waitForFinished(60000));
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        const QByteArray errorText = child.readAllStandardError();
        QVERIFY2(!errorText.contains("error:"), errorText.constData());

        int last = next - 1;
        bool finished = false;
        for (const QByteArray& line : lines) {
            if (line.startsWith("done ")) last = line.mid(5).toInt();
            if (line == "finished") finished = true;
        }
        if (finished) {
            QCOMPARE(ReadFile(outDir + "/out.csv"), expectedCsv);
            QFile::remove(outDir + "/out.csv");
            ++games;
            if (!kill) break;
            QVERIFY(QFile::remove(file));  // the next game from the start
            QFile::remove(file + "-journal");
            next = 0;
            continue;
        }
        if (kill) ++kills;
        // What the file holds: the tournament after the last action finished, or after the
        // one being committed when the child died.
        std::unique_ptr<TourStore::TourFile> opened;
        try {
            opened = TourStore::TourFile::Open(QFile::encodeName(file).toStdString());
        } catch (const TourStore::StoreError& error) {
            QFAIL(error.what());
        }
        const TourStore::Tournament& saved = opened->Saved();
        const int lastDone = last + 1;  // index into `after`
        QVERIFY2(saved == after[lastDone] || (lastDone + 1 < static_cast<int>(after.size()) &&
                                              saved == after[lastDone + 1]),
                 qPrintable(QStringLiteral("kill %1 after action %2: %3 | %4")
                                .arg(kills)
                                .arg(last)
                                .arg(Differences(saved, after[lastDone]),
                                     lastDone + 1 < static_cast<int>(after.size())
                                         ? Differences(saved, after[lastDone + 1])
                                         : QString())));
        next = saved == after[lastDone] ? lastDone : lastDone + 1;
        opened.reset();
    }
    QVERIFY(games >= 1);
    QVERIFY(kills >= Kills);
}

int main(int argc, char* argv[]) {
    // The data and settings folders (and the last tournament remembered there) in temporary
    // folders, for this process and the children it starts, never the user's own.
    QTemporaryDir dataHome, configHome;
    if (qEnvironmentVariable("ZELVAR_KILL_TEST_CHILD").isEmpty()) {
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
        qputenv("ZELVAR_KILL_TEST_CHILD", "1");
    }
    QApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "child")
        return RunChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                        QString::fromLocal8Bit(argv[4]));
    KillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "kill_test.moc"
