#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The app's own menu for the page, in place of the engine's: what was clicked decides the
// items, in a fixed order, and only what a single view can do is offered.
class PageMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Action { OpenLink, CopyLink, SaveImage, CopyImageLink, Copy, Cut, Paste, SelectAll, Back, Forward, Reload, CopyPageAddress,
                        SaveAsPdf };
    Q_ENUM(Action)

    using QObject::QObject;

    // The items for what was clicked, each a map of "action", "text" and "enabled".
    Q_INVOKABLE static QVariantList items(bool link, bool image, bool selection, bool editable, bool canGoBack,
                                          bool canGoForward);
    // The items for text selected by touch: its editing first, then the page's items.
    Q_INVOKABLE static QVariantList touchSelectionItems(bool editable, bool canCut, bool canCopy, bool canPaste, bool canGoBack,
                                                        bool canGoForward);
    // Puts text on the clipboard, as the engine's own copy actions do.
    Q_INVOKABLE static void copyText(const QString &text);
};
