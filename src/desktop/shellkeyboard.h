#pragma once

#include <QObject>
#include <QVariantMap>

// Phosh's keyboard (squeekboard) follows the compositor's text-input v3, which Qt's Wayland
// client speaks only from Qt 6.7, and there enables for the whole window, field or not. So
// the keyboard would never rise on Qt 6.4, and on 6.8 rise at the first tap anywhere and
// stay. This asks the keyboard itself, over its D-Bus interface (sm.puri.OSK0), to show
// while the focused item takes text, and to go when it stops: a field of the app's or of the
// page, by tap or by key. What the reader does with the shell's own keyboard button stands,
// unless the keyboard comes up with no field to type into.
class ShellKeyboard : public QObject
{
    Q_OBJECT

public:
    explicit ShellKeyboard(QObject *parent = nullptr);

private Q_SLOTS:
    void keyboardChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    static bool focusTakesText();
    void followFocus();
    void ask(bool visible);

    bool m_takesText = false;
};
