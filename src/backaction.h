#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Reports the platform back action (Back key, Alt+Left, the mouse's back button)
// from any window, before the focused item sees it: the browser must not take it.
class BackAction : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BackAction(QObject *parent = nullptr);

signals:
    void triggered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
