#pragma once

#include <QJSValue>
#include <QPoint>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QVariant>

// Reading a page from a test: a script's value, run in the app's own world of the page a
// browser view shows (the page's scripts cannot reach it, and it runs in a copy whose own
// scripts are off). It reads; the test's input stays real (synthesized clicks and keys).
namespace pageScript {
// The script's value, waited for up to 10 s; invalid if none came.
inline QVariant value(QQuickItem *view, const QString &script)
{
    QQmlEngine *engine = view ? qmlEngine(view) : nullptr;
    if (!engine)
        return {};
    QJSValue answer = engine->newObject();
    const QJSValue take = engine->evaluate(QStringLiteral(
        "(function (answer) { return function (value) { answer.value = value; answer.done = true; }; })")).call({answer});
    constexpr quint32 applicationWorld = 1;
    if (!QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script), Q_ARG(quint32, applicationWorld),
                                   Q_ARG(QJSValue, take)))
        return {};
    if (!QTest::qWaitFor([&] { return answer.property(QStringLiteral("done")).toBool(); }, 10000))
        return {};
    return answer.property(QStringLiteral("value")).toVariant();
}

// The middle of the first element that selector finds, scrolled into the view's middle, in
// the window's coordinates; null if there is none.
inline QPoint elementCentre(QQuickItem *view, const QString &selector)
{
    const QVariantList at = value(view, QStringLiteral("(() => { const e = document.querySelector(%1); if (!e) return [];"
                                                       " e.scrollIntoView({block: 'center'}); const r = e.getBoundingClientRect();"
                                                       " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                                            .arg(QStringLiteral("'%1'").arg(selector)))
                                .toList();
    if (at.size() != 2)
        return {};
    const qreal zoom = view->property("zoomFactor").toReal();
    return view->mapToScene(QPointF(at.at(0).toReal() * zoom, at.at(1).toReal() * zoom)).toPoint();
}
}
