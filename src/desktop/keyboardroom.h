#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// How much of a window's bottom an on-screen keyboard covers: the app lays itself out
// above it, so that what the reader types into stays in view. Nothing without such a
// keyboard, or while it is hidden.
class KeyboardRoom : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(qreal height READ height NOTIFY heightChanged)

public:
    explicit KeyboardRoom(QObject *parent = nullptr);

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    qreal height() const { return m_height; }

signals:
    void windowChanged();
    void heightChanged();

private:
    void update();

    QPointer<QWindow> m_window;
    qreal m_height = 0;
    bool m_panelAnnounced = false;
};
