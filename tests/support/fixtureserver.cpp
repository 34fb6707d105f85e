#include "fixtureserver.h"

#include <QFile>
#include <QTcpSocket>
#include <QUrl>

FixtureServer::FixtureServer(quint16 port, QObject *parent)
    : QObject(parent), m_pages(QStringLiteral(QUORVEL_FIXTURE_DIR))
{
    m_server.listen(QHostAddress::LocalHost, port);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QStringList FixtureServer::reports() const
{
    QStringList queries;
    for (const QString &request : m_requests) {
        if (request.startsWith(QLatin1String("/report?")))
            queries << QUrl::fromPercentEncoding(request.mid(8).toUtf8());
    }
    return queries;
}

void FixtureServer::serve(QTcpSocket *socket)
{
    if (!socket->canReadLine())
        return;
    const QList<QByteArray> requestLine = socket->readLine().split(' ');
    const QList<QByteArray> headers = socket->readAll().split('\n');
    const QString target = requestLine.value(1).isEmpty() ? QStringLiteral("/") : QString::fromLatin1(requestLine.value(1));
    m_requests << target;
    for (const QByteArray &header : headers) {
        if (header.toLower().startsWith("accept-language:"))
            m_acceptLanguages.insert(QUrl(target).path(), header.mid(16).trimmed());
    }
    if (m_answer == Answer::Never)
        return;

    const QString path = QUrl(target).path();
    QByteArray status = "204 No Content";
    QByteArray body;
    if (!path.startsWith(QLatin1String("/report"))) {
        const QString name = path == QLatin1String("/amp") ? m_startPage : path.mid(1);
        QFile page(m_pages.filePath(name + QStringLiteral(".html")));
        if (page.open(QIODevice::ReadOnly)) {
            status = "200 OK";
            body = page.readAll();
        } else {
            status = "404 Not Found";
        }
    }
    const bool truncated = m_answer == Answer::Truncated;
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\n"
                  "Cache-Control: no-store\r\nConnection: close\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\n\r\n" + (truncated ? body.left(body.size() / 2) : body));
    if (truncated) {
        socket->flush();
        socket->abort();
        return;
    }
    socket->disconnectFromHost();
}
