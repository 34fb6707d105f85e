#pragma once

#include <QQuickItem>
#include <QStringList>

// The texts of the visible text items under an item, in tree order.
inline QStringList visibleTexts(QQuickItem *root)
{
    QStringList texts;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->inherits("QQuickText"))
            texts << child->property("text").toString();
        texts << visibleTexts(child);
    }
    return texts;
}
