#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPair>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "downloads.h"
#include "offlinereading.h"
#include "pagefinder.h"

enum class JavaScriptMode { Disabled, Unrestricted };

struct LoadRequest
{
    QUrl url;
    QByteArray method = "GET";
    QList<QPair<QByteArray, QByteArray>> headers = {};
    QByteArray body = {};
};

// Drives one embedded browser, which it creates at once and owns for its whole life.
// Requests are handed to the browser in the order they are made; each returns a
// future that fails with a BrowserError.
class BrowserController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a browser backend")
    // The browser's one on-screen item; a view embeds it while it is shown.
    Q_PROPERTY(QQuickItem *browser READ browser CONSTANT)
    // True while the page shows something full screen; the app covers its bars then.
    Q_PROPERTY(bool fullScreen READ isFullScreen NOTIFY fullScreenChanged)
    // What the browser saves for the reader, if it can save anything.
    Q_PROPERTY(Downloads *downloads READ downloads CONSTANT)
    // Reading without a network, if the browser can keep copies.
    Q_PROPERTY(OfflineReading *offline READ offline CONSTANT)
    // Find in the page, if the browser can search it.
    Q_PROPERTY(PageFinder *finder READ finder CONSTANT)

public:
    using QObject::QObject;

    virtual QFuture<void> setJavaScriptMode(JavaScriptMode mode) = 0;
    virtual QFuture<void> loadRequest(const LoadRequest &request) = 0;
    virtual QFuture<bool> canGoBack() = 0;
    virtual QFuture<void> goBack() = 0;
    virtual QFuture<void> goForward() = 0;
    // Loads the page shown again.
    virtual QFuture<void> reload() = 0;
    // From 0.25 to 5; 1 is the page's own size.
    virtual QFuture<void> setZoomFactor(double factor) = 0;
    // Saves the page shown as a PDF among the downloads, at the reader's request.
    virtual QFuture<void> saveAsPdf() = 0;

    virtual QQuickItem *browser() const = 0;
    virtual bool isFullScreen() const = 0;
    virtual Downloads *downloads() const = 0;
    virtual OfflineReading *offline() const = 0;
    virtual PageFinder *finder() const = 0;
    // Closes the full-screen page and tells the page that full screen ended.
    Q_INVOKABLE virtual void exitFullScreen() = 0;

signals:
    void fullScreenChanged();
};
