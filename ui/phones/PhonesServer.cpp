// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhonesServer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHttpServer>
#include <QNetworkInterface>
#include <QSettings>
#include <QTcpSocket>

#include "PhonesJson.h"
#include "PhonesListener.h"

namespace {

using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

constexpr int DataMaxAgeMs = 250;  // however many phones ask, the JSON is built 4 times a second
// A client that asks and asks but never reads its answers is cut off instead of piling them up.
constexpr qint64 MaxUnsentBytes = 1024 * 1024;

const QByteArray HtmlType = "text/html; charset=utf-8";
const QByteArray TextType = "text/plain; charset=utf-8";

// True, and the connection on its way to be closed, when the client does not read its answers.
bool Overfull(QHttpServerResponder& responder) {
    QTcpSocket* socket = responder.socket();
    // Counts what earlier answers left unsent on this connection; exactly 1 MiB still passes.
    if (socket->bytesToWrite() <= MaxUnsentBytes) return false;
    // Later: the server still uses the socket after this handler returns.
    QMetaObject::invokeMethod(socket, &QTcpSocket::abort, Qt::QueuedConnection);
    // The callers then write nothing at all, since one more answer would only add to the pile.
    return true;
}

// A client that asked for it loses the connection once the answer is out.
void CloseIfAsked(QHttpServerResponder& responder) {
    QTcpSocket* socket = responder.socket();
    // The mark was put on the socket by PhonesListener when the request's bytes arrived.
    if (!PhonesListener::WantsClose(socket)) return;
    // Later: the server still uses the socket after this handler returns; disconnectFromHost
    // sends what is left before closing.
    QMetaObject::invokeMethod(socket, &QTcpSocket::disconnectFromHost, Qt::QueuedConnection);
}

// Writes a whole response; a HEAD request gets the headers alone.
void Send(const QHttpServerRequest& request, QHttpServerResponder& responder, Status status,
          const QByteArray& type, const QByteArray& body, const QByteArray& tag = {}) {
    if (Overfull(responder)) return;
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", type);
    // Counted in bytes, not characters: a Cyrillic letter takes two in UTF-8. A HEAD request gets
    // the same number, the length a GET would have.
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    // The phone may keep a copy but must ask before using it again, which is what brings
    // If-None-Match back to ServeData.
    responder.writeHeader("Cache-Control", "no-cache");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    // The page runs only its own script and style, and nothing may frame it.
    responder.writeHeader("Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'");
    if (!tag.isEmpty()) responder.writeHeader("ETag", tag);
    // HTTP requires a 405 answer to list the methods that are allowed.
    if (status == Status::MethodNotAllowed) responder.writeHeader("Allow", "GET, HEAD");
    // Announced in the headers, so that the client sends no further request on a connection about
    // to close.
    if (PhonesListener::WantsClose(responder.socket()))
        responder.writeHeader("Connection", "close");
    // The body, or for HEAD the empty line that ends the headers.
    responder.writeBody(request.method() == Method::Head ? QByteArray() : body);
    CloseIfAsked(responder);
}

// Tells a phone that its copy is still current: the headers and the empty line after them, no
// body. The tag is repeated for the phone's next question.
void SendNotModified(QHttpServerResponder& responder, const QByteArray& tag) {
    if (Overfull(responder)) return;
    responder.writeStatusLine(Status::NotModified);
    responder.writeHeader("ETag", tag);
    responder.writeHeader("Cache-Control", "no-cache");
    if (PhonesListener::WantsClose(responder.socket()))
        responder.writeHeader("Connection", "close");
    responder.writeBody(QByteArray());
    CloseIfAsked(responder);
}

QByteArray Resource(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

PhonesServer::PhonesServer(QObject* parent) : QObject(parent) {}

// Defined here, where QHttpServer is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
PhonesServer::~PhonesServer() = default;

// Opens the port first and builds the HTTP server only once that has worked. The earlier server is
// stopped before anything else, so restarting on the same port does not collide with itself; a
// failed start therefore leaves nothing being served.
bool PhonesServer::Start(quint16 port, QString& error) {
    Stop();
    auto* newListener = new PhonesListener;
    if (!newListener->listen(QHostAddress::Any, port)) {
        switch (newListener->serverError()) {
            case QAbstractSocket::AddressInUseError:
                error = QStringLiteral("порт %1 уже занят другой программой.").arg(port);
                break;
            case QAbstractSocket::SocketAccessError:
                error =
                    QStringLiteral("порт %1 система открывает только администратору.").arg(port);
                break;
            default:
                error = QStringLiteral("порт %1 не открылся (%2).")
                            .arg(port)
                            .arg(newListener->errorString());
        }
        // It has no parent and no HTTP server has taken it over yet, so it must be deleted by
        // hand.
        delete newListener;
        return false;
    }
    http = std::make_unique<QHttpServer>();
    // The routes are in place before the listener is handed over, so the first request already
    // finds them.
    AddRoutes();
    http->bind(newListener);  // the HTTP server takes the listener over
    listener = newListener;
    // Makes the first request after a restart build the JSON afresh, even within 250 ms of the
    // last build. The old bytes and tag stay, so unchanged data keeps its tag.
    dataAge.invalidate();
    return true;
}

void PhonesServer::Stop() {
    http.reset();  // with it the listener and every open connection
    listener = nullptr;
}

bool PhonesServer::IsServing() const { return listener && listener->isListening(); }

// Asks the listener rather than remembering the argument of Start: after port 0 this is the port
// the system picked.
quint16 PhonesServer::Port() const { return IsServing() ? listener->serverPort() : 0; }

PhonesListener* PhonesServer::Listener() const { return listener; }

int PhonesServer::OpenConnections() const { return listener ? listener->OpenConnections() : 0; }

QString PhonesServer::Url() const {
    if (!IsServing()) return {};
    return QStringLiteral("http://%1:%2/").arg(LanAddress()).arg(Port());
}

QString PhonesServer::LanAddress() {
    // The first match wins, in the order the system lists its interfaces.
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
        const auto flags = face.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : face.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
                return address.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

quint16 PhonesServer::SavedPort() {
    const int port = QSettings("zelvar", "zelvar").value("RoomServer/Port", 8080).toInt();
    // Checked as an int before narrowing: 70000 cast straight to quint16 would become 4464. Text
    // that is no number reads as 0 and also falls back to 8080.
    return port >= 1 && port <= 65535 ? static_cast<quint16>(port) : 8080;
}

void PhonesServer::SavePort(quint16 port) {
    QSettings("zelvar", "zelvar").setValue("RoomServer/Port", port);
}

void PhonesServer::AddRoutes() {
    const auto getOrHead = Method::Get | Method::Head;
    struct TFile {
        const char* Path;
        const char* Resource;
        QByteArray Type;
    };
    const TFile files[] = {
        {"/", ":/web/index.html", HtmlType},
        {"/standings", ":/web/standings.html", HtmlType},
        {"/room.css", ":/web/room.css", "text/css; charset=utf-8"},
        {"/room.js", ":/web/room.js", "text/javascript; charset=utf-8"},
    };
    for (const TFile& file : files) {
        // The body is read once, here, and captured by value, since the handler lives on after
        // `file` and the table are gone.
        http->route(file.Path, getOrHead,
                    [body = Resource(file.Resource), type = file.Type](
                        const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                        Send(request, responder, Status::Ok, type, body);
                    });
    }
    // Capturing `this` holds because the HTTP server, and the handler with it, belongs to this
    // object.
    http->route("/data.json", getOrHead,
                [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                    ServeData(request, responder);
                });
    // Also reached by a known path with another method, since the routes take GET and HEAD alone:
    // a POST to /data.json gets 405, an unknown path asked for with GET gets 404.
    http->setMissingHandler(
        [](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            if (request.method() != Method::Get && request.method() != Method::Head) {
                Send(request, responder, Status::MethodNotAllowed, TextType,
                     "Страница только для чтения.\n");
            } else {
                Send(request, responder, Status::NotFound, TextType, "Такой страницы нет.\n");
            }
        });
}

void PhonesServer::ServeData(const QHttpServerRequest& request, QHttpServerResponder& responder) {
    // Must come before the comparison, or a phone would be told that an outdated copy is current.
    RefreshData();
    // An exact match of the whole header. A phone's first request carries none, which never equals
    // the tag, as the tag has at least its quotes by now; it gets the full JSON.
    if (request.value("If-None-Match") == dataTag) {
        SendNotModified(responder, dataTag);
        return;
    }
    Send(request, responder, Status::Ok, "application/json; charset=utf-8", data, dataTag);
}

void PhonesServer::RefreshData() {
    // With requests at 0, 100 and 300 ms, the first builds the JSON, the second reuses it and the
    // third builds again.
    if (dataAge.isValid() && dataAge.elapsed() < DataMaxAgeMs) return;
    QByteArray fresh = PhonesPageJson();
    // The tag changes only together with the bytes, so a rebuild with the same result still lets
    // phones be answered without a body.
    if (fresh != data) {
        data = std::move(fresh);
        dataTag =
            '"' + QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex().left(20) + '"';
    }
    // Restarted after an unchanged build too; otherwise every request past the first 250 ms would
    // build again.
    dataAge.start();
}
