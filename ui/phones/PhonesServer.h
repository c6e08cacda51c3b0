// SPDX-License-Identifier: GPL-3.0-or-later
// The players' web page: the newest tour's line-ups and the standings, served to the phones in
// the room over the local network while the operator has it switched on. Fixed routes only,
// GET and HEAD only; the page polls a small JSON document, built from the core's tables on this
// (the window's) thread at most a few times a second, however many phones ask.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;
class PhonesListener;

class PhonesServer : public QObject {
    Q_OBJECT
public:
    explicit PhonesServer(QObject* parent = nullptr);
    ~PhonesServer() override;

    // Opens the port on every address of the machine (0: any free port). On failure returns
    // false and says why in `error`, in Russian, for the operator.
    bool Start(quint16 port, QString& error);
    void Stop();  // closes the port and every connection
    bool IsServing() const;
    quint16 Port() const;
    int OpenConnections() const;
    PhonesListener* Listener() const;

    // The page's address for the phones, "http://192.168.1.20:8080/"; empty while stopped.
    QString Url() const;
    // The machine's address on the local network: the first IPv4 address of an interface that
    // is up and running and not the loopback; 127.0.0.1 when there is none.
    static QString LanAddress();

    // The port the operator serves on, kept in the program's settings; 8080 at first.
    static quint16 SavedPort();
    static void SavePort(quint16 port);

private:
    std::unique_ptr<QHttpServer> http;
    QPointer<PhonesListener> listener;
    QByteArray data, dataTag;  // the JSON and its entity tag
    QElapsedTimer dataAge;

    void AddRoutes();
    void ServeData(const QHttpServerRequest& request, QHttpServerResponder& responder);
    void RefreshData();
};
