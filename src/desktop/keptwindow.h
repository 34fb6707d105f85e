#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// Keeps the window's size, position and maximised state across runs, and toggles the
// window's own full screen (F11). The place is decided in windowplacement: the size the
// window was declared with, or the kept one, always within a screen's available area.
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
