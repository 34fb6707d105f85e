/*
 * Hands lines and heading texts to ReadingText through setPage, then checks the joined text and
 * the offsets it reports. Offsets count QChars in that joined text, line breaks included, so every
 * expected number depends on the lines before it. Headings are walked in both directions, and a
 * negative offset ends either walk.
 */
#include "accessibility/readingtext.h"

#include <QTest>

// The page's text as a reader's caret meets it: a block a line, and its headings' starts.
class ReadingTextTest : public QObject
{
    Q_OBJECT

private slots:
    void linesAndHeadings_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("headingStarts");

        // "Қала тынысы" has 11 characters and its line break one, so the heading starts at 12.
        QTest::newRow("story") << QStringList{"Қала тынысы", "Саябақ ашылды", "Ағаш отырғызылды."}
                               << QStringList{"Саябақ ашылды"} << "Қала тынысы\nСаябақ ашылды\nАғаш отырғызылды."
                               << QList<int>{12};
        // A paragraph that reads as a later heading is not taken for it.
        QTest::newRow("heading's words earlier") << QStringList{"Жаңалық", "Бөлім", "Жаңалық"}
                                                 << QStringList{"Бөлім", "Жаңалық"} << "Жаңалық\nБөлім\nЖаңалық"
                                                 << QList<int>{8, 14};
        // Spaces are trimmed and collapsed in lines and headings alike, or the two spellings would
        // not match. Dropped lines leave no line break: 3 + 1 = 4.
        QTest::newRow("blank lines and spaces dropped") << QStringList{"  Бір  ", "", "\t", "Екі   үш"}
                                                        << QStringList{" Екі үш "} << "Бір\nЕкі үш" << QList<int>{4};
        QTest::newRow("no heading") << QStringList{"Бір", "Екі"} << QStringList{} << "Бір\nЕкі" << QList<int>{};
        QTest::newRow("empty page") << QStringList{} << QStringList{} << "" << QList<int>{};
    }
    void linesAndHeadings()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, headings);
        QFETCH(QString, text);
        QFETCH(QList<int>, headingStarts);

        ReadingText page;
        page.setPage(lines, headings);
        QCOMPARE(page.text(), text);
        // Forward from the start, heading by heading, and back from the end.
        QList<int> forward;
        // Starts at -1 so that a heading at 0 would count. The size bound ends the loop if the
        // offset stops advancing.
        for (int at = page.headingAfter(-1); at >= 0 && forward.size() <= lines.size(); at = page.headingAfter(at))
            forward << at;
        QCOMPARE(forward, headingStarts);
        QList<int> backward;
        for (int at = page.headingBefore(int(text.size()) + 1); at >= 0 && backward.size() <= lines.size();
             at = page.headingBefore(at))
            backward.prepend(at);
        QCOMPARE(backward, headingStarts);
    }

    void lineAt()
    {
        ReadingText page;
        page.setPage({"Бір", "Екі", "Үш"}, {});
        QCOMPARE(page.lineAt(0), "Бір");
        // Offset 3 is the line break, which belongs to the line it ends.
        QCOMPARE(page.lineAt(3), "Бір");
        QCOMPARE(page.lineAt(4), "Екі");
        QCOMPARE(page.lineAt(8), "Үш");
        // 10 is the text's length: a caret after the last character is still on the last line.
        QCOMPARE(page.lineAt(10), "Үш");
        QCOMPARE(page.lineAt(-1), "");
        QCOMPARE(page.lineAt(11), "");
    }
};

QTEST_GUILESS_MAIN(ReadingTextTest)
#include "tst_readingtext.moc"
