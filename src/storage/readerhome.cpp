/*
 * Keeps a HOME that is set and valid UTF-8, and otherwise replaces it with the absolute, existing
 * folder the user database lists for the effective user. HOME is written only once that folder has
 * passed the checks, so a false return leaves it as it was.
 */
#include "readerhome.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {
bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}
}

bool readerHome::settle(QByteArray *why)
{
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty() && isUtf8(home))
        return true;
    const long sizeHint = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 where it names no size. The strings entry points to lie in this buffer,
    // pw_dir among them.
    std::vector<char> buffer(sizeHint > 0 ? size_t(sizeHint) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
        *why = "HOME is unset or not UTF-8, and the user database has no entry for this user";
        return false;
    }
    const QByteArray listed(found->pw_dir);
    // A home the database names but that is not there would be made, wherever it is.
    if (!listed.startsWith('/') || !isUtf8(listed) || !QFileInfo(QString::fromUtf8(listed)).isDir()) {
        *why = "HOME is unset or not UTF-8, and the user database gives no folder for this user's home";
        return false;
    }
    qputenv("HOME", listed);
    return true;
}
