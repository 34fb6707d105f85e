/*
 * Builds the entries of the page's menu as plain lists of maps. Both builders start with what was
 * clicked or selected and end with the same page entries, so the result is never empty. No state
 * is kept between calls: what is possible comes in as flags, and the caller acts on the chosen
 * entry by its action number.
 */
#include "pagemenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

namespace {
QVariantMap item(PageMenu::Action action, const QString &text, bool enabled = true)
{
    // The enum goes in as a plain int, so a caller compares it with the numeric values of Action.
    return {{QStringLiteral("action"), int(action)}, {QStringLiteral("text"), text}, {QStringLiteral("enabled"), enabled}};
}

QVariantList pageItems(bool canGoBack, bool canGoForward)
{
    return {item(PageMenu::Action::Back, QStringLiteral("Артқа"), canGoBack),
            item(PageMenu::Action::Forward, QStringLiteral("Алға"), canGoForward),
            item(PageMenu::Action::Reload, QStringLiteral("Қайта жүктеу")),
            item(PageMenu::Action::CopyPageAddress, QStringLiteral("Бет сілтемесін көшіру")),
            item(PageMenu::Action::SaveAsPdf, QStringLiteral("PDF ретінде сақтау"))};
}
}

// Groups add up: an image inside a link gives the two link entries, then the two image entries,
// then the page's. A selection in an editable field adds no second Copy, since the field's group
// already has one.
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
    return items + pageItems(canGoBack, canGoForward);
}

QVariantList PageMenu::touchSelectionItems(bool editable, bool canCut, bool canCopy, bool canPaste, bool canGoBack,
                                           bool canGoForward)
{
    QVariantList items;
    // Editable text gives Cut, Copy, Paste, Select all; other text only Copy and Select all. An
    // action that is impossible now stays listed but disabled.
    if (editable)
        items << item(Action::Cut, QStringLiteral("Қию"), canCut);
    items << item(Action::Copy, QStringLiteral("Көшіру"), canCopy);
    if (editable)
        items << item(Action::Paste, QStringLiteral("Қою"), canPaste);
    items << item(Action::SelectAll, QStringLiteral("Барлығын белгілеу"));
    return items + pageItems(canGoBack, canGoForward);
}

void PageMenu::copyText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}
