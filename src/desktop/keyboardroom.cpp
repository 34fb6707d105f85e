#include "keyboardroom.h"

#include <QGuiApplication>
#include <QInputMethod>

#include <algorithm>

KeyboardRoom::KeyboardRoom(QObject *parent) : QObject(parent)
{
    // The input method is asked only once it has announced a panel: Qt 6.4's Wayland
    // input context crashes when asked on a compositor that has no seat.
    QInputMethod *inputMethod = QGuiApplication::inputMethod();
    for (auto changed : {&QInputMethod::visibleChanged, &QInputMethod::keyboardRectangleChanged}) {
        connect(inputMethod, changed, this, [this] {
            m_panelAnnounced = true;
            update();
        });
    }
}

void KeyboardRoom::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (m_window) {
        connect(m_window, &QWindow::widthChanged, this, &KeyboardRoom::update);
        connect(m_window, &QWindow::heightChanged, this, &KeyboardRoom::update);
    }
    emit windowChanged();
    update();
}

void KeyboardRoom::update()
{
    qreal covered = 0;
    const QInputMethod *inputMethod = QGuiApplication::inputMethod();
    if (m_window && m_panelAnnounced && inputMethod->isVisible()) {
        // The input panel's rectangle is in the coordinates of the window it serves.
        const QRectF keyboard = inputMethod->keyboardRectangle();
        if (!keyboard.isEmpty() && keyboard.intersects(QRectF(0, 0, m_window->width(), m_window->height())))
            covered = std::clamp(m_window->height() - keyboard.top(), 0.0, qreal(m_window->height()));
    }
    if (qFuzzyCompare(covered + 1, m_height + 1))
        return;
    m_height = covered;
    emit heightChanged();
}
