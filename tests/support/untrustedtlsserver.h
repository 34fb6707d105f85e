/*
 * Makes a one-day key and certificate with the openssl command, listens with them on the loopback
 * address, and counts the handshakes begun and the data received, so that a test can check that
 * nothing was asked for over a refused certificate.
 */
#pragma once

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QUrl>

// A TLS server whose self-signed certificate no browser trusts.
class UntrustedTlsServer : public QSslServer
{
public:
    explicit UntrustedTlsServer(quint16 port)
    {
        const int made = QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                                                       "-subj", "/CN=127.0.0.1", "-keyout", dir.filePath("key.pem"),
                                                       "-out", dir.filePath("cert.pem")});
        QFile key(dir.filePath("key.pem")), certificate(dir.filePath("cert.pem"));
        // Returning here leaves the server not listening, so a caller learns of a failed set-up
        // from isListening().
        if (made != 0 || !key.open(QIODevice::ReadOnly) || !certificate.open(QIODevice::ReadOnly))
            return;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setPrivateKey(QSslKey(&key, QSsl::Rsa));
        configuration.setLocalCertificate(QSslCertificate(&certificate));
        setSslConfiguration(configuration);
        connect(this, &QSslServer::startedEncryptionHandshake, this, [this] { ++handshakes; });
        connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this] { ++requests; });
        });
        listen(QHostAddress::LocalHost, port);
    }

    // The start page's address on this server.
    QUrl startAddress() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/amp").arg(serverPort())); }

    int handshakes = 0;
    // Goes up with each readyRead, so it follows arriving pieces of data and not whole requests;
    // zero means that no client sent any.
    int requests = 0;

private:
    // Holds the key and certificate files, and removes them with the server.
    QTemporaryDir dir;
};
