#pragma once

#include "appidentity.h"

#include <QProcess>

// The app's windows on the whole display, whichever process shows them: titled with the
// site name and of the app's class (Qt's 1x1 client leader has the title but no class).
inline int siteWindowsOnDisplay()
{
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    tree.waitForFinished();
    return int(tree.readAllStandardOutput().count(QByteArray("\"quorvel.kz\": (\"") + appIdentity::id + "\" \"quorvel\")"));
}
