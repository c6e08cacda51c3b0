// SPDX-License-Identifier: GPL-3.0-or-later
// The listening socket of the players' web page. It keeps the phones' connections within bounds,
// so that no client, however slow, stuck or hostile, can take the program's memory or its file
// handles: at most MaxConnections are open (a new one closes the longest idle), a connection
// idle for the idle limit is closed, and a request is read at most RequestLimit bytes ahead.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <list>

class QTcpSocket;

class PhonesListener : public QTcpServer {
    Q_OBJECT
public:
    static constexpr int MaxConnections = 800;  // stays well inside a default limit of 1024 files
    static constexpr qint64 RequestLimit = 16 * 1024;  // a phone's request takes under 1 KB

    explicit PhonesListener(QObject* parent = nullptr);

    int OpenConnections();
    // Whether the client asked for the connection to end after the answer: "Connection: close",
    // or HTTP/1.0 without "Connection: keep-alive". Read from the request as it arrives, since
    // the HTTP server keeps it to itself.
    static bool WantsClose(const QTcpSocket* socket);
    static bool WantsClose(const QByteArray& requestHead);
    void SetIdleLimit(int ms) { idleLimitMs = ms; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct TConnection {
        QPointer<QTcpSocket> Socket;
        qint64 LastActive = 0;  // ms on clock
    };
    std::list<TConnection> connections;  // a list: a socket's handlers hold on to its entry
    int idleLimitMs = 30'000;            // a phone polls every two seconds
    QElapsedTimer clock;
    QTimer sweeper;

    void ForgetClosed();
    void CloseIdle();
    void CloseLongestIdle();
    static void Close(QTcpSocket* socket);
};
