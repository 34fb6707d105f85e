#pragma once

#include <QAccessible>
#include <QObject>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// Whether assistive technology reads the app now: Qt's accessibility is switched on only
// while one does (on Linux, once a screen reader is marked as running on the AT-SPI bus).
// Also tells a reader where the keyboard is when a window becomes active: Qt Quick tells
// a focus only as it moves, and the first focus comes before the window is active.
class ScreenReader : public QObject, public QAccessible::ActivationObserver
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    explicit ScreenReader(QObject *parent = nullptr);
    ~ScreenReader() override;

    bool active() const { return m_active; }
    void accessibilityActiveChanged(bool active) override;

signals:
    void activeChanged();

private:
    void tellFocus(QWindow *window);

    bool m_active = false;
};
