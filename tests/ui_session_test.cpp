// SPDX-License-Identifier: GPL-3.0-or-later
// The evening comes back whole: after the program is gone (its window destroyed without a word,
// as a kill leaves it) and started again on the same tournament, the main window stands where it
// stood, the room's display is open (or closed) again with its view and full screen, and the
// phones' page serves again on its port with the tournament's data. Also "Недавние турниры".
// The data and settings folders are temporary ones.
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include "ProgramSettings.h"
#include "RecentTournaments.h"
#include "RoomDisplay.h"
#include "TournamentFile.h"
#include "WindowPlace.h"
#include "random_game.h"
#include "window_support.h"

using namespace TourData;

class SessionTest : public QObject {
    Q_OBJECT

    QTemporaryDir dataHome;
    QTemporaryDir configHome;
    QStringList errors;

    // As main() starts the program, on the last tournament, carried on when asked.
    void StartProgram() {
        CreateForms();
        Form1->ShowError = [this](const QString& text) { errors << text; };
        Form1->AskResume = [](const QString&) { return true; };
        KeepWindowPlace(Form1);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QVERIFY(Form1->TournamentFile->Start(QString()));
    }

    QByteArray Fetch(const QString& url) {
        QNetworkAccessManager http;
        QNetworkReply* reply = http.get(QNetworkRequest(QUrl(url + "data.json")));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished()) finished.wait(10'000);
        const QByteArray body = reply->readAll();
        delete reply;
        return body;
    }

private slots:
    void initTestCase() {
        QVERIFY(dataHome.isValid());
        QVERIFY(configHome.isValid());
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
        QCoreApplication::setApplicationName("zelvar");
        QVERIFY(ProgramSettings().fileName().startsWith(configHome.path()));
    }

    void init() {
        QDir(TTournamentFile::DataFolder()).removeRecursively();
        ProgramSettings().clear();
        errors.clear();
    }

    void cleanup() {
        DestroyForms();
        InitData();
    }

    void eveningComesBack_data() {
        QTest::addColumn<bool>("room");
        QTest::addColumn<int>("view");  // TRoomDisplay::TView
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("phones");
        QTest::newRow("display with the standings, full screen; the phones' page")
            << true << 1 << true << true;
        QTest::newRow("display with the line-ups in a window; no page")
            << true << 0 << false << false;
        QTest::newRow("display with the players by name, full screen; no page")
            << true << 2 << true << false;
        QTest::newRow("display closed again; the page") << false << 0 << false << true;
    }

    void eveningComesBack() {
        QFETCH(bool, room);
        QFETCH(int, view);
        QFETCH(bool, full);
        QFETCH(bool, phones);
        StartProgram();
        const auto actions = GameActions(7);
        for (int i = 0; i < 60; ++i) actions[i]();
        QVERIFY(ToursBuilt >= 1);
        const QString file = Form1->TournamentFile->FileName();

        const QRect place(30, 40, 740, 460);  // within the offscreen screen of 800 x 600
        Form1->setGeometry(place);
        // Saved a moment after the window settles, before anything else happens.
        QTRY_COMPARE(ProgramSettings().value("window/geometry").toByteArray(),
                     Form1->saveGeometry());

        const auto viewAction = [view] {
            return view == 1   ? Form1->ShowRoomStandings
                   : view == 2 ? Form1->ShowRoomNames
                               : Form1->ShowRoomLineups;
        };
        viewAction()->trigger();
        if (full) Form1->RoomDisplay->SetFullScreen(true);
        if (!room) Form1->RoomDisplay->close();
        quint16 port = 0;
        if (phones) {
            QVERIFY(Form1->StartRoomServer(0));
            port = static_cast<quint16>(QUrl(Form1->RoomServerUrl()).port());
        }
        // Gone without closing anything, as after a kill.
        DestroyForms();
        InitData();

        StartProgram();
        QCOMPARE(Form1->TournamentFile->FileName(), file);
        QCOMPARE(Form1->geometry(), place);
        QCOMPARE(Form1->RoomDisplay != nullptr, room);
        if (room) {
            QVERIFY(Form1->RoomDisplay->isVisible());
            QCOMPARE(Form1->RoomDisplay->View(), TRoomDisplay::TView(view));
            QVERIFY(viewAction()->isChecked());
            QCOMPARE(Form1->RoomDisplay->isFullScreen(), full);
            // Started on the main window's screen, kept on the one it was on.
            QCOMPARE(Form1->RoomDisplay->screen(), Form1->screen());
        }
        QCOMPARE(Form1->AcRoomServer->isChecked(), phones);
        if (phones) {
            QCOMPARE(QUrl(Form1->RoomServerUrl()).port(), int(port));
            // The phones get the resumed tournament at once.
            const QByteArray data = Fetch(QStringLiteral("http://127.0.0.1:%1/").arg(port));
            QVERIFY2(data.contains(Players[1].Name.c_str()), data.constData());
        } else {
            QCOMPARE(Form1->RoomServerUrl(), QString());
        }
        QCOMPARE(errors, QStringList());
    }

    // A normal end of the program leaves the evening as it was for the next start.
    void closingTheProgramKeepsTheDisplayOpen() {
        StartProgram();
        Form1->AcShowRoom->trigger();
        QVERIFY(Form1->close());
        DestroyForms();

        StartProgram();
        QVERIFY(Form1->RoomDisplay && Form1->RoomDisplay->isVisible());
        QCOMPARE(errors, QStringList());
    }

    void recentTournamentsMenu() {
        StartProgram();
        QStringList files;
        for (int i = 1; i <= RecentTournaments::Kept + 2; ++i) {
            files.prepend(
                QDir(dataHome.path()).filePath(QStringLiteral("турнир %1.zelvar").arg(i)));
            QVERIFY(Form1->TournamentFile->Open(files.first()));
        }
        files = files.mid(0, RecentTournaments::Kept);
        QCOMPARE(RecentTournaments::List(), files);
        QVERIFY(QFile::remove(files[3]));

        const QString opened = files[0];
        Form1->RecentMenu->Fill();  // as before it shows
        const QList<QAction*> entries = Form1->RecentMenu->actions();
        QCOMPARE(entries.size(), RecentTournaments::Kept);
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries[i]->text(), QFileInfo(files[i]).fileName() + " — " + dataHome.path());
            QCOMPARE(entries[i]->isEnabled(), i != 3);  // gone: greyed
        }
        entries[5]->trigger();
        QCOMPARE(Form1->TournamentFile->FileName(), files[5]);
        QCOMPARE(RecentTournaments::List().first(), files[5]);
        QVERIFY(Form1->TournamentFile->FileName() != opened);
        QCOMPARE(errors, QStringList());
        QVERIFY(Form1->AcRecentTournaments->toolTip().contains("Недавние турниры ("));
    }
};

QTEST_MAIN(SessionTest)
#include "ui_session_test.moc"
