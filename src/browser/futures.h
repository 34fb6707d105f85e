/*
 * Lets a function that returns a future answer at once, with a value, with nothing or with a
 * BrowserError.
 */
#pragma once

#include "browsererror.h"

#include <QFuture>
#include <QPromise>
#include <QtGlobal>

// Futures that are already finished. Qt 6.6 renamed the ready-future helpers.
inline QFuture<void> readyFuture()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    return QtFuture::makeReadyVoidFuture();
#else
    return QtFuture::makeReadyFuture();
#endif
}

template<typename T>
QFuture<T> readyFuture(T value)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    return QtFuture::makeReadyValueFuture(std::move(value));
#else
    return QtFuture::makeReadyFuture(std::move(value));
#endif
}

template<typename T = void>
QFuture<T> failedFuture(const BrowserError &error)
{
    QPromise<T> promise;
    promise.start();
    // Must come before finish(), as a finished promise takes no exception; waitForFinished() or
    // result() on the future then throws it.
    promise.setException(error);
    promise.finish();
    return promise.future();
}
