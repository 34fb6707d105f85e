#include "offlinereading.h"

#include <QDateTime>
#include <QFile>
#include <QNetworkInformation>

#include <algorithm>

OfflineReading::OfflineReading(const QUrl &site, const QString &folder, QObject *parent)
    : QObject(parent), m_siteHost(site.host()), m_copies(folder)
{
    // Precise: a coarse timer may fire 5 % early, and these are promised figures.
    for (QTimer *timer : {&m_retryTimer, &m_slowTimer, &m_prepareTimer, &m_noAnswerTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_retryTimer, &QTimer::timeout, this, &OfflineReading::retry);
    connect(&m_slowTimer, &QTimer::timeout, this, &OfflineReading::checkPaint);
    connect(&m_prepareTimer, &QTimer::timeout, this, &OfflineReading::prepareCopy);
    // A renderer that never answers leaves the page as blank, and the copy as unread, as
    // one that says so.
    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, [this] {
        if (m_asked == Question::Painted)
            reportPainted(false);
        else if (m_asked == Question::Selected)
            reportCopySelection(false);
    });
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
    m_loadStartedAt = QDateTime::currentMSecsSinceEpoch();
    unask();
    // A copy shown for a slow site, or over a live page already loaded, or laid out unseen,
    // gives way to the next page.
    if (m_state == State::CopyLaidOut || m_state == State::CopyOverNewer
        || (m_state == State::Copy && m_copyReason == CopyReason::SlowSite))
        enter(State::Live);
    m_noAnswerTimer.start(noAnswerMs);
    m_startLoad = m_startLoad == StartLoad::Ahead ? StartLoad::UnderWay : StartLoad::Over;
    if (m_startLoad == StartLoad::UnderWay) {
        // Laid out shortly after the first frame, not at once: a fast network's page has
        // come by then, and the copy's view would only have held it up.
        if (firstFrameSeen())
            startCopyTimers();
        return;
    }
    m_prepareTimer.start(prepareCopyMs);
    m_slowTimer.start(slowCopyMs);
}

void OfflineReading::firstFrameShown()
{
    if (firstFrameSeen())
        return;
    m_framedAt.start();
    if (m_startLoad == StartLoad::UnderWay)
        startCopyTimers();
}

void OfflineReading::startCopyTimers()
{
    // Counted from the first frame, whichever came first of it and the load.
    const int since = int(m_framedAt.elapsed());
    m_prepareTimer.start(std::max(0, startPrepareMs - since));
    m_slowTimer.start(std::max(0, startCopyMs - since));
    setDueSoon(m_copies.lists(m_loading));
}

void OfflineReading::setDueSoon(bool dueSoon)
{
    if (dueSoon == m_dueSoon)
        return;
    m_dueSoon = dueSoon;
    emit copyDueSoonChanged();
}

void OfflineReading::answerArrived()
{
    m_noAnswerTimer.stop();
}

void OfflineReading::loadEnded()
{
    m_noAnswerTimer.stop();
    m_slowTimer.stop();
    m_prepareTimer.stop();
    unask();
    if (m_startLoad == StartLoad::UnderWay)
        m_startLoad = StartLoad::Over;
    setDueSoon(false);
}

