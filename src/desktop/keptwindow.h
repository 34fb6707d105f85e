#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// Keeps the window's size, position and maximised state across runs, and toggles the
// window's own full screen (F11). A saved place that fits no screen any more (a monitor
// was unplugged) gives way to the size the window was declared with, on the primary screen.
class KeptWindow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Set once, before the window is first shown.
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit KeptWindow(QObject *parent = nullptr);
    ~KeptWindow() override;

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);

    Q_INVOKABLE void toggleFullScreen();

signals:
    void windowChanged();

private:
    void restore();
    void follow();
    void save() const;

    QPointer<QWindow> m_window;
    QRect m_normalGeometry;
    bool m_maximized = false;
    Qt::WindowStates m_beforeFullScreen;
    QTimer m_saveTimer;
};
