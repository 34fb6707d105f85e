#pragma once

#include "offlinecopies.h"
#include "pagefailures.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Reading without a network, or with a bad one. Each page of the site that loads is kept
// as a copy; when a page fails for lack of network, or no answer comes at all, its copy is
// shown over the engine's error page, or the app's own offline page when there is none.
// The error page stays in history as the failed entry, so the back action steps as it
// did. The failed address is tried again as soon as the system reports a network, and
// with a backoff, while the reader looks. A site that is only slow shows its copy while
// the page goes on loading; any other failure gets the app's own page in place of the
// engine's. Only an HTTP answer of the site is shown as it came.
// Slow is what the reader sees: a live page with nothing of its content painted. A start
// shows the copy of the start address right after the first frame unless the live page
// has painted by then; a later load, after 1.5 s. Once the live page has loaded it takes
// the copy's place, unless the reader has started reading the copy (scrolled, selected,
// opened a menu): then it waits for the reader's word (newerReady, showNewer()).
class OfflineReading : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the browser")
    Q_PROPERTY(Mode mode READ mode NOTIFY changed)
    // The kept copy shown: its document, and the address it was saved from; copyChanged
    // when another copy takes its place.
    Q_PROPERTY(QString copyDocument READ copyDocument NOTIFY copyChanged)
    Q_PROPERTY(QUrl copyAddress READ copyAddress NOTIFY copyChanged)
    // The copy is laid out out of sight, to be shown at once if the live page stays blank.
    Q_PROPERTY(bool copyPrepared READ isCopyPrepared NOTIFY changed)
    // A copy may be due in a moment: the start's load is under way past the first frame,
    // with a copy of its address kept.
    Q_PROPERTY(bool copyDueSoon READ isCopyDueSoon NOTIFY copyDueSoonChanged)
    // The live page has loaded under a copy the reader has started reading.
    Q_PROPERTY(bool newerReady READ isNewerReady NOTIFY changed)
    Q_PROPERTY(QString banner READ banner NOTIFY changed)
    // The app's own page for a failure other than a missing network.
    Q_PROPERTY(QString failureTitle READ failureTitle NOTIFY changed)
    Q_PROPERTY(QString failureCause READ failureCause NOTIFY changed)
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY changed)
    // Whether the reader can see the browser: retries wait otherwise.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    // KeptCopy: the copy, for a missing network or a slow site (see banner); NoCopy: the
    // app's offline page; Failed: the app's page for another failure (failure).
    enum class Mode { Online, KeptCopy, NoCopy, Failed };
    Q_ENUM(Mode)

    static constexpr int firstRetryMs = 2000;
    static constexpr int longestRetryMs = 60000;
    // A live page with nothing painted this long after its load started shows its copy
    // while the load goes on; at start, this long after the first frame (the check and
    // the copy's frame take the rest of 0.2 s). The copy is laid out before, for a load
    // still under way then: at start, early enough to be ready, late enough that a fast
    // network's page has come without waiting behind it.
    static constexpr int slowCopyMs = 1500;
    static constexpr int prepareCopyMs = 1000;
    static constexpr int startCopyMs = 120;
    static constexpr int startPrepareMs = 50;
    // How long an answer from a page may take.
    static constexpr int answerMs = 250;
    // A site silent this long: the load is given up as no network.
    static constexpr int noAnswerMs = 30000;
    // The largest document kept, in characters.
    static constexpr int largestPage = 5 * 1024 * 1024;

    // Copies are kept for pages of the site, the start address's host.
    OfflineReading(const QUrl &site, const QString &folder, QObject *parent = nullptr);

    // From the browser, for its main frame: a load started, the site's first answer
    // arrived, the load ended.
    void loadStarted(const QUrl &address);
    void answerArrived();
    void loadSucceeded(const QUrl &address);
    // errorCode: Chromium's net error (negative), or the site's HTTP status.
    void loadFailed(const QUrl &address, int errorCode);
    // The site sent the load under way to another site, which is not followed. Where no
    // page of the site is on screen (at the start, over the app's own page), the app's page
    // says so; over a page, the page stays.
    void sentElsewhere();
    // The window's first frame is on screen.
    void firstFrameShown();
    bool firstFrameSeen() const { return m_framedAt.isValid(); }
    // The answer to paintCheckRequested: whether the live document of the load under
    // way has painted its first content.
    Q_INVOKABLE void reportPainted(bool painted);
    // The reader scrolled or opened a menu in the copy shown.
    Q_INVOKABLE void copyTouched();
    // The copy shown is scrolled to at, in the page's own pixels.
    Q_INVOKABLE void reportCopyScroll(const QPointF &at);
    // The answer to copySelectionCheckRequested: whether text is selected in the copy.
    Q_INVOKABLE void reportCopySelection(bool selected);
    // The reader asked for the live page that has loaded under the copy.
    Q_INVOKABLE void showNewer();
    // The document of the page at address, as saveRequested asked for it.
    Q_INVOKABLE void keep(const QUrl &address, const QString &document);

    Mode mode() const;
    QString copyDocument() const;
    QUrl copyAddress() const { return m_copy.address; }
    bool isCopyPrepared() const { return m_state == State::CopyLaidOut; }
    bool isCopyDueSoon() const { return m_dueSoon; }
    bool isNewerReady() const { return m_state == State::CopyOverNewer; }
    QString banner() const;
    QString failureTitle() const { return shownFailure().title; }
    QString failureCause() const { return shownFailure().cause; }
    bool canRetry() const
    {
        return m_state == State::OfflinePage || (m_state == State::FailurePage && m_failure.retryHelps);
    }
    bool isActive() const { return m_active; }
    void setActive(bool active);

    // Tries the failed address again now.
    Q_INVOKABLE void retry();

