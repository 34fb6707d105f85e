#include "mainscreenstate.h"

#include "browser/browserbackend.h"
#include "browser/futures.h"
#include "site.h"

#include <QQmlEngine>

MainScreenState::MainScreenState(QObject *parent) : QObject(parent) {}

MainScreenState::~MainScreenState() = default;

void MainScreenState::componentComplete()
{
    initState(qmlEngine(this));
}

void MainScreenState::initState(QQmlEngine *engine)
{
    Q_ASSERT(!_webViewController);
    BrowserBackend *backend = browserFacility::current();
    if (!backend)
        return;
    auto controller = backend->createController(engine);
    controller->setJavaScriptMode(JavaScriptMode::Unrestricted);
    controller->loadRequest(startRequest());
    _webViewController = std::move(controller);
    emit webViewControllerChanged();
}

LoadRequest MainScreenState::startRequest()
{
    return {QUrl(QString::fromUtf8(site::startUrl.data(), qsizetype(site::startUrl.size())))};
}

void MainScreenState::_onItemTapped(int index)
{
    if (index == 0 && _selectedIndex == 0 && _webViewController)
        _webViewController->loadRequest(startRequest());
    if (_selectedIndex == index)
        return;
    _selectedIndex = index;
    emit selectedIndexChanged();
}

QFuture<bool> MainScreenState::_onWillPop()
{
    if (_selectedIndex != 0 || !_webViewController)
        return readyFuture(true);
    // The answer is acted on even if the tab changed while it was awaited.
    return _webViewController->canGoBack().then(this, [this](bool canGoBack) {
        if (!canGoBack)
            return true;
        _webViewController->goBack();
        return false;
    });
}

void MainScreenState::backAction()
{
    if (_webViewController && _webViewController->isFullScreen()) {
        _webViewController->exitFullScreen();
        return;
    }
    // A failed question leaves the app open: the back action is dropped.
    _onWillPop().then(this, [this](bool leave) {
        if (leave)
            emit leaveRequested();
    });
}
