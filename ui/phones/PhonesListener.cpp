// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhonesListener.h"

#include <QTcpSocket>
#include <algorithm>

namespace {
const char* const CloseProperty = "zelvarCloseAfterAnswer";
}

PhonesListener::PhonesListener(QObject* parent) : QTcpServer(parent) {
    // A room of phones opens the page at once when the address appears; with the default queue
    // of 50 the system drops the rest, whose phones then wait seconds to retry.
    setListenBacklogSize(MaxConnections);
    clock.start();
    sweeper.setInterval(1000);
    connect(&sweeper, &QTimer::timeout, this, &PhonesListener::CloseIdle);
    sweeper.start();
}

int PhonesListener::OpenConnections() {
    ForgetClosed();
    return static_cast<int>(std::count_if(connections.begin(), connections.end(), [](auto& c) {
        return c.Socket && c.Socket->state() == QAbstractSocket::ConnectedState;
    }));
}

void PhonesListener::incomingConnection(qintptr descriptor) {
    if (OpenConnections() >= MaxConnections) CloseLongestIdle();
    auto* socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    // Past this many unread bytes the socket stops reading: a request that never ends waits,
    // with its memory bounded, until it is closed as idle.
    socket->setReadBufferSize(RequestLimit);
    connections.push_back({socket, clock.elapsed()});
    TConnection* connection = &connections.back();
    auto touch = [this, connection] { connection->LastActive = clock.elapsed(); };
    connect(socket, &QTcpSocket::readyRead, this, touch);
    // Connected before the HTTP server reads the request: the bytes are still there to peek at.
    connect(socket, &QTcpSocket::readyRead, this, [socket] {
        socket->setProperty(CloseProperty, WantsClose(socket->peek(RequestLimit)));
    });
    connect(socket, &QTcpSocket::bytesWritten, this, touch);
    addPendingConnection(socket);
}

bool PhonesListener::WantsClose(const QTcpSocket* socket) {
    return socket && socket->property(CloseProperty).toBool();
}

bool PhonesListener::WantsClose(const QByteArray& requestHead) {
    const qsizetype end = requestHead.indexOf("\r\n\r\n");
    const QByteArray head = (end < 0 ? requestHead : requestHead.left(end)).toLower();
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty()) return false;
    bool close = lines.first().trimmed().endsWith("http/1.0");
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const QByteArray line = lines[k].trimmed();
        if (!line.startsWith("connection:")) continue;
        const QByteArray value = line.mid(11);
        if (value.contains("close")) close = true;
        if (value.contains("keep-alive")) close = false;
    }
    return close;
}

void PhonesListener::ForgetClosed() {
    connections.remove_if([](const TConnection& c) { return c.Socket.isNull(); });
}

// Also reaches a socket the HTTP server has given up on after a malformed request: it leaves
// such a socket open with no handlers at all, so nothing else would ever close it.
void PhonesListener::CloseIdle() {
    ForgetClosed();
    const qint64 now = clock.elapsed();
    for (const TConnection& c : connections) {
        if (c.Socket && now - c.LastActive > idleLimitMs) Close(c.Socket);
    }
}

void PhonesListener::CloseLongestIdle() {
    auto oldest = std::min_element(
        connections.begin(), connections.end(), [](const TConnection& a, const TConnection& b) {
            const bool aOpen = a.Socket && a.Socket->state() == QAbstractSocket::ConnectedState;
            const bool bOpen = b.Socket && b.Socket->state() == QAbstractSocket::ConnectedState;
            if (aOpen != bOpen) return aOpen;  // closing ones are no candidates
            return a.LastActive < b.LastActive;
        });
    if (oldest != connections.end() && oldest->Socket) Close(oldest->Socket);
}

void PhonesListener::Close(QTcpSocket* socket) {
    socket->abort();
    socket->deleteLater();
}
