/*
 * Builds the page's menu as lists of maps and puts text on the clipboard. Both list builders start
 * with what was clicked or selected and end with the same page items. Items that don't fit the
 * place are left out, while those that merely can't act now stay, disabled.
 */
#include "pagemenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

namespace {
QVariantMap item(PageMenu::Action action, const QString &text, bool enabled = true)
{
    // The action is stored as its enum number, so reordering Action changes the values in the map.
    return {{QStringLiteral("action"), int(action)}, {QStringLiteral("text"), text}, {QStringLiteral("enabled"), enabled}};
}

QVariantList pageItems(bool canGoBack, bool canGoForward)
{
    return {item(PageMenu::Action::Back, PageMenu::tr("Артқа"), canGoBack),
            item(PageMenu::Action::Forward, PageMenu::tr("Алға"), canGoForward),
            item(PageMenu::Action::Reload, PageMenu::tr("Қайта жүктеу")),
            item(PageMenu::Action::CopyPageAddress, PageMenu::tr("Бет сілтемесін көшіру")),
            item(PageMenu::Action::SaveAsPdf, PageMenu::tr("PDF ретінде сақтау"))};
}
}

QVariantList PageMenu::items(bool link, bool image, bool selection, bool editable, bool canGoBack, bool canGoForward)
{
    QVariantList items;
    // Link and image are tested separately: a linked image alone gives two items for each, then
    // the five page items, nine in all.
    if (link)
        items << item(Action::OpenLink, PageMenu::tr("Сілтемені ашу")) << item(Action::CopyLink, PageMenu::tr("Сілтемені көшіру"));
    if (image)
        items << item(Action::SaveImage, PageMenu::tr("Суретті сақтау"))
              << item(Action::CopyImageLink, PageMenu::tr("Сурет сілтемесін көшіру"));
    // A field has its own copy, with the rest of its editing.
    if (editable)
        items << item(Action::Cut, PageMenu::tr("Қию")) << item(Action::Copy, PageMenu::tr("Көшіру"))
              << item(Action::Paste, PageMenu::tr("Қою")) << item(Action::SelectAll, PageMenu::tr("Барлығын белгілеу"));
    else if (selection)
        items << item(Action::Copy, PageMenu::tr("Көшіру"));
    return items + pageItems(canGoBack, canGoForward);
}

QVariantList PageMenu::touchSelectionItems(bool editable, bool canCut, bool canCopy, bool canPaste, bool canGoBack,
                                           bool canGoForward)
{
    QVariantList items;
    if (editable)
        items << item(Action::Cut, PageMenu::tr("Қию"), canCut);
    // Outside a field the list is Copy, Select all and the five page items; a field adds Cut
    // before Copy and Paste after it.
    items << item(Action::Copy, PageMenu::tr("Көшіру"), canCopy);
    if (editable)
        items << item(Action::Paste, PageMenu::tr("Қою"), canPaste);
    items << item(Action::SelectAll, PageMenu::tr("Барлығын белгілеу"));
    return items + pageItems(canGoBack, canGoForward);
}

void PageMenu::copyText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}
