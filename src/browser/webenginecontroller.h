#pragma once

#include "browsercontroller.h"
#include "externallinks.h"

#include <QPageSize>
#include <QPointer>
#include <QtWebEngineQuick/qquickwebengineprofile.h>

class QQmlEngine;

// The browser is a Qt WebEngine view described in WebBrowser.qml. That view has no
// public C++ API, so this class is its one bridge: requests go out as signals,
// and the view reports its history and full-screen state back.
class WebEngineController : public BrowserController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Qt WebEngine backend")
    Q_PROPERTY(bool javaScriptEnabled READ javaScriptEnabled NOTIFY javaScriptEnabledChanged)
    Q_PROPERTY(double zoomFactor READ zoomFactor NOTIFY zoomFactorChanged)
    Q_PROPERTY(QQuickWebEngineProfile *profile READ profile CONSTANT)
    // For kept copies: nothing of them joins the reader's profile. Made when first shown.
    Q_PROPERTY(QQuickWebEngineProfile *copyProfile READ copyProfile CONSTANT)
    Q_PROPERTY(ExternalLinks *externalLinks READ externalLinks CONSTANT)
    // A4, as the view's printToPdf() takes a page size: it casts the number to QPageSize's
    // id, which its own enum numbered otherwise before Qt 6.7 (its A4 was QPageSize's Letter).
    Q_PROPERTY(int pdfPageSize READ pdfPageSize CONSTANT)

public:
    explicit WebEngineController(QQmlEngine *engine);
    ~WebEngineController() override;

    QFuture<void> setJavaScriptMode(JavaScriptMode mode) override;
    QFuture<void> loadRequest(const LoadRequest &request) override;
    QFuture<bool> canGoBack() override;
    QFuture<void> goBack() override;
    QFuture<void> goForward() override;
    QFuture<void> reload() override;
    QFuture<void> setZoomFactor(double factor) override;
    QFuture<void> saveAsPdf() override;

    QQuickItem *browser() const override;
    bool isFullScreen() const override;
    Downloads *downloads() const override { return m_downloads; }
    OfflineReading *offline() const override { return m_offline; }
    PageFinder *finder() const override { return m_finder; }
    void exitFullScreen() override;

    bool javaScriptEnabled() const { return m_javaScriptEnabled; }
    double zoomFactor() const { return m_zoomFactor; }
    QQuickWebEngineProfile *profile() const { return m_profile; }
    QQuickWebEngineProfile *copyProfile();
    ExternalLinks *externalLinks() const { return m_externalLinks; }
    static int pdfPageSize() { return QPageSize::A4; }

    // Reports from the view.
    Q_INVOKABLE void reportCanGoBack(bool canGoBack);
    Q_INVOKABLE void reportFullScreen(bool fullScreen);
    Q_INVOKABLE void reportLoadStarted(const QUrl &address);
    // The site's first answer to the load under way has arrived.
    Q_INVOKABLE void reportAnswerArrived();
    Q_INVOKABLE void reportLoadSucceeded(const QUrl &address);
    // errorCode: Chromium's net error (negative), or the HTTP status the site answered with.
    Q_INVOKABLE void reportLoadFailed(const QUrl &address, int errorCode);
    // Whether the view lets a navigation of the page (or of a frame in it) go on. The page
    // shows the publication's own site only; other sites and other programs' addresses
    // never go on in the browser: they go to the reader's own programs on the reader's
    // click, and one reached by the site's redirect or by a script alone gets nothing.
    Q_INVOKABLE bool admitsNavigation(const QUrl &address, bool mainFrame, bool redirected);
    // Whether a new window loads its address in the browser, by the same rule: only a
    // window the engine says the reader asked for, and only a page of the site. An empty
    // window, or a script's, would leave the browser blank: the page stays.
    Q_INVOKABLE bool admitsNewWindow(const QUrl &address, bool userInitiated);
    // A link the reader chose to open from the app's own menu, by the same rule.
    Q_INVOKABLE void openLink(const QUrl &address);
    // A link followed in a kept copy: as a link of the live page, the reader's click
    // needed, whatever the load under way waits for; the site's own loads in the browser.
    Q_INVOKABLE void followCopyLink(const QUrl &address);
    // A download the engine asks for, handed over from QML, where its Quick type is known.
    Q_INVOKABLE void takeDownload(QObject *download);

signals:
    void javaScriptEnabledChanged();
    void loadRequested(const QUrl &url);
    void goBackRequested();
    void goForwardRequested();
    void reloadRequested();
    void zoomFactorChanged();
    void fullScreenExitRequested();
    void pdfRequested();

private:
    void setFullScreen(bool fullScreen);

    bool m_javaScriptEnabled = false;
    double m_zoomFactor = 1;
    bool m_canGoBack = false;
    bool m_fullScreen = false;
    // A web load of the main frame has started and the site has not answered yet.
    bool m_awaitingAnswer = false;
    QQuickWebEngineProfile *m_profile;
    Downloads *m_downloads;
    OfflineReading *m_offline;
    PageFinder *m_finder;
    ExternalLinks *m_externalLinks;
    QQuickWebEngineProfile *m_copyProfile = nullptr;
    QPointer<QQuickItem> m_browser;
};