signals:
    void changed();
    void copyChanged();
    void activeChanged();
    void copyDueSoonChanged();
    // Load the failed address again; over its own error page that replaces the entry.
    void retryRequested(const QUrl &address);
    // Run script in a world of the app's own in the page shown, and hand its answer, the
    // document to keep, to keep().
    void saveRequested(const QString &script);
    // Give up the load under way: no answer came.
    void stopRequested();
    // Run script in a world of the app's own in the live page, and hand its answer to
    // reportPainted().
    void paintCheckRequested(const QString &script);
    // Ask the copy shown whether the reader has selected text in it; reportCopySelection().
    void copySelectionCheckRequested();
    // The live page takes the copy's place: scroll it to where the reader was in the copy
    // (its top, for a copy not scrolled), and keep it there until the reader scrolls. Its
    // load may put it elsewhere: the engine restores an entry's place at a reload, and a
    // retry over the failed entry is one.
    void placeRequested(const QPointF &at);

private:
    // What the reader sees, and what waits behind it. enter() alone moves between them.
    enum class State {
        Live,
        // The live page, its load slow so far; its copy laid out out of sight.
        CopyLaidOut,
        // The copy, for the reason given (m_copyReason).
        Copy,
        // The copy the reader has started reading, with the live page loaded under it.
        CopyOverNewer,
        // The app's offline page: no network and no copy.
        OfflinePage,
        // The app's page for another failure (m_failure).
        FailurePage,
    };
    enum class CopyReason { NoNetwork, SlowSite };
    // The app's first load: not yet begun, the load under way, or over.
    enum class StartLoad { Ahead, UnderWay, Over };
    enum class Question { None, Painted, Selected };

    void enter(State state, const OfflineCopies::Copy &copy = {}, CopyReason reason = CopyReason::NoNetwork);
    bool copyShown() const { return m_state == State::Copy || m_state == State::CopyOverNewer; }
    // Shown for lack of network: retries bring the page back.
    bool waitsForNetwork() const
    {
        return m_state == State::OfflinePage || (m_state == State::Copy && m_copyReason == CopyReason::NoNetwork);
    }
    // The failure the app's own page names: the one met, or a missing network.
    PageFailure shownFailure() const
    {
        return m_state == State::FailurePage ? m_failure : pageFailures::missingNetwork();
    }
    void missingNetwork(const QUrl &address);
    // The app's page for a failure of address.
    void showFailure(const QUrl &address, const PageFailure &failure);
    void ask(Question question);
    void unask();
    void offerNewer();
    void giveWayToLivePage();
    void loadEnded();
    void prepareCopy();
    void checkPaint();
    void startCopyTimers();
    void setDueSoon(bool dueSoon);
    void noAnswer();
    void scheduleRetry();
    void watchNetwork();

    QString m_siteHost;
    OfflineCopies m_copies;
    State m_state = State::Live;
    OfflineCopies::Copy m_copy;
    CopyReason m_copyReason = CopyReason::NoNetwork;
    // The reader in the copy shown: where they are, and whether they have started reading.
    QPointF m_copyScroll;
    bool m_touched = false;
    StartLoad m_startLoad = StartLoad::Ahead;
    // Since the window's first frame.
    QElapsedTimer m_framedAt;
    bool m_dueSoon = false;
    qint64 m_loadStartedAt = 0;
    Question m_asked = Question::None;
    PageFailure m_failure;
    QUrl m_failed;
    QUrl m_loading;
    // The address the latest load that succeeded was asked for, and the one it ended at.
    struct SentOn
    {
        QUrl from;
        QUrl to;
    } m_sentOn;
    bool m_active = true;
    bool m_watchingNetwork = false;
    int m_retryDelay = firstRetryMs;
    QTimer m_retryTimer;
    QTimer m_slowTimer;
    QTimer m_prepareTimer;
    QTimer m_answerTimer;
    QTimer m_noAnswerTimer;
};
