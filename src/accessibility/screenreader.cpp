/*
 * Mirrors Qt's accessibility switch as a property and, while it is on, sends a focus event for the
 * focused item whenever a Qt Quick window gains focus.
 */
#include "screenreader.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

ScreenReader::ScreenReader(QObject *parent)
    : QObject(parent), m_active(QAccessible::isActive())
{
    QAccessible::installActivationObserver(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ScreenReader::tellFocus);
}

void ScreenReader::tellFocus(QWindow *window)
{
    const auto *quickWindow = qobject_cast<QQuickWindow *>(window);
    if (!m_active || !quickWindow)
        return;
    // The focused item, or the nearest item above it that a reader sees.
    for (QQuickItem *item = quickWindow->activeFocusItem(); item; item = item->parentItem()) {
        // The content item is the root of the window's items: reaching it means that nothing on
        // the way up was accessible.
        if (item == quickWindow->contentItem())
            return;
        if (QAccessibleInterface *focused = QAccessible::queryAccessibleInterface(item)) {
            QAccessibleEvent event(focused, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
            return;
        }
    }
}

ScreenReader::~ScreenReader()
{
    // Qt keeps a plain pointer to the observer, which must not outlive this object.
    QAccessible::removeActivationObserver(this);
}

void ScreenReader::accessibilityActiveChanged(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}
