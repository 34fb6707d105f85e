#include "shellkeyboard.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <utility>

namespace {
const QString service = QStringLiteral("sm.puri.OSK0");
const QString path = QStringLiteral("/sm/puri/OSK0");
}

ShellKeyboard::ShellKeyboard()
{
    // What the reader does with the shell's own button counts too: Qt asks before it
    // shows or hides the panel.
    QDBusConnection::sessionBus().connect(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                          QStringLiteral("PropertiesChanged"), this,
                                          SLOT(keyboardChanged(QString, QVariantMap, QStringList)));
}

void ShellKeyboard::setFocusObject(QObject *object)
{
    Q_UNUSED(object);
    followFocus();
}

void ShellKeyboard::update(Qt::InputMethodQueries queries)
{
    // The page's fields all live in one item, which says whether it takes text now.
    if (queries & Qt::ImEnabled)
        followFocus();
}

void ShellKeyboard::showInputPanel()
{
    ask(true);
}

void ShellKeyboard::hideInputPanel()
{
    ask(false);
}

// Only a change of the focused item's answer moves the keyboard: the reader who put it
// away while typing is not overruled at each key.
void ShellKeyboard::followFocus()
{
    const bool takesText = inputMethodAccepted();
    if (takesText == m_takesText)
        return;
    m_takesText = takesText;
    ask(takesText);
}

void ShellKeyboard::ask(bool visible)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("SetVisible"));
    call << visible;
    static bool told = false;
    if (!QDBusConnection::sessionBus().send(call) && !std::exchange(told, true))
        qWarning("quorvel: the phone shell's keyboard cannot be reached: no session bus");
}

void ShellKeyboard::keyboardChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
{
    const auto visible = changed.constFind(QStringLiteral("Visible"));
    if (interface != service || visible == changed.constEnd() || visible->toBool() == m_visible)
        return;
    m_visible = visible->toBool();
    emitInputPanelVisibleChanged();
}

QPlatformInputContext *ShellKeyboardPlugin::create(const QString &key, const QStringList &)
{
    return key == QLatin1String("quorvel-shell-keyboard") ? new ShellKeyboard : nullptr;
}
