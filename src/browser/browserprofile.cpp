#include "browserprofile.h"

#include "acceptlanguage.h"
#include "pagereach.h"
#include "savedata.h"

#include <QtWebEngineQuick/qquickwebengineprofile.h>

QQuickWebEngineProfile *createLastingProfile(QObject *parent, bool keepData, bool keepCache)
{
    // A data folder that takes no write would fail the engine at every write: nothing is
    // kept, in memory, as the reader is told.
    if (!keepData) {
        QQuickWebEngineProfile *profile = createPassingProfile(parent);
        profile->setHttpAcceptLanguage(systemAcceptLanguage());
        return profile;
    }
    const QString storageName = QStringLiteral("browser");
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
    // Named, and so on disk, from the start; the unnamed constructor is deprecated.
    auto *profile = new QQuickWebEngineProfile(storageName, parent);
#else
    // The name first: an unnamed profile cannot leave off-the-record.
    auto *profile = new QQuickWebEngineProfile(parent);
    profile->setStorageName(storageName);
    profile->setOffTheRecord(false);
#endif
    profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::ForcePersistentCookies);
    profile->setHttpAcceptLanguage(systemAcceptLanguage());
    if (!keepCache)
        profile->setHttpCacheType(QQuickWebEngineProfile::MemoryHttpCache);
    profile->setUrlRequestInterceptor(new SaveData(new PageReach, profile));
    return profile;
}

QQuickWebEngineProfile *createPassingProfile(QObject *parent)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
    auto *profile = new QQuickWebEngineProfile(QString(), parent);
#else
    auto *profile = new QQuickWebEngineProfile(parent);
#endif
    // A kept copy is the site's document, and may name what the site may not reach.
    profile->setUrlRequestInterceptor(new SaveData(new PageReach, profile));
    return profile;
}
