#include "externallinks.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTouchEvent>

#include <algorithm>

namespace {
// The schemes the browser shows itself (or refuses, see PageReach); any other is handed
// to another program.
constexpr const char *browserSchemes[] = {
    "http", "https", "ws", "wss", "data", "blob", "about", "javascript", "file", "filesystem", "qrc",
    "chrome", "chrome-error", "chrome-extension", "chrome-untrusted", "devtools", "view-source",
};

// Addresses a reader expects to open with a click, as on a phone.
constexpr const char *plainSchemes[] = {"mailto", "tel", "sms"};

bool hasScheme(const QUrl &address, const auto &schemes)
{
    const QString scheme = address.scheme();
    return std::any_of(std::begin(schemes), std::end(schemes),
                       [&scheme](const char *known) { return scheme == QLatin1String(known); });
}
}

ExternalLinks::ExternalLinks(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool ExternalLinks::isExternal(const QUrl &address)
{
    return !address.scheme().isEmpty() && !hasScheme(address, browserSchemes);
}

bool ExternalLinks::eventFilter(QObject *watched, QEvent *event)
{
    // Only a click on the page itself counts: not one on the question, nor on the bars.
    if (!watched->isWindowType() || !m_browser || !m_browser->isVisible() || !m_asked.isEmpty())
        return false;
    QPointF at;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        at = static_cast<QMouseEvent *>(event)->scenePosition();
        break;
    case QEvent::TouchBegin: {
        const auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return false;
        at = touch->points().constFirst().scenePosition();
        break;
    }
    case QEvent::KeyPress: {
        const auto *window = qobject_cast<QQuickWindow *>(watched);
        QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
        m_clicked = m_clicked || (focused && (focused == m_browser || m_browser->isAncestorOf(focused)));
        return false;
    }
    default:
        return false;
    }
    m_clicked = m_clicked || m_browser->contains(m_browser->mapFromScene(at));
    return false;
}

bool ExternalLinks::takeClick()
{
    const bool clicked = m_clicked;
    m_clicked = false;
    return clicked;
}

void ExternalLinks::request(const QUrl &address, Origin origin)
{
    if (origin == Origin::Redirect || !takeClick())
        return;
    if (origin == Origin::Page && hasScheme(address, plainSchemes))
        QDesktopServices::openUrl(address);
    else
        ask(address);
}

void ExternalLinks::ask(const QUrl &address)
{
    m_asked = address;
    emit askedChanged();
}

void ExternalLinks::open()
{
    const QUrl address = m_asked;
    dismiss();
    if (!address.isEmpty())
        QDesktopServices::openUrl(address);
}

void ExternalLinks::dismiss()
{
    if (m_asked.isEmpty())
        return;
    m_asked.clear();
    emit askedChanged();
}
