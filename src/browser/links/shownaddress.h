#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// An address as the reader is shown it, wherever the app shows one: the very address that
// is opened, with what would not show as itself (bidirectional controls, zero-width and
// other format characters, line breaks) written as its percent escapes, as it is handed
// over. A long one is shortened in the middle of what follows the host; the scheme and
// host always show.
class ShownAddress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The address escaped and, if it is wider than lines lines of width in font, shortened
    // in the middle with an ellipsis.
    Q_INVOKABLE static QString fitted(const QUrl &address, const QFont &font, qreal width, int lines = 1);
};
