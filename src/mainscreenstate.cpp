/*
 * Holds the main screen's current tab and browser controller, and turns tab taps, back actions and
 * browser keys into calls on that controller. When QML completes the object, the controller is
 * built, given the stored zoom and sent to the start address. Without a backend it stays null, and
 * the entry points test for that. Tab 0 is the page, and only there do back navigation and page
 * keys reach the controller; leaving and the window's full screen are only signalled.
 */
#include "mainscreenstate.h"

#include "browser/browserbackend.h"
#include "browser/futures.h"
#include "browser/zoomsteps.h"
#include "desktop/readersettings.h"
#include "siteinfo.h"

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
    // A missing setting reads as 1.0, and a stored value is clamped because the settings file may
    // hold any number.
    m_zoomFactor = zoomSteps::clamped(readerSettings().value(QStringLiteral("zoom"), 1.0).toDouble());
    controller->setZoomFactor(m_zoomFactor);
    controller->loadRequest(startRequest());
    // Handed over only once set up, so a QML binding woken by the signal finds a controller with
    // its zoom and first load in place.
    _webViewController = std::move(controller);
    emit webViewControllerChanged();
}

LoadRequest MainScreenState::startRequest()
{
    return {SiteInfo::startAddress()};
}

void MainScreenState::_onItemTapped(int index)
{
    // Tapping the page's tab while on it returns to the start address. This has to precede the
    // unchanged-index return below, which would end the call first.
    if (index == 0 && _selectedIndex == 0 && _webViewController)
        _webViewController->loadRequest(startRequest());
    if (_selectedIndex == index)
        return;
    // The find bar belongs to the page; leaving it closes the bar.
    if (_webViewController && _webViewController->finder())
        _webViewController->finder()->close();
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

void MainScreenState::readerAction(ReaderKeys::Action action)
{
    switch (action) {
    case ReaderKeys::Action::Quit:
        emit leaveRequested();
        return;
    case ReaderKeys::Action::ToggleFullScreen:
        emit windowFullScreenToggleRequested();
        return;
    default:
        break;
    }
    // Quit and full screen are handled above, so they work on any tab and without a controller.
    // find() and zoomTo() use the controller untested and rely on this check.
    if (_selectedIndex != 0 || !_webViewController)
        return;
    switch (action) {
    case ReaderKeys::Action::Reload:
        _webViewController->reload();
        break;
    case ReaderKeys::Action::Forward:
        _webViewController->goForward();
        break;
    case ReaderKeys::Action::ZoomIn:
        zoomTo(zoomSteps::next(m_zoomFactor, true));
        break;
    case ReaderKeys::Action::ZoomOut:
        zoomTo(zoomSteps::next(m_zoomFactor, false));
        break;
    case ReaderKeys::Action::ZoomReset:
        zoomTo(1);
        break;
    case ReaderKeys::Action::SaveAsPdf:
        _webViewController->saveAsPdf();
        break;
    case ReaderKeys::Action::Find:
    case ReaderKeys::Action::FindNext:
    case ReaderKeys::Action::FindPrevious:
        find(action);
        break;
    default:
        break;
    }
}

void MainScreenState::find(ReaderKeys::Action action)
{
    PageFinder *finder = _webViewController->finder();
    if (!finder)
        return;
    // F3 and Shift+F3 step through the matches of an open bar, and open a closed one.
    if (!finder->isOpen() || action == ReaderKeys::Action::Find)
        finder->open();
    else if (action == ReaderKeys::Action::FindNext)
        finder->next();
    else
        finder->previous();
}

void MainScreenState::zoomTo(double factor)
{
    // A reset at zoom 1, for instance, touches neither the page nor the settings file.
    if (factor == m_zoomFactor)
        return;
    m_zoomFactor = factor;
    _webViewController->setZoomFactor(factor);
    // The temporary QSettings writes the value out when it is destroyed at the end of this
    // statement.
    readerSettings().setValue(QStringLiteral("zoom"), factor);
}
