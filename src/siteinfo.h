/*
 * Hands the build's site constants to C++ as Qt types, and the name alone to QML.
 */
#pragma once

#include "site.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class SiteInfo : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Site)
    QML_SINGLETON
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    using QObject::QObject;
    /* A string_view need not end in a null, so its size goes along. */
    static QString name() { return QString::fromUtf8(site::name.data(), qsizetype(site::name.size())); }
    static QUrl startAddress() { return QUrl(QString::fromUtf8(site::startUrl.data(), qsizetype(site::startUrl.size()))); }
};
