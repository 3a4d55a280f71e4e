#include "net/scriptedserver.h"

#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace net_test {

namespace {

const char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBXTCCAQKgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w
LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEwMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM
CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABKGtYgHwRoSWULQP
kCf1/G4KegZW/D64GNL78r+nTKBdYUx2sE6Ak7xu7I8mxhsvutcPvxhuMrO9zBCd
cRXFLWCjQzBBMA8GA1UdEwEB/wQFMAMBAf8wDwYDVR0RBAgwBocEfwAAATAdBgNV
HQ4EFgQUG/8mKx/9HmZUJ3gRx0Ch67ab71IwCgYIKoZIzj0EAwIDSQAwRgIhAMJ1
rruv6HeHy9A09uNJBjWRgbaw4UNwIhB67H2xmtw9AiEA8jdyqbZCSlysblfgcCS6
DyANAmTDiVaj7O5gFm8IMwI=
-----END CERTIFICATE-----
)";

// A throw-away key made for these tests only.
const char kKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgdil/1t/o8v4sL6um
17ci06zTJn+emrxm9w13wnW5JjOhRANCAAShrWIB8EaEllC0D5An9fxuCnoGVvw+
uBjS+/K/p0ygXWFMdrBOgJO8buyPJsYbL7rXD78YbjKzvcwQnXEVxS1g
-----END PRIVATE KEY-----
)";

QByteArray response(int code, const QByteArray& reason, const QByteArray& headers, const QByteArray& body)
{
    return "HTTP/1.1 " + QByteArray::number(code) + ' ' + reason + "\r\nConnection: close\r\n" + headers
           + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

Answer okAnswer(const QByteArray& body)
{
    return {Answer::Kind::Send, response(200, "OK", "Content-Type: text/plain\r\n", body)};
}

Answer statusAnswer(int code, const QByteArray& reason, const QByteArray& body)
{
    return {Answer::Kind::Send, response(code, reason, "", body)};
}

Answer redirectAnswer(const QByteArray& location)
{
    return {Answer::Kind::Send, response(302, "Found", "Location: " + location + "\r\n", "moved")};
}

Answer chunkedAnswer(qint64 bodyBytes)
{
    QByteArray raw = "HTTP/1.1 200 OK\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QByteArray chunk(64 * 1024, 'x');
    for (qint64 left = bodyBytes; left > 0; left -= chunk.size()) {
        const QByteArray part = chunk.left(int(qMin<qint64>(left, chunk.size())));
        raw += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    return {Answer::Kind::Send, raw + "0\r\n\r\n"};
}

Answer hangAnswer()
{
    return {Answer::Kind::Hang, {}};
}

Answer trickleAnswer()
{
    return {Answer::Kind::Trickle, "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 100000\r\n\r\n"};
}

ScriptedServer::ScriptedServer(bool tls) : tls_(tls)
{
    if (tls) {
        auto* ssl = new QSslServer(this);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certificate().value(0));
        config.setPrivateKey(QSslKey(QByteArray(kKey), QSsl::Ec));
        ssl->setSslConfiguration(config);
        server_ = ssl;
    } else {
        server_ = new QTcpServer(this);
    }
    server_->listen(QHostAddress::LocalHost);
    connect(server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* s = server_->nextPendingConnection())
            serve(s);
    });
}

ScriptedServer::~ScriptedServer() = default;

QUrl ScriptedServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(server_->serverPort())
                    .arg(path));
}

QList<QSslCertificate> ScriptedServer::certificate()
{
    return QSslCertificate::fromData(QByteArray(kCertificate), QSsl::Pem);
}

quint16 ScriptedServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void ScriptedServer::serve(QTcpSocket* socket)
{
    socket->setParent(this);
    auto request = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request, answered] {
        *request += socket->readAll();
        if (*answered || !request->contains("\r\n\r\n"))
            return;
        *answered = true;
        const QString path = QString::fromLatin1(request->split(' ').value(1));
        requested << path;
        const Answer a = answers_.value(path, statusAnswer(404, "Not Found", "no such page"));
        switch (a.kind) {
        case Answer::Kind::Send:
            socket->write(a.raw);
            socket->disconnectFromHost();
            break;
        case Answer::Kind::Hang:
            break;
        case Answer::Kind::Trickle: {
            socket->write(a.raw);
            auto* drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket] { socket->write("x"); });
            drip->start(10);
            break;
        }
        }
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

}  // namespace net_test
