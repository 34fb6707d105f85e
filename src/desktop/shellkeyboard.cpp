#include "shellkeyboard.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QQuickItem>

#include <utility>

namespace {
const QString service = QStringLiteral("sm.puri.OSK0");
const QString path = QStringLiteral("/sm/puri/OSK0");
}

ShellKeyboard::ShellKeyboard(QObject *parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::focusObjectChanged, this, &ShellKeyboard::followFocus);
    // The page's fields all live in one item, which tells Qt when it starts or stops taking
    // text by updating the input method's state, the caret's place among it.
    connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, this, &ShellKeyboard::followFocus);
    QDBusConnection::sessionBus().connect(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                          QStringLiteral("PropertiesChanged"), this,
                                          SLOT(keyboardChanged(QString, QVariantMap, QStringList)));
}

bool ShellKeyboard::focusTakesText()
{
    QObject *focus = QGuiApplication::focusObject();
    if (!focus)
        return false;
    // An item's flag comes first: the page's item drops it as its field loses the focus,
    // while its own answer can still be the field's.
    if (auto *item = qobject_cast<QQuickItem *>(focus); item && !(item->flags() & QQuickItem::ItemAcceptsInputMethod))
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

// Only a change of the focus's answer moves the keyboard: the reader who put it away while
// typing is not overruled at each key.
void ShellKeyboard::followFocus()
{
    const bool takesText = focusTakesText();
    if (takesText == m_takesText)
        return;
    m_takesText = takesText;
    ask(takesText);
}

void ShellKeyboard::keyboardChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
{
    const auto visible = changed.constFind(QStringLiteral("Visible"));
    if (interface == service && visible != changed.constEnd() && visible->toBool() && !focusTakesText())
        ask(false);
}

void ShellKeyboard::ask(bool visible)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("SetVisible"));
    call << visible;
    static bool told = false;
    if (!QDBusConnection::sessionBus().send(call) && !std::exchange(told, true))
        qWarning("quorvel: the phone shell's keyboard cannot be reached: no session bus");
}
