// SPDX-License-Identifier: GPL-3.0-or-later
// The players' web page under a full room: 300 phones on the loopback, each loading the page and
// then asking for its data every two seconds, while the operator marks answers at 210 players.
// Every answer is checked; printed are the response times the phones see and the press-to-screen
// time of a mark (from the press posted to the button painted), beside the same marks with no
// phones. Not a Google Benchmark: it runs for a bounded time and prints its own table.
//
//   bench_room_server [phones=300] [seconds with phones=20] [seconds without=10]
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QSet>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "PhonesJson.h"
#include "TourData.h"
#include "Unit1.h"
#include "Unit2.h"
#include "largest_game.h"

using namespace TourData;

namespace {

constexpr int Teams = LargestTeams, PlayerCount = LargestTeams * LargestPerTeam;
constexpr int PollMs = 2000, PressEveryMs = 200;

struct TFigures {
    std::vector<double> Ms;
    double Percentile(double p) const {
        if (Ms.empty()) return 0;
        std::vector<double> sorted = Ms;
        std::sort(sorted.begin(), sorted.end());
        const size_t k = std::min(sorted.size() - 1, size_t(p / 100.0 * double(sorted.size())));
        return sorted[k];
    }
    double Max() const { return Ms.empty() ? 0 : *std::max_element(Ms.begin(), Ms.end()); }
};

// One phone: a keep-alive connection that loads the page, then polls the data as the page's
// script does, with the entity tag of the last answer. It checks every answer it gets.
class TPhone : public QObject {
public:
    TPhone(quint16 port, QObject* parent) : QObject(parent), port(port), socket(this), poll(this) {
        connect(&socket, &QTcpSocket::readyRead, this, [this] { Read(); });
        connect(&socket, &QTcpSocket::disconnected, this, [this] { ++Failures; });
        connect(&poll, &QTimer::timeout, this, [this] { Ask("/data.json"); });
        poll.setInterval(PollMs);
    }

    void Start() {
        socket.connectToHost(QHostAddress::LocalHost, port);
        queue = {"/", "/room.css", "/room.js"};
        Ask(queue.takeFirst());
    }
    void Stop() {
        poll.stop();
        socket.disconnect(this);
        socket.abort();
    }

    TFigures Times;
    int Answers = 0, Unchanged = 0, Failures = 0;
    qint64 Bytes = 0;

private:
    quint16 port;
    QTcpSocket socket;
    QTimer poll;
    QStringList queue;
    QByteArray buffer, tag, path;
    QElapsedTimer asked;
    bool waiting = false;

    void Ask(const QString& target) {
        if (waiting) return;  // the last answer still on its way: the page waits for it too
        path = target.toUtf8();
        QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (path == "/data.json" && !tag.isEmpty()) request += "If-None-Match: " + tag + "\r\n";
        socket.write(request + "\r\n");
        waiting = true;
        asked.start();
    }

    void Read() {
        buffer += socket.readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const int status = lines[0].split(' ').value(1).toInt();
        qsizetype length = 0;
        QByteArray etag;
        for (const QByteArray& line : lines) {
            const QByteArray lower = line.trimmed().toLower();
            if (lower.startsWith("content-length:")) length = lower.mid(15).trimmed().toLongLong();
            if (lower.startsWith("etag:")) etag = line.trimmed().mid(5).trimmed();
        }
        if (buffer.size() < end + 4 + length) return;
        const QByteArray body = buffer.mid(end + 4, length);
        Bytes += end + 4 + length;
        buffer.remove(0, end + 4 + length);
        waiting = false;
        Times.Ms.push_back(asked.nsecsElapsed() / 1e6);
        ++Answers;
        if (!Check(status, etag, body)) ++Failures;
        if (!queue.isEmpty()) {
            Ask(queue.takeFirst());
        } else if (!poll.isActive()) {
            poll.start();
        }
    }

    // The status and the entity tag at once; the data itself after the run (CheckData), so that
    // checking one phone's answer does not delay the timing of the others on this thread.
    bool Check(int status, const QByteArray& etag, const QByteArray& body) {
        if (path != "/data.json") return status == 200 && !body.isEmpty();
        if (status == 304) {
            ++Unchanged;
            return etag == tag && body.isEmpty();
        }
        if (status != 200 || etag.isEmpty()) return false;
        tag = etag;
        if (Bodies.isEmpty() || Bodies.last() != body) Bodies.append(body);
        return true;
    }

public:
    QList<QByteArray> Bodies;  // every distinct data answer, in order

    static bool CheckData(const QByteArray& body) {
        const QJsonObject data = QJsonDocument::fromJson(body).object();
        const QJsonArray teams = data["teams"].toArray();
        const QJsonArray standings = data["standings"].toArray();
        if (data["tour"].toInt() != 2 || teams.size() != Teams || standings.size() != PlayerCount)
            return false;
        QSet<QString> seen;
        for (const QJsonValue& team : teams) {
            for (const QJsonValue& name : team["players"].toArray()) seen.insert(name.toString());
        }
        int place = 0;
        for (const QJsonValue& row : standings) {
            if (row["place"].toInt() != ++place || !seen.contains(row["name"].toString()))
                return false;
        }
        return seen.size() == PlayerCount;
    }
};

// 35 teams of 6, two tours started, the first question of tour 2 on screen.
void SetUpTournament() {
    SetUpLargestGame();
    Form1->resize(1280, 800);
    Form1->show();
}

// Presses answer buttons as a mouse does, every PressEveryMs, and times each press until the
// button has painted its new look.
class TPresser : public QObject {
public:
    TFigures Times;

