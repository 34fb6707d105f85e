#pragma once

#include <QFuture>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "browser/browsercontroller.h"
#include "desktop/readerkeys.h"

class QQmlEngine;

// The main screen's state: which tab is current, the one browser controller,
// and what a tab tap or a back action does.
class MainScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(BrowserController *webViewController READ webViewController NOTIFY webViewControllerChanged)

public:
    explicit MainScreenState(QObject *parent = nullptr);
    ~MainScreenState() override;

    // Creates the controller from the facility's current backend and starts the
    // first load. Without a backend the browser tab stays empty.
    void initState(QQmlEngine *engine);

    Q_INVOKABLE void _onItemTapped(int index);
    // True lets the back action go on, which leaves the app.
    QFuture<bool> _onWillPop();
    // The platform back action: a full-screen page takes it first, then the screen.
    Q_INVOKABLE void backAction();
    // A browser key. Only leaving and the window's full screen work on the contact page.
    Q_INVOKABLE void readerAction(ReaderKeys::Action action);

    int selectedIndex() const { return int(_selectedIndex); }
    BrowserController *webViewController() const { return _webViewController.get(); }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void selectedIndexChanged();
    void webViewControllerChanged();
    void leaveRequested();
    void windowFullScreenToggleRequested();

private:
    static LoadRequest startRequest();

    void zoomTo(double factor);
    void find(ReaderKeys::Action action);

    qint64 _selectedIndex = 0;
    double m_zoomFactor = 1;
    std::unique_ptr<BrowserController> _webViewController;
};
