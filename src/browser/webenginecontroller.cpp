#include "webenginecontroller.h"

#include "browserprofile.h"
#include "futures.h"
#include "keptdata.h"
#include "pagereach.h"
#include "siteinfo.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>

namespace {
// Chromium's BLOCKED_BY_CLIENT: the app's own page for an address a page may not reach.
constexpr int blockedAddress = -20;
}

WebEngineController::WebEngineController(QQmlEngine *engine)
    : m_profile(createLastingProfile(this, KeptData::of(engine)->dataKept(), KeptData::of(engine)->cacheKept())),
      m_downloads(new Downloads(this)),
      m_offline(new OfflineReading(SiteInfo::startAddress(),
                                   QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                                       .filePath(QStringLiteral("offline")),
                                   this)),
      m_finder(new PageFinder(this)),
      m_externalLinks(new ExternalLinks(SiteInfo::startAddress(), this))
{
    m_profile->setDownloadPath(m_downloads->stagingPath());
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Quorvel/browser/WebBrowser.qml")));
    QObject *browser = component.createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(this)}});
    m_browser = qobject_cast<QQuickItem *>(browser);
    Q_ASSERT_X(m_browser, "WebEngineController", qPrintable(component.errorString()));
    QQmlEngine::setObjectOwnership(m_browser, QQmlEngine::CppOwnership);
    m_externalLinks->setBrowser(m_browser);
    // The kept start page is due right after the window's first frame.
    connect(m_browser, &QQuickItem::windowChanged, m_offline, [this](QQuickWindow *window) {
        if (window && !m_offline->firstFrameSeen())
            connect(window, &QQuickWindow::frameSwapped, m_offline, &OfflineReading::firstFrameShown,
                    Qt::ConnectionType(Qt::AutoConnection | Qt::SingleShotConnection));
    });
}

WebEngineController::~WebEngineController()
{
    delete m_browser;
}

QFuture<void> WebEngineController::setJavaScriptMode(JavaScriptMode mode)
{
    const bool enabled = mode == JavaScriptMode::Unrestricted;
    if (enabled != m_javaScriptEnabled) {
        m_javaScriptEnabled = enabled;
        emit javaScriptEnabledChanged();
    }
    return readyFuture();
}

QFuture<void> WebEngineController::loadRequest(const LoadRequest &request)
{
    if (request.url.scheme().isEmpty())
        return failedFuture(BrowserError(QStringLiteral("argument"),
                                         QStringLiteral("The address has no scheme"),
                                         request.url.toString()));
    // The Quick view can only start plain GET navigations.
    if (request.method != "GET" || !request.headers.isEmpty() || !request.body.isEmpty())
        return failedFuture(BrowserError(QStringLiteral("unsupported"),
                                         QStringLiteral("Only GET without headers or body can be loaded"),
                                         QString::fromLatin1(request.method)));
    emit loadRequested(request.url);
    return readyFuture();
}

QFuture<bool> WebEngineController::canGoBack()
{
    return readyFuture(m_canGoBack);
}

QFuture<void> WebEngineController::goBack()
{
    emit goBackRequested();
    return readyFuture();
}

QFuture<void> WebEngineController::goForward()
{
    emit goForwardRequested();
    return readyFuture();
}

QFuture<void> WebEngineController::reload()
{
    emit reloadRequested();
    return readyFuture();
}

QFuture<void> WebEngineController::setZoomFactor(double factor)
{
    if (!(factor >= 0.25 && factor <= 5))
        return failedFuture(BrowserError(QStringLiteral("argument"), QStringLiteral("The zoom factor is out of range"),
                                         QString::number(factor)));
    if (factor != m_zoomFactor) {
        m_zoomFactor = factor;
        emit zoomFactorChanged();
    }
    return readyFuture();
}

QFuture<void> WebEngineController::saveAsPdf()
{
    // Over a failed load the reader sees the app's own page, not the engine's.
    if (m_offline->mode() == OfflineReading::Mode::Online)
        emit pdfRequested();
    return readyFuture();
}

