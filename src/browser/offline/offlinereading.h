#pragma once

#include "offlinecopies.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Reading without a network. Each page of the site that loads is kept as a copy; when a
// page fails for lack of network, its copy is shown over the engine's error page, or the
// app's own offline page when there is none. The error page stays in history as the
// failed entry, so the back action steps as it did. The failed address is tried again
// as soon as the system reports a network, and with a backoff, while the reader looks.
class OfflineReading : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the browser")
    Q_PROPERTY(Mode mode READ mode NOTIFY changed)
    // The kept copy shown: its document, and the address it was saved from.
    Q_PROPERTY(QString copyDocument READ copyDocument NOTIFY changed)
    Q_PROPERTY(QUrl copyAddress READ copyAddress NOTIFY changed)
    Q_PROPERTY(QString banner READ banner NOTIFY changed)
    // Whether the reader can see the browser: retries wait otherwise.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    enum class Mode { Online, KeptCopy, NoCopy };
    Q_ENUM(Mode)

    static constexpr int firstRetryMs = 2000;
    static constexpr int longestRetryMs = 60000;
    // The largest document kept, in characters.
    static constexpr int largestPage = 5 * 1024 * 1024;

    // Copies are kept for pages of the site, the start address's host.
    OfflineReading(const QUrl &site, const QString &folder, QObject *parent = nullptr);

    // Why a net error means no network rather than an answer from the site.
    static bool isMissingNetwork(int netError);

    // From the browser, for its main frame.
    void loadSucceeded(const QUrl &address);
    void loadFailed(const QUrl &address, int netError);
    // The document of the page at address, as saveRequested asked for it.
    Q_INVOKABLE void keep(const QUrl &address, const QString &document);

    Mode mode() const { return m_mode; }
    QString copyDocument() const;
    QUrl copyAddress() const { return m_copy.address; }
    QString banner() const;
    bool isActive() const { return m_active; }
    void setActive(bool active);

    // Tries the failed address again now.
    Q_INVOKABLE void retry();

signals:
    void changed();
    void activeChanged();
    // Load the failed address again; over its own error page that replaces the entry.
    void retryRequested(const QUrl &address);
    // Hand the document of the page shown to keep().
    void saveRequested();

private:
    void show(Mode mode, const OfflineCopies::Copy &copy = {});
    void scheduleRetry();
    void watchNetwork();

    QString m_siteHost;
    OfflineCopies m_copies;
    Mode m_mode = Mode::Online;
    OfflineCopies::Copy m_copy;
    QUrl m_failed;
    bool m_active = true;
    bool m_watchingNetwork = false;
    int m_retryDelay = firstRetryMs;
    QTimer m_retryTimer;
};
