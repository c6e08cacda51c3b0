// SPDX-License-Identifier: GPL-3.0-or-later
// The players' web page, asked by a real HTTP client on the loopback: its routes, its JSON
// following the tournament, what it refuses, hostile clients, switching it on and off, the QR
// code of its address.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "PhonesListener.h"
#include "PhonesServer.h"
#include "QrCode.h"
#include "RoomData.h"
#include "RoomDisplay.h"
#include "TourData.h"
#include "Unit1.h"
#include "Unit2.h"
#include "window_support.h"

using namespace TourData;

namespace {

struct TAnswer {
    int Status = 0;  // 0: no HTTP answer at all
    QByteArray Body;
    QNetworkReply::NetworkError Error = QNetworkReply::NoError;
    QMap<QByteArray, QByteArray> Headers;  // names in lower case
    QJsonObject Json() const { return QJsonDocument::fromJson(Body).object(); }
};

// The names the page lists for a team.
QStringList Members(const QJsonObject& data, int team) {
    QStringList names;
    for (const QJsonValue& value : data["teams"].toArray().at(team - 1)["players"].toArray())
        names << value.toString();
    return names;
}

// The names of a team in a tour, in player-number order.
QStringList TeamNames(int tour, int team) {
    QStringList names;
    for (int i = 1; i <= Nplayers; ++i) {
        if (Distr[tour][i] == team) names << QString::fromStdString(Players[i].Name);
    }
    return names;
}

// Text as a browser writes it out in its document: &, < and > escaped, quotes as they are.
QString AsDomText(QString text) {
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

// Reads a QR code picture back with zbarimg (zbar-tools); empty when it reads nothing.
QString ReadQrCode(const QImage& picture, bool& readerFound) {
    const QString zbar = QStandardPaths::findExecutable("zbarimg");
    readerFound = !zbar.isEmpty();
    QTemporaryDir dir;
    const QString file = dir.filePath("qr.png");
    if (!readerFound || !picture.save(file)) return {};
    QProcess reader;
    reader.start(zbar, {"--raw", "-q", file});
    reader.waitForFinished(20'000);  // a separate program that needs nothing of this one's loop
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}

// A port nothing listens on at the moment.
quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace

class RoomServerTest : public QObject {
    Q_OBJECT

    QNetworkAccessManager http;
    QStringList errors;  // what the window told the operator

    quint16 Port() const { return static_cast<quint16>(QUrl(Form1->RoomServerUrl()).port()); }

    TAnswer Ask(const QByteArray& method, const QString& path) {
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path)));
        // HEAD as such: as a custom verb the client would wait for a body.
        QNetworkReply* reply =
            method == "HEAD" ? http.head(request) : http.sendCustomRequest(request, method);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished()) finished.wait(10'000);
        TAnswer answer;
        answer.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.Body = reply->readAll();
        answer.Error = reply->error();
        for (const auto& [name, value] : reply->rawHeaderPairs())
            answer.Headers[name.toLower()] = value;
        reply->deleteLater();
        return answer;
    }
    TAnswer Get(const QString& path) { return Ask("GET", path); }
    QJsonObject Data() { return Get("/data.json").Json(); }

    // 4 teams of 6, 22 players of whom the first `named` ones get the given names.
    void StartTournament(const QStringList& named = {}) {
        SetParameters(4, 6, 4, 48);
        for (int i = 1; i <= 22; ++i)
            AddPlayerNamed(i <= named.size() ? named[i - 1] : PlayerName(i));
        Form1->BuildTour->trigger();
        QCOMPARE(ToursBuilt, 1);
    }

    // Presses team's button on question k of the newest tour, as the operator does.
    void Mark(int team, int k) { PressTeam(ToursBuilt, k, team); }

    int SumOf(const QJsonObject& data, const QString& name) {
        for (const QJsonValue& row : data["standings"].toArray())
            if (row["name"].toString() == name) return row["sum"].toInt();
        return -1;
    }