QQuickItem *WebEngineController::browser() const
{
    return m_browser;
}

bool WebEngineController::isFullScreen() const
{
    return m_fullScreen;
}

void WebEngineController::exitFullScreen()
{
    if (!m_fullScreen)
        return;
    setFullScreen(false);
    emit fullScreenExitRequested();
}

void WebEngineController::reportCanGoBack(bool canGoBack)
{
    m_canGoBack = canGoBack;
}

void WebEngineController::reportFullScreen(bool fullScreen)
{
    setFullScreen(fullScreen);
}

QQuickWebEngineProfile *WebEngineController::copyProfile()
{
    if (!m_copyProfile)
        m_copyProfile = createPassingProfile(this);
    return m_copyProfile;
}

void WebEngineController::reportLoadSucceeded(const QUrl &address)
{
    m_awaitingAnswer = false;
    // A page the engine refused in its own way (about:version, ...): the app's page says so.
    if (address.scheme() == QLatin1String("about") && address.fragment() == QLatin1String("blocked")) {
        m_offline->loadFailed(address, blockedAddress);
        return;
    }
    m_downloads->pageLoaded();
    m_offline->loadSucceeded(address);
}

void WebEngineController::reportLoadStarted(const QUrl &address)
{
    // Some engines report a load of an outside address too; only a web load can redirect.
    m_awaitingAnswer = !ExternalLinks::isExternal(address);
    m_offline->loadStarted(address);
}

void WebEngineController::reportAnswerArrived()
{
    m_awaitingAnswer = false;
    m_offline->answerArrived();
}

void WebEngineController::reportLoadFailed(const QUrl &address, int errorCode)
{
    m_awaitingAnswer = false;
    m_offline->loadFailed(address, errorCode);
}

bool WebEngineController::admitsNavigation(const QUrl &address, bool mainFrame, bool redirected)
{
    // A frame shows what the web may show, other sites included.
    if (!mainFrame && !ExternalLinks::isExternal(address))
        return PageReach::reachable(address);
    if (mainFrame && !m_externalLinks->leaves(address)) {
        m_externalLinks->pageNavigates();
        return PageReach::opensAsPage(address);
    }
    // A redirect: the engine says so, or the address comes while a web load under way has
    // had no answer yet (the engine marks a server's redirect to another program as a link).
    using Origin = ExternalLinks::Origin;
    const bool redirect = mainFrame && (redirected || m_awaitingAnswer);
    m_externalLinks->request(address, !mainFrame ? Origin::Frame : redirect ? Origin::Redirect : Origin::Page);
    if (redirect)
        m_offline->sentElsewhere();
    return false;
}

bool WebEngineController::admitsNewWindow(const QUrl &address, bool userInitiated)
{
    if (!userInitiated)
        return false;
    if (m_externalLinks->leaves(address)) {
        m_externalLinks->request(address, ExternalLinks::Origin::NewWindow);
        return false;
    }
    // An empty window, about:blank, or a script's (the engine names it about:blank#blocked)
    // would leave the browser blank.
    if (address.isEmpty() || (address.scheme() == QLatin1String("about") && address.path() == QLatin1String("blank")))
        return false;
    return PageReach::opensAsPage(address);
}

void WebEngineController::openLink(const QUrl &address)
{
    // Checked here: the engine reports a view-source: load as its inner address.
    if (m_externalLinks->leaves(address))
        m_externalLinks->choose(address);
    else if (PageReach::opensAsPage(address))
        emit loadRequested(address);
}

void WebEngineController::followCopyLink(const QUrl &address)
{
    if (m_externalLinks->leaves(address))
        m_externalLinks->request(address, ExternalLinks::Origin::Page);
    else if (PageReach::opensAsPage(address))
        emit loadRequested(address);
}

void WebEngineController::takeDownload(QObject *download)
{
    if (auto *request = qobject_cast<QWebEngineDownloadRequest *>(download))
        m_downloads->take(request);
}

void WebEngineController::setFullScreen(bool fullScreen)
{
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    emit fullScreenChanged();
}
