#pragma once

#include <QDir>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

#include <memory>

// Serves the fixture pages on 127.0.0.1 and records the path of every request.
// "/amp" is the start page; "/name" serves name.html. A page reports what its
// script saw by requesting "/report?..." (answered with an empty 204).
class FixtureServer : public QObject
{
    Q_OBJECT

public:
    // How the server answers: normally, never (the connection stays open, silent),
    // or with the connection dropped halfway through the page.
    enum class Answer { Pages, Never, Truncated };

    explicit FixtureServer(quint16 port, QObject *parent = nullptr);
    void setAnswer(Answer answer) { m_answer = answer; }
    // The fixture page served as "/amp" ("start" unless set).
    void setStartPage(const QString &name) { m_startPage = name; }

    bool isListening() const { return m_server.isListening(); }
    QStringList requests() const { return m_requests; }
    int count(const QString &path) const { return int(m_requests.count(path)); }
    // The query of the reports received, in order.
    QStringList reports() const;
    QString lastReport() const { return reports().value(reports().size() - 1); }
    void clear() { m_requests.clear(); }
    // The Accept-Language of the last request for path.
    QByteArray acceptLanguage(const QString &path) const { return m_acceptLanguages.value(path); }

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QDir m_pages;
    QStringList m_requests;
    Answer m_answer = Answer::Pages;
    QString m_startPage = QStringLiteral("start");
    QHash<QString, QByteArray> m_acceptLanguages;
};

// A fresh server for each test function: the previous one closes the port first.
inline bool restartFixtureServer(std::unique_ptr<FixtureServer> &server)
{
    server.reset();
    server = std::make_unique<FixtureServer>(QUORVEL_TEST_PORT);
    return server->isListening();
}