    void Run(int ms) {
        QTimer presses;
        connect(&presses, &QTimer::timeout, this, [this] { Press(); });
        presses.start(PressEveryMs);
        QElapsedTimer phase;
        phase.start();
        while (phase.elapsed() < ms) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        presses.stop();
        QApplication::processEvents();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == pressed && clock.isValid()) {
            Times.Ms.push_back(clock.nsecsElapsed() / 1e6);
            clock.invalidate();
        }
        return false;
    }

private:
    QToolButton* pressed = nullptr;
    QElapsedTimer clock;
    int next = 0;

    void Press() {
        if (clock.isValid()) return;  // the last press not on screen yet
        next = next % Teams + 1;
        pressed = Form1->TeamButtons[2][next];
        pressed->installEventFilter(this);
        const QPointF centre = QRectF(pressed->rect()).center();
        const QPointF global = pressed->mapToGlobal(centre);
        clock.start();
        QApplication::postEvent(pressed, new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                         Qt::LeftButton, Qt::LeftButton, {}));
        QApplication::postEvent(pressed, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                         Qt::LeftButton, {}, {}));
    }
};

void PrintRow(const char* what, const TFigures& figures) {
    std::printf("%-44s %7zu %9.2f %9.2f %9.2f\n", what, figures.Ms.size(), figures.Percentile(50),
                figures.Percentile(99), figures.Max());
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int phoneCount = argc > 1 ? std::atoi(argv[1]) : 300;
    const int withPhonesMs = (argc > 2 ? std::atoi(argv[2]) : 20) * 1000;
    const int withoutMs = (argc > 3 ? std::atoi(argv[3]) : 10) * 1000;

    SetUpTournament();
    Form1->ShowError = [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
    if (!Form1->StartRoomServer(0)) return 1;
    const quint16 port = static_cast<quint16>(QUrl(Form1->RoomServerUrl()).port());

    QElapsedTimer build;
    build.start();
    constexpr int Builds = 100;
    for (int n = 0; n < Builds; ++n) PhonesPageJson();
    const double buildMs = build.nsecsElapsed() / 1e6 / Builds;
    const qsizetype jsonBytes = PhonesPageJson().size();

    TPresser alone;
    alone.Run(withoutMs);

    // The phones on a thread of their own, as they would be on devices of their own.
    QThread phonesThread;
    phonesThread.start();
    std::vector<TPhone*> phones;
    for (int n = 0; n < phoneCount; ++n) {
        auto* phone = new TPhone(port, nullptr);
        phone->moveToThread(&phonesThread);
        phones.push_back(phone);
        // Spread over the first poll period, as a room opens the page over a few seconds.
        const int delay = QRandomGenerator::global()->bounded(PollMs);
        QMetaObject::invokeMethod(phone, [phone, delay] {
            QTimer::singleShot(delay, phone, [phone] { phone->Start(); });
        });
    }
    TPresser crowded;
    crowded.Run(withPhonesMs);
    TFigures answers;
    int answered = 0, unchanged = 0, failures = 0;
    qint64 bytes = 0;
    for (TPhone* phone : phones) {
        QMetaObject::invokeMethod(
            phone,
            [&, phone] {
                phone->Stop();
                answers.Ms.insert(answers.Ms.end(), phone->Times.Ms.begin(), phone->Times.Ms.end());
                answered += phone->Answers;
                unchanged += phone->Unchanged;
                failures += phone->Failures;
                bytes += phone->Bytes;
                for (const QByteArray& body : phone->Bodies) failures += !TPhone::CheckData(body);
                delete phone;
            },
            Qt::BlockingQueuedConnection);
    }
    phonesThread.quit();
    phonesThread.wait();

    std::printf("%d players, %d teams; JSON of %lld bytes built in %.3f ms\n", PlayerCount, Teams,
                static_cast<long long>(jsonBytes), buildMs);
    std::printf("%-44s %7s %9s %9s %9s\n", "ms", "count", "p50", "p99", "max");
    PrintRow("press to screen, no phones", alone.Times);
    PrintRow(qPrintable(QStringLiteral("press to screen, %1 phones").arg(phoneCount)),
             crowded.Times);
    PrintRow(qPrintable(QStringLiteral("phone's answer, %1 phones").arg(phoneCount)), answers);
    std::printf("answers %d (unchanged data: %d), wrong or lost: %d, %.1f MB in %d s\n", answered,
                unchanged, failures, bytes / 1e6, withPhonesMs / 1000);
    Form1->StopRoomServer();
    return failures == 0 ? 0 : 2;
}
