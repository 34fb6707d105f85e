#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

// The texts of the visible text items under an item, in tree order; a rich text edit
// gives its plain text.
inline QStringList visibleTexts(QQuickItem *root)
{
    QStringList texts;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->inherits("QQuickText")) {
            texts << child->property("text").toString();
        } else if (child->inherits("QQuickTextEdit")) {
            QString plain;
            QMetaObject::invokeMethod(child, "getText", Q_RETURN_ARG(QString, plain), Q_ARG(int, 0),
                                      Q_ARG(int, child->property("length").toInt()));
            texts << plain;
        }
        texts << visibleTexts(child);
    }
    return texts;
}

// A visible button under root whose text is text.
inline QQuickItem *buttonWithText(QQuickItem *root, const QString &text)
{
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->property("text").toString() == text && child->inherits("QQuickAbstractButton"))
            return child;
        if (QQuickItem *found = buttonWithText(child, text))
            return found;
    }
    return nullptr;
}

// The item under root (or root itself) whose objectName is name.
inline QQuickItem *itemNamed(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

// The first item under root (or root itself) of a QML type, or of a C++ class, by name.
inline QQuickItem *itemOfType(QQuickItem *root, const char *type)
{
    if (QByteArray(root->metaObject()->className()).startsWith(type) || root->inherits(type))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = itemOfType(child, type))
            return found;
    }
    return nullptr;
}

// The visible items under root of a kind (a class name, as in QObject::inherits), in tree order.
inline QList<QQuickItem *> itemsOfKind(QQuickItem *root, const char *className)
{
    QList<QQuickItem *> items;
    for (QQuickItem *child : root->childItems()) {
        if (child->isVisible() && child->inherits(className))
            items << child;
        items << itemsOfKind(child, className);
    }
    return items;
}

inline QList<QQuickItem *> menuItems(QQuickItem *root)
{
    return itemsOfKind(root, "QQuickMenuItem");
}

// The items' texts, in order.
inline QStringList texts(const QList<QQuickItem *> &items)
{
    QStringList all;
    for (QQuickItem *item : items)
        all << item->property("text").toString();
    return all;
}

// Clicks the open menu's item of that text, once the menu has opened: items move while
// it opens, and a click then can land on a neighbour.
inline void chooseMenuItem(QQuickWindow *window, const QString &text)
{
    QObject *menu = menuItems(window->contentItem()).constFirst()->property("menu").value<QObject *>();
    QVERIFY(menu);
    QTRY_VERIFY(menu->property("opened").toBool());
    for (QQuickItem *item : menuItems(window->contentItem())) {
        if (item->property("text").toString() == text) {
            QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
            return;
        }
    }
    QFAIL(qPrintable("no menu item " + text));
}
