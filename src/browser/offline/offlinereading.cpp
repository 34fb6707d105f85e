#include "offlinereading.h"

#include <QNetworkInformation>

#include <algorithm>

OfflineReading::OfflineReading(const QUrl &site, const QString &folder, QObject *parent)
    : QObject(parent), m_siteHost(site.host()), m_copies(folder)
{
    // Precise: a coarse timer may fire 5 % early, and these are promised figures.
    for (QTimer *timer : {&m_retryTimer, &m_slowTimer, &m_noAnswerTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_retryTimer, &QTimer::timeout, this, &OfflineReading::retry);
    connect(&m_slowTimer, &QTimer::timeout, this, &OfflineReading::siteSlow);
    connect(&m_noAnswerTimer, &QTimer::timeout, this, &OfflineReading::noAnswer);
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
                    if (waitsForNetwork() && m_active && reachability == QNetworkInformation::Reachability::Online)
                        retry();
                });
    }
}

void OfflineReading::loadStarted(const QUrl &address)
{
    m_loading = address;
    // A copy shown for a slow site gives way to the next page.
    if (m_mode == Mode::KeptCopy && m_slow)
        show(Mode::Online);
    m_slowTimer.start(slowCopyMs);
    m_noAnswerTimer.start(noAnswerMs);
}

void OfflineReading::answerArrived()
{
    m_slowTimer.stop();
    m_noAnswerTimer.stop();
}

void OfflineReading::loadSucceeded(const QUrl &address)
{
    answerArrived();
    m_retryTimer.stop();
    m_retryDelay = firstRetryMs;
    show(Mode::Online);
    if ((address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http"))
        && address.host() == m_siteHost)
        emit saveRequested();
}

void OfflineReading::loadFailed(const QUrl &address, int errorCode)
{
    answerArrived();
    if (pageFailures::isSiteAnswer(errorCode) || pageFailures::isAborted(errorCode))
        return;
    if (pageFailures::isMissingNetwork(errorCode)) {
        missingNetwork(address);
        return;
    }
    m_retryTimer.stop();
    m_failed = address;
    m_failure = pageFailures::describe(errorCode);
    show(Mode::Failed);
    emit changed(); // the failure's texts, also when the mode stays
}

void OfflineReading::missingNetwork(const QUrl &address)
{
    watchNetwork();
    m_failed = address;
    const OfflineCopies::Copy copy = m_copies.find(address);
    show(copy.address.isEmpty() ? Mode::NoCopy : Mode::KeptCopy, copy);
    scheduleRetry();
}

void OfflineReading::siteSlow()
{
    if (m_mode != Mode::Online)
        return;
    const OfflineCopies::Copy copy = m_copies.find(m_loading);
    if (!copy.address.isEmpty())
        show(Mode::KeptCopy, copy, true);
}

void OfflineReading::noAnswer()
{
    m_slowTimer.stop();
    emit stopRequested();
    missingNetwork(m_loading);
}

void OfflineReading::keep(const QUrl &address, const QString &document)
{
    if (address.host() == m_siteHost && document.size() <= largestPage)
        m_copies.keep(address, document.toUtf8());
}

QString OfflineReading::copyDocument() const
{
    // As read and checked when found: the file is not opened again.
    return QString::fromUtf8(m_copy.document);
}

QString OfflineReading::banner() const
{
    if (m_mode != Mode::KeptCopy)
        return {};
    return (m_slow ? QStringLiteral("Байланыс баяу · сақталған нұсқа, ") : QStringLiteral("Интернет байланысы жоқ · сақталған нұсқа, "))
           + m_copy.savedAt.toString(QStringLiteral("dd.MM HH:mm"));
}

void OfflineReading::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    if (!active)
        m_retryTimer.stop();
    else if (waitsForNetwork())
        scheduleRetry();
}

void OfflineReading::retry()
{
    m_retryTimer.stop();
    if (waitsForNetwork() || m_mode == Mode::Failed)
        emit retryRequested(m_failed);
}

void OfflineReading::show(Mode mode, const OfflineCopies::Copy &copy, bool slow)
{
    if (mode == m_mode && copy.file == m_copy.file && copy.savedAt == m_copy.savedAt && slow == m_slow)
        return;
    m_mode = mode;
    m_copy = copy;
    m_slow = slow;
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
