#pragma once

#include <QString>
#include <QStringList>

// The Accept-Language header for the reader's UI languages, in their order, as browsers
// send it: each regional tag followed by its language, then q-values stepping down by
// 0.1 (for example "ru-RU,ru;q=0.9,en;q=0.8"). When no language is named (the C or
// POSIX locale), the site's own languages: "kk-KZ,kk;q=0.9,ru;q=0.8".
QString acceptLanguageFor(const QStringList &uiLanguages);

// The header for this desktop, from QLocale::system().
QString systemAcceptLanguage();
