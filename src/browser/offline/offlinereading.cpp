#include "offlinereading.h"

#include <QFile>
#include <QNetworkInformation>

#include <algorithm>

OfflineReading::OfflineReading(const QUrl &site, const QString &folder, QObject *parent)
    : QObject(parent), m_siteHost(site.host()), m_copies(folder)
{
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &OfflineReading::retry);
}

void OfflineReading::watchNetwork()
{
    // Only once a page has failed: start-up does not wait for the system's backend.
    if (m_watchingNetwork)
        return;
    m_watchingNetwork = true;
    // Where the system reports reachability, a network coming back is a retry at once.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
                [this](QNetworkInformation::Reachability reachability) {
                    if (m_mode != Mode::Online && m_active && reachability == QNetworkInformation::Reachability::Online)
                        retry();
                });
    }
}

bool OfflineReading::isMissingNetwork(int netError)
{
    // Chromium's net errors, by their absolute value.
    static constexpr int noNetwork[] = {
        7,   // TIMED_OUT
        21,  // NETWORK_CHANGED
        100, // CONNECTION_CLOSED
        101, // CONNECTION_RESET
        102, // CONNECTION_REFUSED
        103, // CONNECTION_ABORTED
        104, // CONNECTION_FAILED
        105, // NAME_NOT_RESOLVED
        106, // INTERNET_DISCONNECTED
        109, // ADDRESS_UNREACHABLE
        118, // CONNECTION_TIMED_OUT
        130, // PROXY_CONNECTION_FAILED
        137, // NAME_RESOLUTION_FAILED
        324, // EMPTY_RESPONSE
    };
    return std::find(std::begin(noNetwork), std::end(noNetwork), std::abs(netError)) != std::end(noNetwork);
}

void OfflineReading::loadSucceeded(const QUrl &address)
{
    m_retryTimer.stop();
    m_retryDelay = firstRetryMs;
    show(Mode::Online);
    if ((address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http"))
        && address.host() == m_siteHost)
        emit saveRequested();
}

void OfflineReading::loadFailed(const QUrl &address, int netError)
{
    if (!isMissingNetwork(netError))
        return;
    watchNetwork();
    m_failed = address;
    const OfflineCopies::Copy copy = m_copies.find(address);
    show(copy.address.isEmpty() ? Mode::NoCopy : Mode::KeptCopy, copy);
    scheduleRetry();
}

void OfflineReading::keep(const QUrl &address, const QString &document)
{
    if (address.host() == m_siteHost && document.size() <= largestPage)
        m_copies.keep(address, document.toUtf8());
}

QString OfflineReading::copyDocument() const
{
    QFile file(m_copy.file);
    return m_copy.file.isEmpty() || !file.open(QIODevice::ReadOnly) ? QString() : QString::fromUtf8(file.readAll());
}

QString OfflineReading::banner() const
{
    if (m_mode != Mode::KeptCopy)
        return {};
    return QStringLiteral("Интернет байланысы жоқ · сақталған нұсқа, ") + m_copy.savedAt.toString(QStringLiteral("dd.MM HH:mm"));
}

void OfflineReading::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    if (!active)
        m_retryTimer.stop();
    else if (m_mode != Mode::Online)
        scheduleRetry();
}

void OfflineReading::retry()
{
    m_retryTimer.stop();
    if (m_mode != Mode::Online)
        emit retryRequested(m_failed);
}

void OfflineReading::show(Mode mode, const OfflineCopies::Copy &copy)
{
    if (mode == m_mode && copy.file == m_copy.file && copy.savedAt == m_copy.savedAt)
        return;
    m_mode = mode;
    m_copy = copy;
    emit changed();
}

void OfflineReading::scheduleRetry()
{
    // Also while the system reports no network: a site on a local network, or a report
    // that lags, must not keep the page from coming back.
    if (!m_active)
        return;
    m_retryTimer.start(m_retryDelay);
    m_retryDelay = std::min(2 * m_retryDelay, longestRetryMs);
}
