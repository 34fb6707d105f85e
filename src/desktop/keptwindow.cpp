/*
 * Remembers a window's geometry and maximised flag between runs. setWindow() restores the kept
 * state first and only then connects the window's change signals to follow(), which updates the
 * state in memory and restarts the timer. The timer's timeout writes that state to the settings,
 * and so does the destructor if a write is still pending. Full screen stays out of what is kept.
 */
#include "keptwindow.h"

#include "readersettings.h"
#include "windowplacement.h"

#include <memory>

KeptWindow::KeptWindow(QObject *parent) : QObject(parent)
{
    // Saved once a move or resize settles, not at every step of a drag.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(500);
    connect(&m_saveTimer, &QTimer::timeout, this, &KeptWindow::save);
}

KeptWindow::~KeptWindow()
{
    if (m_saveTimer.isActive())
        save();
}

void KeptWindow::setWindow(QWindow *window)
{
    if (m_window || !window)
        return;
    m_window = window;
    restore();
    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, changed, this, &KeptWindow::follow);
    connect(window, &QWindow::windowStateChanged, this, &KeptWindow::follow);
    emit windowChanged();
}

void KeptWindow::restore()
{
    QSettings settings = readerSettings();
    const QRect saved = settings.value(QStringLiteral("window/geometry")).toRect();
    const QList<windowplacement::Screen> screens = windowplacement::currentScreens();
    m_window->setGeometry(windowplacement::place(saved, m_window->size(), screens));
    m_normalGeometry = m_window->geometry();
    m_maximized = windowplacement::liesOnAScreen(saved, screens)
                  && settings.value(QStringLiteral("window/maximized")).toBool();
    // Once shown: showing a QML window applies its own visibility first.
    if (m_maximized) {
        // The lambda is built before connect() returns the connection it must later undo, so both
        // share this holder, filled in afterwards.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(m_window, &QWindow::visibleChanged, this, [this, once](bool visible) {
            if (!visible)
                return;
            disconnect(*once);
            m_window->setWindowStates(Qt::WindowMaximized);
        });
    }
}

void KeptWindow::follow()
{
    const Qt::WindowStates states = m_window->windowStates();
    if (states & Qt::WindowFullScreen)
        return; // what full screen hides is kept as it was
    // A maximised or minimised window leaves the last plain geometry in place, so the next run
    // still has a normal size to return to.
    if (states == Qt::WindowNoState)
        m_normalGeometry = m_window->geometry();
    m_maximized = states & Qt::WindowMaximized;
    m_saveTimer.start();
}

void KeptWindow::save() const
{
    QSettings settings = readerSettings();
    settings.setValue(QStringLiteral("window/geometry"), m_normalGeometry);
    settings.setValue(QStringLiteral("window/maximized"), m_maximized);
}

void KeptWindow::toggleFullScreen()
{
    if (!m_window)
        return;
    const Qt::WindowStates states = m_window->windowStates();
    if (states & Qt::WindowFullScreen) {
        m_window->setWindowStates(m_beforeFullScreen);
    } else {
        // Minimised is dropped so that leaving full screen never hides the window; maximised stays
        // and is given back.
        m_beforeFullScreen = states & ~Qt::WindowMinimized;
        m_window->setWindowStates(Qt::WindowFullScreen);
    }
}
