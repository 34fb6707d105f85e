/*
 * Checks how a page's blocks, given as maps, become lines of one text, and how offsets into that
 * text lead to headings, links, lists, blocks and a kept caret. Each test builds its own
 * ReadingText and calls setPage before asking it anything, so no state passes between them. The
 * tests on article() look offsets up in the finished text, since words added to its lines shift
 * what follows; the others build small pages of their own.
 */
#include "accessibility/readingtext.h"

#include <QTest>

namespace {
// The map comes by value, so the inserts change a copy, and a "kind" or "text" already in extra is
// replaced.
QVariantMap block(const QString &kind, const QString &text, QVariantMap extra = {})
{
    extra.insert("kind", kind);
    extra.insert("text", text);
    return extra;
}

// Offsets count characters of the block's own text, with end one past the last: 0 to 7 covers
// "Әкімдік", 26 to 32 "сайтта".
QVariantMap link(int start, int end, const QString &href)
{
    return {{"start", start}, {"end", end}, {"href", href}};
}

// A short article as the page's script gives it.
QVariantList article()
{
    // The list, table and quote have empty texts, so their lines come wholly from the added words;
    // items and rows follow as blocks of their own.
    return {block("heading", "Саябақ ашылды", {{"level", 1}}),
            block("text", "Әкімдік хабарлады, толығы сайтта бүгін.", {{"links", QVariantList{link(0, 7, "http://a.kz/1"), link(26, 32, "http://a.kz/2")}}}),
            block("image", "Жаңа саябақ"),
            block("list", "", {{"count", 2}}),
            block("item", "Бір"),
            block("item", "Екі"),
            block("heading", "Қала", {{"level", 2}}),
            block("table", "", {{"rows", 1}, {"columns", 2}}),
            block("row", "Ағаш, 3000"),
            block("quote", ""),
            block("text", "Жақсы болды.")};
}
}

// The page's text as a reader's caret meets it: a block a line, with the app's words for
// what the page shows, and where its headings, links and lists start.
class ReadingTextTest : public QObject
{
    Q_OBJECT

private slots:
    void linesWithTheirWords()
    {
        ReadingText page;
        page.setPage(article());
        // The word for a link stands right after it, inside the line: the second link, at 26 in
        // its block, starts at 34 here, moved by a space and seven letters.
        QCOMPARE(page.text(), QStringList({"Саябақ ашылды, 1-деңгейлі тақырып",
                                           "Әкімдік сілтеме хабарлады, толығы сайтта сілтеме бүгін.",
                                           "Сурет: Жаңа саябақ", "Тізім, 2 элемент", "Бір", "Екі",
                                           "Қала, 2-деңгейлі тақырып", "Кесте, 1 жол, 2 баған", "Ағаш, 3000",
                                           "Дәйексөз", "Жақсы болды."})
                                  .join('\n'));
    }

    void movesAmongHeadingsLinksAndLists()
    {
        ReadingText page;
        page.setPage(article());
        const QString text = page.text();
        const int second = int(text.indexOf("Қала"));
        // The search leaves out the given offset itself, so -1 is needed to reach a heading at 0,
        // and each result can be passed back to step on. As a result, -1 means there is none.
        QCOMPARE(page.headingAfter(-1), 0);
        QCOMPARE(page.headingAfter(0), second);
        QCOMPARE(page.headingAfter(second), -1);
        // The second argument keeps to one level, so the level 1 heading at 0 is passed over.
        QCOMPARE(page.headingAfter(-1, 2), second);
        QCOMPARE(page.headingBefore(second, 1), 0);
        QCOMPARE(page.headingBefore(int(text.size()) + 1), second);
        QCOMPARE(page.headingAfter(-1, 3), -1);

        const int firstLink = int(text.indexOf("Әкімдік"));
        const int secondLink = int(text.indexOf("сайтта"));
        QCOMPARE(page.linkAfter(-1), firstLink);
        QCOMPARE(page.linkAfter(firstLink), secondLink);
        QCOMPARE(page.linkBefore(secondLink), firstLink);
        QCOMPARE(page.linkTextAt(secondLink), "сайтта сілтеме");
        QCOMPARE(page.listAfter(-1), int(text.indexOf("Тізім")));
        QCOMPARE(page.listAfter(int(text.indexOf("Тізім"))), -1);
    }

