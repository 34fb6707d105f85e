/*
 * Answers HTTP from the fixture folder or with generated bytes, one request to a connection.
 * serve() records the request and then parks the socket, breaks the connection or hands over to
 * answer(), which chooses the response by path. Parked sockets wait in m_silent for
 * answerSilent(), half-sent files in m_held for releaseHeld(). Requests are served from socket
 * signals, so the event loop has to run while a test waits for one.
 */
#include "fixtureserver.h"

#include <QFile>
#include <QTimer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <sys/socket.h>

FixtureServer::FixtureServer(quint16 port, const QHostAddress &address, QObject *parent)
    : QObject(parent), m_pages(QStringLiteral(QUORVEL_FIXTURE_DIR))
{
    m_clock.start();
    // A port that is taken does not stop the construction; isListening() tells.
    m_server.listen(address, port);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // A socket may be deleted while it is still parked, which is why m_silent and m_held
            // keep QPointers and test them before use.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QStringList FixtureServer::reports() const
{
    QStringList queries;
    for (const QString &request : m_requests) {
        // The 8 characters of the prefix are cut off: "/report?top=12" gives "top=12".
        if (request.startsWith(QLatin1String("/report?")))
            queries << QUrl::fromPercentEncoding(request.mid(8).toUtf8());
    }
    return queries;
}

QStringList FixtureServer::requestsTo(const QString &host) const
{
    QStringList paths;
    for (const QString &request : m_hostRequests) {
        // The slash keeps a host from matching a longer one that starts alike. Only the host is
        // cut, so the path keeps its slash.
        if (request.startsWith(host + QLatin1Char('/')))
            paths << request.mid(host.size());
    }
    return paths;
}

void FixtureServer::serve(QTcpSocket *socket)
{
    // Nothing is consumed until the request line is whole; the next readyRead tries again.
    if (!socket->canReadLine())
        return;
    const QList<QByteArray> requestLine = socket->readLine().split(' ');
    const QList<QByteArray> headers = socket->readAll().split('\n');
    const QString target = requestLine.value(1).isEmpty() ? QStringLiteral("/") : QString::fromLatin1(requestLine.value(1));
    // Both lists grow together, as sinceRequest() uses one index for the two. Requests that get no
    // answer are recorded too.
    m_requests << target;
    m_requestTimes << m_clock.elapsed();
    QString host;
    QByteArray saveData;
    for (const QByteArray &header : headers) {
        if (header.toLower().startsWith("accept-language:"))
            m_acceptLanguages.insert(QUrl(target).path(), header.mid(16).trimmed());
        else if (header.toLower().startsWith("save-data:"))
            saveData = header.mid(10).trimmed();
        else if (header.toLower().startsWith("host:"))
            host = QString::fromLatin1(header.mid(5).trimmed()).section(QLatin1Char(':'), 0, 0);
    }
    m_hostRequests << host + target;
    // Stored even when the header is absent, so that a null value replaces the one from an earlier
    // request.
    m_saveData.insert(QUrl(target).path(), saveData);
    // Checked before m_answer, so it holds in every mode. The query is left out of the comparison.
    if (m_neverAnswered.contains(QUrl(target).path())) {
        m_silent.append({socket, target});
        return;
    }
    switch (m_answer) {
    case Answer::Never:
        m_silent.append({socket, target});
        return;
    case Answer::Closed:
        socket->disconnectFromHost();
        return;
    case Answer::Reset: {
        // No lingering: the close is a reset.
        const linger now{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
        socket->abort();
        return;
    }
    case Answer::Late:
        // The socket is the timer's context: if it is deleted within the 3 s, the call is dropped.
        QTimer::singleShot(3000, socket, [this, socket, target] { answer(socket, target); });
        return;
    default:
        answer(socket, target);
    }
}

void FixtureServer::answerSilent()
{
    // Goes to answer(), not serve(), so the request is not recorded again and m_neverAnswered does
    // not hold it back.
    for (const auto &[socket, target] : std::as_const(m_silent)) {
        if (socket)
            answer(socket, target);
    }
    m_silent.clear();
}

void FixtureServer::answer(QTcpSocket *socket, const QString &target)
{
    const QString path = QUrl(target).path();
    if (path == QLatin1String("/file")) {
        serveFile(socket, QUrlQuery(QUrl(target)));
        return;
    }
    if (path == QLatin1String("/loop")) {
        socket->write("HTTP/1.1 302 Found\r\nLocation: /loop\r\nCache-Control: no-store\r\nConnection: close\r\n"
                      "Content-Length: 0\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const bool redirect = path == QLatin1String("/redirect");
    if (redirect || m_redirects.contains(path)) {
        // "/redirect?to=%2Famp" gives status 302 and Location "/amp"; a path from setRedirect()
        // brings its own status and address.
        const auto [status, to] = redirect ? qMakePair(302, QUrlQuery(QUrl(target)).queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded).toUtf8())
                                           : m_redirects.value(path);
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " Redirect\r\nLocation: " + to
                      + "\r\nCache-Control: no-store\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const bool css = path.endsWith(QLatin1String(".css"));
    if (path.endsWith(QLatin1String(".png")) || css) {
        // Without its leading slash the path is taken relative to the fixture folder. A file that
        // cannot be opened is answered with 200 and an empty body.
        QFile file(m_pages.filePath(path.mid(1)));
        const QByteArray body = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + QByteArray(css ? "text/css" : "image/png")
                      + "\r\nCache-Control: no-store\r\nConnection: close\r\n"
                      "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
        return;
    }
    QByteArray status = "204 No Content";
    QByteArray body;
    if (!path.startsWith(QLatin1String("/report"))) {
        const QString name = path == QLatin1String("/amp") || path == QLatin1String("/amp/") ? m_startPage : path.mid(1);
        QFile page(m_pages.filePath(name + QStringLiteral(".html")));
        if (page.open(QIODevice::ReadOnly)) {
            // "/status503" is served from status503.html as "503 Server Error"; without that file
            // it is a 404.
            status = name.startsWith(QLatin1String("status")) ? name.mid(6).toLatin1() + " Server Error" : "200 OK";
            body = page.readAll();
        } else {
            status = "404 Not Found";
        }
    }
    const bool truncated = m_answer == Answer::Truncated;
    // Content-Length gives the full size even when half is sent, which is how the client can tell
    // the page was cut.
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\n"
                  "Cache-Control: no-store\r\nConnection: close\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\n\r\n" + (truncated ? body.left(body.size() / 2) : body));
    if (truncated) {
        // abort() discards what is still in the socket's buffer, so the half page is pushed out
        // first.
        socket->flush();
        socket->abort();
        return;
    }
    socket->disconnectFromHost();
}

QByteArray FixtureServer::fileBody(int size)
{
    QByteArray body(size, Qt::Uninitialized);
    // The bytes depend on the index alone (7, 38, 69 and so on, modulo 256), so a test can build
    // the same body and compare it with the downloaded file.
    for (int i = 0; i < size; ++i)
        body[i] = char((i * 31 + 7) & 0xff);
    return body;
}

void FixtureServer::serveFile(QTcpSocket *socket, const QUrlQuery &query)
{
    // A missing or unreadable size becomes 0, an empty file.
    const QByteArray body = fileBody(query.queryItemValue(QStringLiteral("size")).toInt());
    const bool pdf = query.hasQueryItem(QStringLiteral("pdf"));
    QByteArray headers = pdf ? "Content-Type: application/pdf\r\n" : "Content-Type: application/octet-stream\r\n";
    if (!pdf) {
        headers += "Content-Disposition: attachment";
        if (query.hasQueryItem(QStringLiteral("name"))) {
            const QByteArray name = query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded).toUtf8();
            // An empty name is sent as such, unlike no name at all. "a b.txt" becomes
            // filename*=UTF-8''a%20b.txt.
            headers += name.isEmpty() ? QByteArray("; filename=\"\"") : "; filename*=UTF-8''" + name.toPercentEncoding();
        }
        headers += "\r\n";
    }
    socket->write("HTTP/1.1 200 OK\r\n" + headers + "Cache-Control: no-store\r\nConnection: close\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\n\r\n");
    const QString mode = query.queryItemValue(QStringLiteral("mode"));
    if (mode == QLatin1String("drop")) {
        socket->write(body.left(body.size() / 2));
        socket->flush();
        socket->abort();
    } else if (mode == QLatin1String("hold")) {
        socket->write(body.left(body.size() / 2));
        // Of 5 bytes, 2 are sent now and 3 kept; the connection stays open meanwhile.
        m_held.append({socket, body.mid(body.size() / 2)});
    } else {
        socket->write(body);
        socket->disconnectFromHost();
    }
}

void FixtureServer::releaseHeld()
{
    // Sockets the client has closed and that are deleted since read as null and are skipped.
    for (const auto &[socket, rest] : std::as_const(m_held)) {
        if (socket) {
            socket->write(rest);
            socket->disconnectFromHost();
        }
    }
    m_held.clear();
}
