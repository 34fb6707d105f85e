#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

#include <memory>

// Serves the fixture pages on 127.0.0.1 (or another address of this machine's) and records
// the path of every request, and the host it was asked of (the Host header): a test's own
// hosts file may give the loopback several names, one site each.
// "/amp" (and "/amp/") is the start page; "/name" serves name.html. A page reports what its
// script saw by requesting "/report?..." (answered with an empty 204); "/statusNNN" is
// answered with HTTP status NNN; "/loop" redirects to itself;
// "/redirect?to=ADDRESS" redirects to that address (and any path set with setRedirect()); "/name.png" serves that picture,
// "/folder/name.css" that stylesheet.
// "/file?size=N&name=NAME" serves N bytes of fileBody() as an attachment named NAME
// (no name given: none in the header); "&mode=drop" drops the connection halfway,
// "&mode=hold" sends half and the rest on releaseHeld(); "&pdf" serves it inline as a PDF.
class FixtureServer : public QObject
{
    Q_OBJECT

public:
    // How the server answers: normally; never (the connection stays open, silent, until
    // answerSilent()); with the connection dropped halfway through the page; closed with
    // no answer; reset after the request; or after 3 s.
    enum class Answer { Pages, Never, Truncated, Closed, Reset, Late };

    explicit FixtureServer(quint16 port, const QHostAddress &address = QHostAddress::LocalHost, QObject *parent = nullptr);
    void setAnswer(Answer answer) { m_answer = answer; }
    // Leaves the requests for path unanswered, whatever the answer to the rest.
    void neverAnswer(const QString &path) { m_neverAnswered << path; }
    // The fixture page served as "/amp" ("start" unless set).
    void setStartPage(const QString &name) { m_startPage = name; }
    // Answers path with a redirect of that status to address; an empty address serves it again.
    void setRedirect(const QString &path, const QByteArray &address, int status = 302)
    {
        m_redirects.insert(path, {status, address});
        if (address.isEmpty())
            m_redirects.remove(path);
    }

    bool isListening() const { return m_server.isListening(); }
    QStringList requests() const { return m_requests; }
    int count(const QString &path) const { return int(m_requests.count(path)); }
    // Every request as its host (without the port) and path, "host/path?query".
    QStringList hostRequests() const { return m_hostRequests; }
    // The requests asked of host.
    QStringList requestsTo(const QString &host) const;
    // The query of the reports received, in order.
    QStringList reports() const;
    QString lastReport() const { return reports().value(reports().size() - 1); }
    void clear() { m_requests.clear(); m_hostRequests.clear(); m_requestTimes.clear(); m_saveData.clear(); }
    // How long ago, in ms, the n-th request for path since the last clear arrived; -1 if none did.
    qint64 sinceRequest(const QString &path, int n = 0) const
    {
        for (qsizetype i = 0; i < m_requests.size(); ++i) {
            if (m_requests.at(i) == path && n-- == 0)
                return m_clock.elapsed() - m_requestTimes.at(i);
        }
        return -1;
    }
    static QByteArray fileBody(int size);
    // Finishes the held files.
    void releaseHeld();
    // Answers, as pages, the requests left silent so far.
    void answerSilent();
    // The Accept-Language of the last request for path.
    QByteArray acceptLanguage(const QString &path) const { return m_acceptLanguages.value(path); }
    // The Save-Data of the last request for path; null if it had none.
    QByteArray saveData(const QString &path) const { return m_saveData.value(path); }

private:
    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &target);
    void serveFile(QTcpSocket *socket, const QUrlQuery &query);

    QTcpServer m_server;
    QDir m_pages;
    QStringList m_requests;
    QStringList m_hostRequests;
    QList<qint64> m_requestTimes;
    QElapsedTimer m_clock;
    Answer m_answer = Answer::Pages;
    QString m_startPage = QStringLiteral("start");
    QHash<QString, QPair<int, QByteArray>> m_redirects;
    QHash<QString, QByteArray> m_acceptLanguages;
    QHash<QString, QByteArray> m_saveData;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> m_held;
    QList<QPair<QPointer<QTcpSocket>, QString>> m_silent;
    QStringList m_neverAnswered;
};

// A fresh server for each test function: the previous one closes the port first.
inline bool restartFixtureServer(std::unique_ptr<FixtureServer> &server)
{
    server.reset();
    server = std::make_unique<FixtureServer>(QUORVEL_TEST_PORT);
    return server->isListening();
}