// Answers the page's document with its own stylesheets written in.
static QString keptDocumentScript()
{
    static const QString script = [] {
        QFile file(QStringLiteral(":/quorvel/keptdocument.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return script;
}

void OfflineReading::loadSucceeded(const QUrl &address)
{
    // Where the site sent the address asked for on to another, the copy is found by both.
    m_sentOn = {m_loading, address};
    loadEnded();
    m_retryTimer.stop();
    m_retryDelay = firstRetryMs;
    // The reader's place in a copy they have started reading is kept until they ask;
    // text selected in it is asked of the copy itself.
    if (copyShown() && m_touched)
        offerNewer();
    else if (copyShown())
        ask(Question::Selected);
    else
        enter(State::Live);
    if ((address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http"))
        && address.host() == m_siteHost)
        emit saveRequested(keptDocumentScript());
}

void OfflineReading::loadFailed(const QUrl &address, int errorCode)
{
    loadEnded();
    if (pageFailures::isSiteAnswer(errorCode) || pageFailures::isAborted(errorCode)) {
        if (m_state == State::CopyLaidOut)
            enter(State::Live);
        return;
    }
    if (pageFailures::isMissingNetwork(errorCode)) {
        missingNetwork(address);
        return;
    }
    showFailure(address, pageFailures::describe(errorCode));
}

void OfflineReading::showFailure(const QUrl &address, const PageFailure &failure)
{
    m_retryTimer.stop();
    m_failed = address;
    m_failure = failure;
    enter(State::FailurePage);
    emit changed(); // the failure's texts, also when the mode stays
}

void OfflineReading::sentElsewhere()
{
    if (m_startLoad != StartLoad::UnderWay && mode() == Mode::Online)
        return;
    loadEnded();
    showFailure(m_loading, pageFailures::sentElsewhere());
}

void OfflineReading::missingNetwork(const QUrl &address)
{
    watchNetwork();
    m_failed = address;
    const OfflineCopies::Copy copy = m_copies.find(address);
    enter(copy.address.isEmpty() ? State::OfflinePage : State::Copy, copy, CopyReason::NoNetwork);
    scheduleRetry();
}

void OfflineReading::prepareCopy()
{
    if (m_state != State::Live)
        return;
    const OfflineCopies::Copy copy = m_copies.find(m_loading);
    if (!copy.address.isEmpty())
        enter(State::CopyLaidOut, copy);
}

void OfflineReading::checkPaint()
{
    // Nothing to show in its place: no need to ask.
    if (m_state != State::CopyLaidOut)
        return;
    ask(Question::Painted);
    // The engine's own paint timing, read in a world of the app's, where the page's
    // scripts cannot replace what is read. A document from before this load (its time
    // origin earlier: the navigation starts a few ms before the load is reported) has
    // painted nothing of this load.
    emit paintCheckRequested(
        QStringLiteral("performance.timeOrigin >= %1 && performance.getEntriesByName('first-contentful-paint').length > 0")
            .arg(m_loadStartedAt - 100));
}

void OfflineReading::reportPainted(bool painted)
{
    if (m_asked != Question::Painted)
        return;
    unask();
    if (painted) {
        m_prepareTimer.stop();
        if (m_state == State::CopyLaidOut)
            enter(State::Live);
        return;
    }
    if (m_state == State::CopyLaidOut)
        enter(State::Copy, m_copy, CopyReason::SlowSite);
}

void OfflineReading::reportCopySelection(bool selected)
{
    if (m_asked != Question::Selected)
        return;
    unask();
    if (selected && copyShown())
        offerNewer();
    else
        giveWayToLivePage();
}

void OfflineReading::giveWayToLivePage()
{
    if (copyShown())
        emit placeRequested(m_copyScroll);
    enter(State::Live);
}

void OfflineReading::offerNewer()
{
    m_touched = true;
    enter(State::CopyOverNewer, m_copy, m_copyReason);
}

void OfflineReading::ask(Question question)
{
    m_asked = question;
    m_answerTimer.start(answerMs);
    if (question == Question::Selected)
        emit copySelectionCheckRequested();
}

void OfflineReading::unask()
{
    m_asked = Question::None;
    m_answerTimer.stop();
}

void OfflineReading::copyTouched()
{
    if (copyShown())
        m_touched = true;
}

void OfflineReading::showNewer()
{
    if (m_state == State::CopyOverNewer)
        giveWayToLivePage();
}

void OfflineReading::reportCopyScroll(const QPointF &at)
{
    m_copyScroll = at;
    if (!at.isNull())
        copyTouched();
}

void OfflineReading::noAnswer()
{
    m_slowTimer.stop();
    m_prepareTimer.stop();
    unask();
    emit stopRequested();
    missingNetwork(m_loading);
}

void OfflineReading::keep(const QUrl &address, const QString &document)
{
    if (address.host() == m_siteHost && document.size() <= largestPage)
        m_copies.keep(address, document.toUtf8(), address == m_sentOn.to ? m_sentOn.from : QUrl());
}

QString OfflineReading::copyDocument() const
{
    // As read and checked when found: the file is not opened again.
    return QString::fromUtf8(m_copy.document);
}

QString OfflineReading::banner() const
{
    if (!copyShown())
        return {};
    const QString savedAt = m_copy.savedAt.toString(QStringLiteral("dd.MM HH:mm"));
    return m_copyReason == CopyReason::SlowSite ? tr("Байланыс баяу · сақталған нұсқа, %1").arg(savedAt) : tr("Интернет байланысы жоқ · сақталған нұсқа, %1").arg(savedAt);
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
    if (waitsForNetwork() || m_state == State::FailurePage)
        emit retryRequested(m_failed);
}

OfflineReading::Mode OfflineReading::mode() const
{
    switch (m_state) {
    case State::Live:
    case State::CopyLaidOut:
        return Mode::Online;
    case State::Copy:
    case State::CopyOverNewer:
        return Mode::KeptCopy;
    case State::OfflinePage:
        return Mode::NoCopy;
    case State::FailurePage:
        break;
    }
    return Mode::Failed;
}

void OfflineReading::enter(State state, const OfflineCopies::Copy &copy, CopyReason reason)
{
    // A copy laid out out of sight is shown as it is, not laid out again.
    const bool sameCopy = copy.file == m_copy.file && copy.savedAt == m_copy.savedAt;
    if (state == m_state && sameCopy && reason == m_copyReason)
        return;
    m_state = state;
    if (!copyShown() || !sameCopy) {
        m_touched = false;
        m_copyScroll = {};
    }
    m_copy = copy;
    m_copyReason = reason;
    emit changed();
    if (!sameCopy)
        emit copyChanged();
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
