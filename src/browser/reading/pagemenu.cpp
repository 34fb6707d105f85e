#include "pagemenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

namespace {
QVariantMap item(PageMenu::Action action, const QString &text, bool enabled = true)
{
    return {{QStringLiteral("action"), int(action)}, {QStringLiteral("text"), text}, {QStringLiteral("enabled"), enabled}};
}
}

QVariantList PageMenu::items(bool link, bool image, bool selection, bool editable, bool canGoBack, bool canGoForward)
{
    QVariantList items;
    if (link)
        items << item(Action::OpenLink, QStringLiteral("Сілтемені ашу")) << item(Action::CopyLink, QStringLiteral("Сілтемені көшіру"));
    if (image)
        items << item(Action::SaveImage, QStringLiteral("Суретті сақтау"))
              << item(Action::CopyImageLink, QStringLiteral("Сурет сілтемесін көшіру"));
    // A field has its own copy, with the rest of its editing.
    if (editable)
        items << item(Action::Cut, QStringLiteral("Қию")) << item(Action::Copy, QStringLiteral("Көшіру"))
              << item(Action::Paste, QStringLiteral("Қою")) << item(Action::SelectAll, QStringLiteral("Барлығын белгілеу"));
    else if (selection)
        items << item(Action::Copy, QStringLiteral("Көшіру"));
    items << item(Action::Back, QStringLiteral("Артқа"), canGoBack) << item(Action::Forward, QStringLiteral("Алға"), canGoForward)
          << item(Action::Reload, QStringLiteral("Қайта жүктеу")) << item(Action::CopyPageAddress, QStringLiteral("Бет сілтемесін көшіру"))
          << item(Action::SaveAsPdf, QStringLiteral("PDF ретінде сақтау"));
    return items;
}

void PageMenu::copyText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}