    void linkAtTheCaret_data()
    {
        QTest::addColumn<QString>("caretAt");
        QTest::addColumn<QString>("address");
        QTest::newRow("line's start: its first link") << "Әкімдік" << "http://a.kz/1";
        QTest::newRow("inside the second") << "йтта" << "http://a.kz/2";
        QTest::newRow("between: the next") << "толығы" << "http://a.kz/2";
        // No link follows the caret in this line, so the answer wraps round to the line's start.
        QTest::newRow("after the last: the line's first") << "бүгін" << "http://a.kz/1";
        QTest::newRow("a line with none") << "Жақсы" << "";
    }
    void linkAtTheCaret()
    {
        QFETCH(QString, caretAt);
        QFETCH(QString, address);
        ReadingText page;
        page.setPage(article());
        // The caret is where the piece of text begins: "йтта" puts it two letters into "сайтта".
        QCOMPARE(page.linkAt(int(page.text().lastIndexOf(caretAt))).toString(), address);
    }

    // A page's later change leaves the caret where the reader was.
    void caretKeptOverAChange_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("kept");
        QTest::newRow("a line added below") << QStringList{"Бір", "Екі"} << QStringList{"Бір", "Екі", "Үш"} << 5 << 5;
        // "Екі" moves from 4 to 8, and the caret stays one letter into it: 5 becomes 9.
        QTest::newRow("a line added above") << QStringList{"Бір", "Екі"} << QStringList{"Нөл", "Бір", "Екі"} << 5 << 9;
        QTest::newRow("a line above changed") << QStringList{"Бір", "Екі"} << QStringList{"Бір!", "Екі"} << 6 << 7;
        // With no matching line to hold on to, the column is given up: the caret goes to the start
        // of the second line, at 5, not to 7.
        QTest::newRow("its line changed too") << QStringList{"Бір", "Екі"} << QStringList{"Бір!", "Екі!"} << 6 << 5;
        QTest::newRow("the text shorter") << QStringList{"Бір", "Екі", "Үш"} << QStringList{"Бір"} << 8 << 0;
    }
    void caretKeptOverAChange()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, caret);
        QFETCH(int, kept);
        QVariantList blocks;
        for (const QString &line : after)
            blocks << block("text", line);
        ReadingText page;
        page.setPage(blocks);
        // The page already holds the new blocks, so the old text has to be passed in along with
        // the caret that belongs to it.
        QCOMPARE(page.keptPosition(before.join('\n'), caret), kept);
    }

    void blankBlocksDropped()
    {
        ReadingText page;
        page.setPage({block("text", "  Бір  "), block("text", " "), block("text", "Екі   үш")});
        QCOMPARE(page.text(), "Бір\nЕкі үш");
        // Offset 4 is the start of the second line, but the result is the block's index in the
        // list given to setPage, where the dropped block still counts.
        QCOMPARE(page.blockAt(4), 2);
        QCOMPARE(page.lineAt(4), "Екі үш");
    }

    // Each line keeps where its block is shown and its language, a blank block dropped.
    void linesKeepTheirBlocksPlaceAndLanguage()
    {
        ReadingText page;
        page.setPage({block("text", "Бір", {{"place", QVariantList{8, 16, 300, 20}}, {"lang", "kk"}}),
                      block("text", " ", {{"place", QVariantList{8, 40, 300, 20}}, {"lang", "en"}}),
                      block("text", "Два", {{"place", QVariantList{8.5, 60, 300, 40}}, {"lang", "ru"}}),
                      block("text", "Үш")});
        // Both lists run parallel to the lines, not the blocks: the blank block leaves no entry,
        // while a line given no place or language keeps an empty one, so later indexes still
        // match.
        QCOMPARE(page.places(), QList<QRectF>({QRectF(8, 16, 300, 20), QRectF(8.5, 60, 300, 40), QRectF()}));
        QCOMPARE(page.languages(), QStringList({"kk", "ru", ""}));
    }
};

// The guiless main starts a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(ReadingTextTest)
#include "tst_readingtext.moc"
