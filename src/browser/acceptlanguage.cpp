#include "acceptlanguage.h"

#include <QLocale>

#include <algorithm>

namespace {
// Tags that name no language.
bool namesLanguage(const QString &tag)
{
    return !tag.isEmpty() && tag != QLatin1String("C") && tag != QLatin1String("POSIX")
        && !tag.startsWith(QLatin1String("C-")) && !tag.contains(QLatin1String("-posix"));
}

// Qt adds the script to a tag it already gave ("kk-KZ", then "kk-Cyrl-KZ" or "kk-Cyrl");
// browsers do not.
QString withoutAddedScript(const QString &tag, const QStringList &tags)
{
    QStringList parts = tag.split(QLatin1Char('-'));
    if (parts.size() < 2 || parts[1].size() != 4)
        return tag;
    parts.removeAt(1);
    const QString shorter = parts.join(QLatin1Char('-'));
    return tags.contains(shorter, Qt::CaseInsensitive) ? shorter : tag;
}

QString baseLanguage(const QString &tag)
{
    return tag.section(QLatin1Char('-'), 0, 0);
}
}

QString acceptLanguageFor(const QStringList &uiLanguages)
{
    QStringList named;
    for (QString tag : uiLanguages) {
        tag.replace(QLatin1Char('_'), QLatin1Char('-'));
        if (namesLanguage(tag))
            named << tag;
    }
    QStringList tags;
    for (const QString &tag : std::as_const(named))
        tags << withoutAddedScript(tag, named);
    if (tags.isEmpty())
        tags = {QStringLiteral("kk-KZ"), QStringLiteral("ru")};

    // A regional tag is followed by its bare language, once the run of that language's
    // tags ends, so a site that only knows "ru" still matches "ru-RU".
    QStringList expanded;
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (!expanded.contains(tags[i], Qt::CaseInsensitive))
            expanded << tags[i];
        const QString base = baseLanguage(tags[i]);
        const bool runEnds = i + 1 == tags.size() || baseLanguage(tags[i + 1]).compare(base, Qt::CaseInsensitive) != 0;
        if (runEnds && !expanded.contains(base, Qt::CaseInsensitive))
            expanded << base;
    }

    QString header = expanded.value(0);
    for (qsizetype i = 1; i < expanded.size(); ++i) {
        const int tenths = std::max(1, 10 - int(i));
        header += QStringLiteral(",%1;q=0.%2").arg(expanded[i]).arg(tenths);
    }
    return header;
}

QString systemAcceptLanguage()
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return acceptLanguageFor({});
    return acceptLanguageFor(system.uiLanguages());
}
