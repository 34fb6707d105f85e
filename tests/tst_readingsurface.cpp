#include "accessibility/readingsurface.h"

#include <QAccessible>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// What a screen reader is told of the reading surface's lines: where each is shown, as the
// page that shows them scrolls and zooms, and its language over ranges that hold every
// character.
class ReadingSurfaceTest : public QObject
{
    Q_OBJECT

    QQuickWindow window;
    ReadingSurface *surface = nullptr;

    QAccessibleTextInterface *textInterface() const
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(surface);
        return accessible ? accessible->textInterface() : nullptr;
    }
    QRect onScreen(const QRect &inWindow) const { return inWindow.translated(window.mapToGlobal(QPoint(0, 0))); }

private slots:
    void init()
    {
        window.resize(400, 300);
        surface = new ReadingSurface(window.contentItem());
        surface->setPosition(QPointF(5, 7));
        surface->setSize(QSizeF(360, 280));
        surface->setText(QStringLiteral("Бір\nЕкі\nҮш"));
        QVERIFY(textInterface());
    }
    void cleanup() { delete surface; }

    void eachLineWhereThePageShowsIt()
    {
        surface->setProperty("linePlaces", QVariant::fromValue(QList<QRectF>{QRectF(10, 20, 100, 30), QRectF(10, 200, 100, 30)}));
        surface->setProperty("placesScale", 2.0);
        surface->setProperty("placesOffset", QPointF(4, 40));
        QAccessibleTextInterface *text = textInterface();
        // (10, 20) zoomed twice is (20, 40); scrolled by (4, 40), it is (16, 0) on the surface.
        QCOMPARE(text->characterRect(0), onScreen(QRect(21, 7, 200, 60)));
        QCOMPARE(text->characterRect(3), onScreen(QRect(21, 7, 200, 60)));
        QCOMPARE(text->characterRect(5), onScreen(QRect(21, 367, 200, 60)));
        // A line with no place lies on the whole surface.
        QCOMPARE(text->characterRect(9), onScreen(QRect(5, 7, 360, 280)));
        surface->setProperty("placesOffset", QPointF(0, 0));
        QCOMPARE(text->characterRect(0), onScreen(QRect(25, 47, 200, 60)));
    }

    void languageRanges_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("attributes");
        // "Бір\nЕкі\nҮш": lines at 0, 4 and 8.
        QTest::newRow("two lines of one language") << QStringList{"kk", "kk", "ru"} << 5 << 0 << 8 << "language:kk";
        QTest::newRow("a line's new-line is its own") << QStringList{"kk", "ru", "ru"} << 3 << 0 << 4 << "language:kk";
        QTest::newRow("the last line") << QStringList{"kk", "kk", "ru"} << 9 << 8 << 10 << "language:ru";
        QTest::newRow("the text's end") << QStringList{"kk", "kk", "ru"} << 10 << 8 << 10 << "language:ru";
        QTest::newRow("none given") << QStringList{} << 5 << 0 << 10 << "";
        QTest::newRow("a line with none between") << QStringList{"kk", "", "kk"} << 4 << 4 << 8 << "";
    }
    void languageRanges()
    {
        QFETCH(QStringList, languages);
        QFETCH(int, offset);
        surface->setProperty("lineLanguages", languages);
        int start = -1, end = -1;
        const QString attributes = textInterface()->attributes(offset, &start, &end);
        QTEST(start, "start");
        QTEST(end, "end");
        QTEST(attributes, "attributes");
    }

    // What a reader reads on (say-all, by sentence or asking for it to be shown) brings the
    // page along; what it reviews (by line, by character) moves nothing.
    void readingOnIsShown()
    {
        QSignalSpy read(surface, &ReadingSurface::readAt);
        QAccessibleTextInterface *text = textInterface();
        int start = 0, end = 0;
        text->textAtOffset(4, QAccessible::LineBoundary, &start, &end);
        text->textAtOffset(4, QAccessible::CharBoundary, &start, &end);
        QCOMPARE(read.size(), 0);
        text->textAtOffset(4, QAccessible::SentenceBoundary, &start, &end);
        text->scrollToSubstring(8, 10);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0).at(0).toInt(), 4);
        QCOMPARE(read.at(1).at(0).toInt(), 8);
    }
};

QTEST_MAIN(ReadingSurfaceTest)
#include "tst_readingsurface.moc"