    static QString Browser() {
        for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
            const QString path = QStandardPaths::findExecutable(name);
            if (!path.isEmpty()) return path;
        }
        return {};
    }

    // The page at `path` as the browser has built it, after its script fetched the data; with a
    // file name, a screenshot of `window` pixels into $ZELVAR_SCREENSHOTS instead.
    QString Browse(const QString& path, const QString& screenshot = {}, QSize window = {}) {
        QTemporaryDir profile;
        QStringList arguments{"--headless",
                              "--no-sandbox",
                              "--disable-gpu",
                              "--no-first-run",
                              "--user-data-dir=" + profile.path(),
                              "--virtual-time-budget=5000"};
        if (screenshot.isEmpty()) {
            arguments << "--dump-dom";
        } else {
            const QString file =
                QDir(qEnvironmentVariable("ZELVAR_SCREENSHOTS")).filePath(screenshot);
            arguments
                << "--hide-scrollbars"
                << "--screenshot=" + file
                << QStringLiteral("--window-size=%1,%2").arg(window.width()).arg(window.height());
        }
        arguments << QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path);
        QProcess browser;
        browser.start(Browser(), arguments);
        // The page is served from this very loop: wait with it running.
        QSignalSpy finished(&browser, &QProcess::finished);
        if (!finished.wait(90'000)) qWarning("the browser did not finish");
        return QString::fromUtf8(browser.readAllStandardOutput());
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        CreateForms();
        errors.clear();
        Form1->ShowError = [this](const QString& text) { errors << text; };
        Form1->AskRoomServerPort = [](int) { return 0; };
        Form1->ConfirmClose = [] { return true; };
        SeedRandom(5);
        QVERIFY(Form1->StartRoomServer(0));
        QVERIFY(Port() != 0);
    }

    void cleanup() {
        http.clearConnectionCache();
        DestroyForms();
    }

    void routes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("holds");
        QTest::newRow("line-ups") << "/" << 200 << "text/html; charset=utf-8"
                                  << "Составы";
        QTest::newRow("line-ups, a query") << "/?x=1" << 200 << "text/html; charset=utf-8"
                                           << "Составы";
        QTest::newRow("standings") << "/standings" << 200 << "text/html; charset=utf-8"
                                   << "Результаты";
        QTest::newRow("style") << "/room.css" << 200 << "text/css; charset=utf-8"
                               << ".team";
        QTest::newRow("script") << "/room.js" << 200 << "text/javascript; charset=utf-8"
                                << "textContent";
        QTest::newRow("data") << "/data.json" << 200 << "application/json; charset=utf-8"
                              << "\"standings\"";
        QTest::newRow("unknown") << "/nothing" << 404 << "text/plain; charset=utf-8"
                                 << "нет";
        QTest::newRow("a file of the machine")
            << "/../../../etc/passwd" << 404 << "text/plain; charset=utf-8"
            << "нет";
        QTest::newRow("encoded climb")
            << "/%2e%2e/%2e%2e/etc/passwd" << 404 << "text/plain; charset=utf-8"
            << "нет";
        QTest::newRow("resource path") << "/web/index.html" << 404 << "text/plain; charset=utf-8"
                                       << "нет";
        QTest::newRow("trailing slash") << "/standings/" << 404 << "text/plain; charset=utf-8"
                                        << "нет";
    }
    void routes() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, type);
        QFETCH(QString, holds);
        const TAnswer answer = Get(path);
        QCOMPARE(answer.Status, status);
        QCOMPARE(answer.Headers["content-type"], type.toUtf8());
        QVERIFY2(QString::fromUtf8(answer.Body).contains(holds), answer.Body.constData());
        QCOMPARE(answer.Headers["x-content-type-options"], "nosniff");
        // Nothing from the internet: the room may have none.
        QVERIFY(!answer.Body.contains("://"));
    }

    void methods_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
            for (const char* path : {"/", "/data.json", "/nothing"})
                QTest::addRow("%s %s", method, path) << QByteArray(method) << QString(path);
        }
    }
    void methods() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        const TAnswer answer = Ask(method, path);
        QCOMPARE(answer.Status, 405);
        QCOMPARE(answer.Headers["allow"], "GET, HEAD");
    }

    void head_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("page") << "/" << 200;
        QTest::newRow("data") << "/data.json" << 200;
        QTest::newRow("unknown") << "/nothing" << 404;
    }
    void head() {
        QFETCH(QString, path);
        QFETCH(int, status);
        const TAnswer whole = Get(path);
        const TAnswer head = Ask("HEAD", path);
        QCOMPARE(head.Status, status);
        QVERIFY(head.Body.isEmpty());
        QCOMPARE(head.Headers["content-length"], QByteArray::number(whole.Body.size()));
        // The connection stays usable: the answer's end was where the client expected it.
        QCOMPARE(Get(path).Body, whole.Body);
    }

    // The JSON holds the newest tour's line-ups and the standings the results page shows.
    void json() {
        QJsonObject data = Data();
        QCOMPARE(data["tour"].toInt(), 0);
        QCOMPARE(data["teams"].toArray().size(), 0);

        StartTournament();
        Mark(2, 1);
        Mark(3, 1);
        Mark(2, 2);
        Form1->PageControlMain->setCurrentIndex(1);  // the results page
        QTRY_COMPARE(SumOf(Data(), PlayerName(22)), int(TourS[Distr[1][22]][1]));
        data = Data();
        QCOMPARE(data["tour"].toInt(), 1);
        QCOMPARE(data["tours"].toInt(), 12);
        const QJsonArray teams = data["teams"].toArray();
        QCOMPARE(teams.size(), 4);
        for (int j = 1; j <= 4; ++j) {
            QCOMPARE(teams[j - 1]["team"].toInt(), j);
            QCOMPARE(Members(data, j), TeamNames(1, j));
        }
        const QJsonArray standings = data["standings"].toArray();
        QCOMPARE(standings.size(), 22);
        QTableWidget* grid = Form1->StringGridRez;
        for (int r = 1; r <= 22; ++r) {
            const QJsonValue row = standings[r - 1];
            QCOMPARE(QString::number(row["place"].toInt()), Cell(grid, 0, r));
            QCOMPARE(QString::number(row["sum"].toInt()), Cell(grid, 1, r));
            QCOMPARE(row["name"].toString(), Cell(grid, 2, r));
            QCOMPARE(QString::number(row["r"].toInt()), Cell(grid, 3, r));
        }
        QVERIFY(standings[0]["sum"].toInt() > 0);

        // Equal Sum and R share one place range, which spans exactly their rows.
        int tied = 0;
        for (int r = 1; r <= 22; ++r) {
            const QJsonValue row = standings[r - 1];
            const QStringList ends = row["places"].toString().split(u'–');
            const int first = ends.first().toInt(), last = ends.last().toInt();
            QVERIFY2(first <= r && r <= last, qPrintable(row["places"].toString()));
            for (int other = first; other <= last; ++other) {
                QCOMPARE(standings[other - 1]["sum"].toInt(), row["sum"].toInt());
                QCOMPARE(standings[other - 1]["r"].toInt(), row["r"].toInt());
            }
            if (first > 1)
                QVERIFY(standings[first - 2]["r"] != row["r"] ||
                        standings[first - 2]["sum"] != row["sum"]);
            if (last < 22)
                QVERIFY(standings[last]["r"] != row["r"] || standings[last]["sum"] != row["sum"]);
            if (first < last) ++tied;
        }
        QVERIFY(tied > 0);
    }

    // The page follows the tournament by itself: a mark, a new tour, an undone tour, a rename.
    void follows() {
        StartTournament();
        const QString player = PlayerName(7);
        const int team = Distr[1][7];
        QCOMPARE(SumOf(Data(), player), 0);

        Mark(team, 1);
        QTRY_COMPARE(SumOf(Data(), player), 1);
        Mark(team, 2);
        QTRY_COMPARE(SumOf(Data(), player), 2);
        Mark(team, 2);  // taken back
        QTRY_COMPARE(SumOf(Data(), player), 1);

        Form1->BuildTour->trigger();
        QTRY_COMPARE(Data()["tour"].toInt(), 2);
        const QJsonObject second = Data();
        for (int j = 1; j <= 4; ++j) QCOMPARE(Members(second, j), TeamNames(2, j));

        Form1->ConfirmUndoTour = [](int) { return true; };
        Form1->UndoTour->trigger();
        QTRY_COMPARE(Data()["tour"].toInt(), 1);
        QCOMPARE(Members(Data(), 1), TeamNames(1, 1));

        Form1->ExecPlayerDialog = [](TForm2*) {
            DlgName = "Переименованный";
            DlgT0 = 0;
            DlgSel = 7;
            EnterPressed = false;
            return int(QDialog::Accepted);
        };
        Form1->EditPlayer->trigger();
        QTRY_COMPARE(SumOf(Data(), "Переименованный"), 1);
        QVERIFY(Members(Data(), team).contains("Переименованный"));
        QCOMPARE(SumOf(Data(), player), -1);
    }

    // A name is data: JSON-encoded, never part of a page's markup.
    void hostileName() {
        const QString hostile = "<script>alert(1)</script>\"\\ &amp; </td>";
        StartTournament({hostile});
        const TAnswer answer = Get("/data.json");
        QVERIFY(QJsonDocument::fromJson(answer.Body).isObject());
        QCOMPARE(SumOf(answer.Json(), hostile), 0);
        QVERIFY(answer.Body.contains("\\\"\\\\ &amp;"));  // the quote and backslash escaped
        QCOMPARE(answer.Headers["content-type"], "application/json; charset=utf-8");
        for (const char* page : {"/", "/standings"}) {
            const TAnswer html = Get(page);
            QVERIFY(!html.Body.contains("alert"));
            QVERIFY(html.Headers["content-security-policy"].contains("default-src 'self'"));
        }
        // The page's script sets names as text only.
        const QByteArray script = Get("/room.js").Body;
        QVERIFY(!script.contains("innerHTML"));
        QVERIFY(!script.contains("insertAdjacentHTML"));
        QVERIFY(!script.contains("document.write"));
    }

    // A client that sends half a request and waits holds nothing up: marks go on and other
    // clients are answered; once idle for long enough it is closed.
    void stuckClient() {
        StartTournament();
        QTcpSocket stuck;
        stuck.connectToHost(QHostAddress::LocalHost, Port());
        QVERIFY(stuck.waitForConnected(5000));
        stuck.write("GET /data.json HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: ");
        const QString player = PlayerName(3);
        const int team = Distr[1][3];
        for (int k = 1; k <= 4; ++k) {
            Mark(team, k);
            QTRY_COMPARE(SumOf(Data(), player), k);
        }
        QCOMPARE(stuck.state(), QAbstractSocket::ConnectedState);
        QCOMPARE(stuck.bytesAvailable(), 0);

        Form1->findChild<PhonesServer*>()->Listener()->SetIdleLimit(200);
        QTRY_COMPARE_WITH_TIMEOUT(stuck.state(), QAbstractSocket::UnconnectedState, 10'000);
        QCOMPARE(Data()["tour"].toInt(), 1);
    }

    // A request line of a megabyte: refused or dropped, while the page goes on serving.
    // A client that says it wants no more is let go at once, not after the idle sweep; one that
    // keeps the connection may ask again on it.
    void connectionClose_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Connection: close")
            << QByteArray("GET /data.json HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
            << true;
        QTest::newRow("HTTP/1.0") << QByteArray("GET / HTTP/1.0\r\n\r\n") << true;
        QTest::newRow("HTTP/1.0, 404") << QByteArray("GET /nothing HTTP/1.0\r\n\r\n") << true;
        QTest::newRow("HTTP/1.0 keep-alive")
            << QByteArray("GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n") << false;
        QTest::newRow("HTTP/1.1") << QByteArray(
                                         "GET /data.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                                  << false;
    }

    void connectionClose() {
        QFETCH(QByteArray, request);
        QFETCH(bool, closes);
        StartTournament();
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, Port());
        QVERIFY(client.waitForConnected(5000));
        client.write(request);
        QTRY_VERIFY(client.bytesAvailable() > 0);
        if (closes) {
            QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, 5000);
            const QByteArray answer = client.readAll();
            QVERIFY(answer.startsWith("HTTP/1.1 200") || answer.startsWith("HTTP/1.1 404"));
            QVERIFY(answer.contains("\r\nConnection: close\r\n"));
            // The whole body arrived before the close.
            const qsizetype bodyStart = answer.indexOf("\r\n\r\n") + 4;
            static const QRegularExpression length("Content-Length: (\\d+)");
            QCOMPARE(answer.size() - bodyStart, length.match(answer).captured(1).toLongLong());
        } else {
            QByteArray answer;
            QTRY_VERIFY((answer += client.readAll()).contains("\r\n\r\n"));
            client.write("GET /room.css HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            QTRY_VERIFY(client.bytesAvailable() > 0);
            QCOMPARE(client.state(), QAbstractSocket::ConnectedState);
            QVERIFY(client.readAll().startsWith("HTTP/1.1 200"));
        }
    }

    void hugeRequestLine() {
        StartTournament();
        QTcpSocket huge;
        huge.connectToHost(QHostAddress::LocalHost, Port());
        QVERIFY(huge.waitForConnected(5000));
        huge.write("GET /" + QByteArray(1024 * 1024, 'a') + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        Mark(1, 1);
        const int team1Player = [] {
            for (int i = 1; i <= Nplayers; ++i)
                if (Distr[1][i] == 1) return i;
            return 0;
        }();
        QTRY_COMPARE(SumOf(Data(), PlayerName(team1Player)), 1);
        QVERIFY(!huge.bytesAvailable() || !huge.readAll().startsWith("HTTP/1.1 200"));
        Form1->findChild<PhonesServer*>()->Listener()->SetIdleLimit(200);
        QTRY_COMPARE_WITH_TIMEOUT(huge.state(), QAbstractSocket::UnconnectedState, 10'000);
    }

    // A thousand connections at once: the open ones stay within the bound, a new client is
    // still answered and marks still work.
    void thousandConnections() {
        StartTournament();
        std::vector<std::unique_ptr<QTcpSocket>> crowd;
        for (int n = 0; n < 1000; ++n) {
            crowd.push_back(std::make_unique<QTcpSocket>());
            crowd.back()->connectToHost(QHostAddress::LocalHost, Port());
        }
        PhonesServer* server = Form1->findChild<PhonesServer*>();
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(
                crowd.begin(), crowd.end(),
                [](auto& socket) { return socket->state() != QAbstractSocket::ConnectingState; }),
            20'000);
        QTRY_COMPARE_WITH_TIMEOUT(server->OpenConnections(), PhonesListener::MaxConnections,
                                  20'000);
        Mark(2, 1);
        QTRY_COMPARE(SumOf(Data(), PlayerName([] {
                               for (int i = 1; i <= Nplayers; ++i)
                                   if (Distr[1][i] == 2) return i;
                               return 0;
                           }())),
                     1);
        QVERIFY(server->OpenConnections() <= PhonesListener::MaxConnections);
    }

    void stopClosesThePort() {
        const quint16 port = Port();
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(client.waitForConnected(5000));
        QCOMPARE(Get("/").Status, 200);

        Form1->StopRoomServer();
        QCOMPARE(Form1->RoomServerUrl(), QString());
        QVERIFY(!Form1->AcRoomServer->isChecked());
        QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);  // open ones closed too
        QTcpSocket late;
        QSignalSpy failed(&late, &QTcpSocket::errorOccurred);
        late.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(late.error(), QAbstractSocket::ConnectionRefusedError);
    }

    // The address the phones need, in the status bar; the action shows the state.
    void address() {
        const QUrl url(Form1->RoomServerUrl());
        QCOMPARE(url.scheme(), "http");
        QCOMPARE(url.host(), PhonesServer::LanAddress());
        QCOMPARE(url.path(), "/");
        QVERIFY(Form1->AcRoomServer->isChecked());
        const QList<QLabel*> labels = Form1->statusBar()->findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel* label) {
            return label->text().contains(Form1->RoomServerUrl());
        }));
        QVERIFY(!QHostAddress(url.host()).isNull());
    }

    // The action: the saved port first; a busy one is said so and another one asked for.
    void busyPort() {
        Form1->StopRoomServer();
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::Any, 0));
        const quint16 busy = other.serverPort();
        QVERIFY(!Form1->StartRoomServer(busy));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QStringLiteral("порт %1 уже занят").arg(busy)),
                 qPrintable(errors[0]));
        QCOMPARE(Form1->RoomServerUrl(), QString());

        PhonesServer::SavePort(busy);
        const quint16 free = FreePort();
        QList<int> asked;
        Form1->AskRoomServerPort = [&](int port) {
            asked << port;
            return int(free);
        };
        Form1->AcRoomServer->trigger();
        QCOMPARE(asked, QList<int>{busy});
        QVERIFY(Form1->AcRoomServer->isChecked());
        QCOMPARE(Port(), free);
        QCOMPARE(PhonesServer::SavedPort(), free);  // the next time it opens there at once

        Form1->AcRoomServer->trigger();
        QVERIFY(!Form1->AcRoomServer->isChecked());
        QCOMPARE(Form1->RoomServerUrl(), QString());

        PhonesServer::SavePort(busy);
        Form1->AskRoomServerPort = [](int) { return 0; };  // the operator gives up
        Form1->AcRoomServer->trigger();
        QVERIFY(!Form1->AcRoomServer->isChecked());
        QCOMPARE(errors.size(), 3);
    }

    // The QR code reads back as the address, also as the room's display shows it.
    void qrCode() {
        const QString url = Form1->RoomServerUrl();
        bool readerFound = false;
        const QString read = ReadQrCode(QrCodeImage(url, 6), readerFound);
        if (!readerFound) QSKIP("zbarimg (zbar-tools) is not installed");
        QCOMPARE(read, url);

        Form1->ShowRoomExecute();
        TRoomDisplay* display = Form1->RoomDisplay;
        QVERIFY(display);
        QVERIFY(QTest::qWaitForWindowExposed(display));
        QCOMPARE(ReadQrCode(display->AddressPicture->pixmap().toImage(), readerFound), url);
    }

    // The room's display carries the address while the page is served, and only then.
    void roomDisplay() {
        Form1->ShowRoomExecute();  // created while the page is served
        TRoomDisplay* display = Form1->RoomDisplay;
        // Without "http://", the host over the port.
        QString shown = Form1->RoomServerUrl().mid(7);
        shown.chop(1);
        shown.insert(shown.lastIndexOf(':'), '\n');
        QCOMPARE(display->AddressText->text(), shown);
        QVERIFY(!display->AddressCorner->isHidden());
        QVERIFY(!display->AddressPicture->pixmap().isNull());

        Form1->StopRoomServer();
        QVERIFY(display->AddressCorner->isHidden());
        QCOMPARE(display->AddressText->text(), QString());

        QVERIFY(Form1->StartRoomServer(0));
        shown = Form1->RoomServerUrl().mid(7);
        shown.chop(1);
        shown.insert(shown.lastIndexOf(':'), '\n');
        QCOMPARE(display->AddressText->text(), shown);
        QVERIFY(!display->AddressCorner->isHidden());
    }

    // The pages in a real browser (headless Chromium): every name of the tour on the page,
    // hostile ones as text, and the search finding a player's team and place.
    void browser() {
        if (Browser().isEmpty()) QSKIP("no Chromium installed");
        QFile list(TEST_DATA_DIR "/players22.txt");
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList names = QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
        names[4] = "<img src=x onerror=alert(1)>";
        StartTournament(names);
        Mark(1, 1);
        Form1->BuildTour->trigger();

        const QString lineups = Browse("/");
        QVERIFY2(lineups.contains("<h1 id=\"title\">Тур 2</h1>"), qPrintable(lineups));
        for (int j = 1; j <= 4; ++j) {
            for (const QString& name : TeamNames(2, j))
                QVERIFY2(lineups.contains(">" + AsDomText(name) + "</li>"), qPrintable(name));
        }
        QVERIFY(!lineups.contains("<img"));

        // Part of a name, in other letter case, with е for ё: "фЕДОР" finds Фёдорова.
        const int player = names.indexOf("Фёдорова") + 1;
        const QString found = Browse("/#" + QUrl::toPercentEncoding("фЕДОР"));
        static const QRegularExpression hitTeam(
            R"re(<section class="team hit" data-target="2/(\d+)">)re");
        QStringList hitTeams;
        for (const auto& match : hitTeam.globalMatch(found)) hitTeams << match.captured(1);
        QCOMPARE(hitTeams, QStringList{QString::number(Distr[2][player])});
        QVERIFY(found.contains("<li data-name=\"фёдорова\" class=\"hit\">Фёдорова</li>") ||
                found.contains("<li data-name=\"федорова\" class=\"hit\">Фёдорова</li>"));
        // Her team's number beside her name, in large type.
        QVERIFY2(found.contains(QStringLiteral("<span class=\"who\">Фёдорова, команда</span>"
                                               "<span class=\"number\">%1</span>")
                                    .arg(Distr[2][player])),
                 qPrintable(found));

        const QString standings = Browse("/standings#" + QUrl::toPercentEncoding("Фёдор"));
        static const QRegularExpression hitRow(R"re(<tr [^>]*class="hit"[^>]*>(.*?)</tr>)re");
        const auto row = hitRow.match(standings);
        QVERIFY2(row.hasMatch(), qPrintable(standings));
        QVERIFY(row.captured(1).contains("<td class=\"name\">Фёдорова</td>"));
        // Her place as the range she shares with those equal to her.
        for (const TStandingRow& standing : CurrentStandings()) {
            if (standing.Name == "Фёдорова")
                QVERIFY2(
                    row.captured(1).contains("<td class=\"place\">" + standing.Places + "</td>"),
                    qPrintable(row.captured(1)));
        }
        QVERIFY(!hitRow.match(standings, row.capturedEnd()).hasMatch());  // her row alone
        QVERIFY(standings.contains(AsDomText(names[4])));
    }

    // Pictures of the pages for the manual: written into $ZELVAR_SCREENSHOTS when it is set.
    void screenshots() {
        const QString folder = qEnvironmentVariable("ZELVAR_SCREENSHOTS");
        if (folder.isEmpty()) QSKIP("ZELVAR_SCREENSHOTS is not set");
        if (Browser().isEmpty()) QSKIP("no Chromium installed");
        // The 22 longest of 210 real names: where a narrow phone shows how names break.
        QFile list(TEST_DATA_DIR "/players210_real.txt");
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList names = QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
        std::stable_sort(names.begin(), names.end(),
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
        names = names.mid(0, 22);
        StartTournament(names);
        for (int k = 1; k <= 4; ++k) {
            for (int j = 1; j <= 4; ++j)
                if ((j + k) % 3 != 0) Mark(j, k);
        }
        Form1->BuildTour->trigger();
        Mark(2, 1);
        Mark(4, 1);
        // A player of the first team, and one near the top of the standings: in view without
        // scrolling, which the browser's screenshot does not follow.
        int player = 1;
        while (Distr[2][player] != 1) ++player;
        const QString search =
            "#" + QUrl::toPercentEncoding(QString::fromStdString(Players[player].Name).left(4));
        const QString leader = CurrentStandings().at(2).Name;
        Browse("/" + search, "web-phone.png", QSize(360, 640));
        Browse("/standings#" + QUrl::toPercentEncoding(leader.left(4)), "web-phone-standings.png",
               QSize(360, 640));
        Browse("/" + search, "web-desktop.png", QSize(1280, 800));
    }
};

QTEST_MAIN(RoomServerTest)
#include "ui_room_server_test.moc"
