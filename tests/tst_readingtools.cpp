#include "apprunner.h"
#include "fixtureserver.h"
#include "folders.h"
#include "mainscreenstate.h"
#include "pagefinder.h"
#include "pagetexts.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

namespace {
const QColor articlePage{"#f0e8d8"};
const QColor printPage{"#d8f0e8"};
// The article's first link: a band 100 px high across the top of the page.
const QColor articleTopLink{"#c0e0c0"};
const QString articlePdf = QStringLiteral("Жаңалық: қала-ауыл.pdf");

bool isShown(AppRunner &app, const QString &name)
{
    QQuickItem *item = itemNamed(app.window()->contentItem(), name);
    return item && item->isVisible();
}

// Pixels of the engine's yellow highlight of the matches but the current one.
int highlightedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 230 && c.green() > 230 && c.blue() < 80;
        }
    }
    return count;
}

QString pdfText(const QString &path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    return text.waitForFinished() ? QString::fromUtf8(text.readAllStandardOutput()) : QString();
}

// The first page's size in points, as pdfinfo reads it.
QSizeF pdfPageSize(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    if (!info.waitForFinished())
        return {};
    static const QRegularExpression size(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found = size.match(QString::fromUtf8(info.readAllStandardOutput()));
    return found.hasMatch() ? QSizeF(found.captured(1).toDouble(), found.captured(2).toDouble()) : QSizeF();
}

// The colour of the first page, rendered, at a fraction of its width and height.
QColor pdfColourAt(const QString &path, double x, double y)
{
    const QString picture = QDir::home().filePath(QStringLiteral("rendered-page")); // inside the test's own tree
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {"-png", "-r", "30", "-f", "1", "-l", "1", "-singlefile", path, picture});
    if (!render.waitForFinished())
        return {};
    const QImage image(picture + QStringLiteral(".png"));
    QFile::remove(picture + QStringLiteral(".png"));
    return image.isNull() ? QColor() : image.pixelColor(int(image.width() * x), int(image.height() * y));
}
}

// Find in the page, the page as a PDF and the link chip, against the real browser.
class ReadingToolsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    static PageFinder *finder(AppRunner &app) { return app.state()->webViewController()->finder(); }
    static Downloads *downloads(AppRunner &app) { return app.state()->webViewController()->downloads(); }

    static void openArticle(AppRunner &app)
    {
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load("/article");
        QTRY_VERIFY(app.showsLoaded("/article"));
        // A tap gives the page the keyboard, as a reader's first tap does.
        app.clickPage(QPoint(300, 56 + 400), articlePage);
    }

    // Typed as a keyboard layout sends it: a key event with each letter's text.
    static void type(AppRunner &app, const QString &text)
    {
        for (const QChar letter : text)
            QTest::sendKeyEvent(QTest::Click, app.window(), Qt::Key(0), QString(letter), Qt::NoModifier);
    }

private slots:
    void init()
    {
        QVERIFY(restartFixtureServer(server));
        downloadFolder().removeRecursively();
    }

    void findCountsAndSteps()
    {
        AppRunner app;
        openArticle(app);
        // F3 opens a closed bar too, with no modifier whose own press the page would see.
        QTest::keyClick(app.window(), Qt::Key_F3);
        QTRY_VERIFY(isShown(app, "findBar"));
        QQuickItem *field = app.window()->activeFocusItem();
        QVERIFY(field && field->inherits("QQuickTextField"));
        QCOMPARE(field->property("placeholderText").toString(), "Беттен іздеу");

        type(app, "алматы");
        QCOMPARE(finder(app)->text(), "алматы");
        QTRY_COMPARE(finder(app)->result(), "1/3");
        QTRY_VERIFY(highlightedPixels(app.grab()) > 100);
        // The page lies below the bar, so that no match hides under it.
        QQuickItem *bar = itemNamed(app.window()->contentItem(), "findBar");
        QTRY_COMPARE(app.browser()->mapToScene(QPointF(0, 0)).y(), bar->mapToScene(QPointF(0, bar->height())).y());
        QTest::qWait(300); // the bar's and the highlights' first frames, for the README
        QDir().mkpath(QUORVEL_SCREENSHOT_DIR);
        app.grab().save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/find-bar.png"));

        const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; const char *result; } steps[] = {
            {Qt::Key_Return, {}, "2/3"},         {Qt::Key_F3, {}, "3/3"},
            {Qt::Key_F3, {}, "1/3"},             {Qt::Key_Return, Qt::ShiftModifier, "3/3"},
            {Qt::Key_F3, Qt::ShiftModifier, "2/3"},
        };
        for (const auto &step : steps) {
            QTest::keyClick(app.window(), step.key, step.modifiers);
            QTRY_COMPARE(finder(app)->result(), step.result);
        }

        type(app, "ж");
        QTRY_COMPARE(finder(app)->result(), "Табылмады");
        QTest::keyClick(app.window(), Qt::Key_Backspace);
        QTRY_COMPARE(finder(app)->result(), "1/3");

        // None of those keys reached the page.
        QTest::qWait(200);
        QCOMPARE(server->reports(), QStringList());

        QTest::keyClick(app.window(), Qt::Key_Escape);
        QTRY_VERIFY(!isShown(app, "findBar"));
        QVERIFY(!finder(app)->isOpen());
        QTRY_COMPARE(highlightedPixels(app.grab()), 0);

        // The page has the keys again once the bar is gone.
        QTest::keyClick(app.window(), Qt::Key_A);
        QTRY_COMPARE(server->reports(), QStringList{"key=a"});
    }

    void findBarClosesWithTheButtonAndOffTheFirstTab()
    {
        AppRunner app;
        openArticle(app);
        QTest::keyClick(app.window(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(isShown(app, "findBar"));
        type(app, "алматы");
        QTRY_COMPARE(finder(app)->result(), "1/3");
        QTRY_VERIFY(highlightedPixels(app.grab()) > 100);
        QQuickItem *bar = itemNamed(app.window()->contentItem(), "findBar");
        const QPoint close = bar->mapToScene(QPointF(bar->width() - 28, bar->height() / 2)).toPoint();
        QTest::mouseClick(app.window(), Qt::LeftButton, {}, close);
        QTRY_VERIFY(!isShown(app, "findBar"));
        QTRY_COMPARE(highlightedPixels(app.grab()), 0);

        QTest::keyClick(app.window(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(isShown(app, "findBar"));
        app.tapTab(1);
        QTRY_VERIFY(!isShown(app, "findBar"));
        app.tapTab(0);
        QTest::qWait(300);
        QVERIFY(!isShown(app, "findBar"));
        QVERIFY(!finder(app)->isOpen());
    }

    // Closed, the bar gives its room back at once: the page starts right under the title
    // bar again, with no band between them.
    void findBarGivesTheRoomBack_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("button");
        QTest::newRow("420x860, Esc") << QSize(420, 860) << false;
        QTest::newRow("420x860, close button") << QSize(420, 860) << true;
        QTest::newRow("360x760, Esc") << QSize(360, 760) << false;
        QTest::newRow("360x760, close button") << QSize(360, 760) << true;
    }

    void findBarGivesTheRoomBack()
    {
        QFETCH(QSize, size);
        QFETCH(bool, button);
        AppRunner app;
        app.window()->resize(size);
        QTRY_COMPARE(app.window()->contentItem()->size(), QSizeF(size));
        openArticle(app);
        // Whether the page's top lies at y: its first link there, and the page below it.
        const auto pageTopAt = [&](int y) {
            const QImage shot = app.grab();
            const int x = size.width() - 8;
            return shot.pixelColor(x, y + 2) == articleTopLink && shot.pixelColor(x, y + 97) == articleTopLink
                   && shot.pixelColor(x, y + 102) == articlePage;
        };
        QTRY_VERIFY(pageTopAt(56));
        QTest::keyClick(app.window(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(isShown(app, "findBar"));
        QTRY_VERIFY(pageTopAt(56 + 56));
        if (button) {
            QQuickItem *bar = itemNamed(app.window()->contentItem(), "findBar");
            QTest::mouseClick(app.window(), Qt::LeftButton, {},
                              bar->mapToScene(QPointF(bar->width() - 28, bar->height() / 2)).toPoint());
        } else {
            QTest::keyClick(app.window(), Qt::Key_Escape);
        }
        QTRY_VERIFY(!isShown(app, "findBar"));
        QTRY_VERIFY(pageTopAt(56));
    }

    // The chip never covers the link it names: a link along the bottom edge, where the chip
    // stands, sends it to the top (tests/fixtures/footer.html: a link along each edge).
    void linkChipKeepsClearOfItsLink_data()
    {
        QTest::addColumn<bool>("footer");
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("the footer's link, under the pointer") << true << false;
        QTest::newRow("the footer's link, with the keyboard's focus") << true << true;
        QTest::newRow("the top link, under the pointer") << false << false;
        QTest::newRow("the top link, with the keyboard's focus") << false << true;
    }

    void linkChipKeepsClearOfItsLink()
    {
        QFETCH(bool, footer);
        QFETCH(bool, byKeyboard);
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load("/footer");
        QTRY_VERIFY(app.showsLoaded("/footer"));
        QQuickItem *page = app.browser();
        const QRectF link = page->mapRectToScene(
            QRectF(0, footer ? page->height() - 40 : 0, page->width() * 0.6, 40));
        const QPoint inLink = link.center().toPoint();
        app.clickPage(QPoint(int(page->width()) - 20, int(link.center().y())), QColor("#e8f0d8"));
        if (byKeyboard) {
            for (int tab = 0; tab < (footer ? 2 : 1); ++tab)
                QTest::keyClick(app.window(), Qt::Key_Tab);
        } else {
            QTest::mouseMove(app.window(), inLink);
        }
        QQuickItem *chip = itemNamed(app.window()->contentItem(), "linkChip");
        QVERIFY(chip);
        QTRY_VERIFY(chip->isVisible());
        QTRY_COMPARE(chip->property("address").toUrl().path(), footer ? "/story" : "/second");
        QTest::qWait(200);
        const QRectF placed = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
        QVERIFY2(!placed.intersects(link), qPrintable(QStringLiteral("chip at %1, link at %2").arg(placed.y()).arg(link.y())));
        // Still inside the page, clear of the bars.
        QVERIFY(page->mapRectToScene(QRectF(0, 0, page->width(), page->height())).contains(placed));
    }

    void pdfOfThePage()
    {
        AppRunner app;
        openArticle(app);
        for (const QString &expected : {articlePdf, QStringLiteral("Жаңалық: қала-ауыл (1).pdf")}) {
            QTest::keyClick(app.window(), Qt::Key_P, Qt::ControlModifier);
            QTRY_VERIFY_WITH_TIMEOUT(savedFiles().contains(expected), 15000);
            QTRY_COMPARE(downloads(app)->status(), Downloads::Status::Finished);
            QCOMPARE(downloads(app)->fileName(), expected);
        }
        QCOMPARE(savedFiles(), QStringList({"Жаңалық: қала-ауыл (1).pdf", articlePdf}));
        const QString saved = downloadFolder().filePath(articlePdf);
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(5), "%PDF-");
        // A4 portrait: 210 × 297 mm, 595.28 × 841.89 points, within a point (Qt 6.8's engine
        // writes 594.96 × 840.96).
        const QSizeF page = pdfPageSize(saved);
        QVERIFY2(qAbs(page.width() - 595.28) < 1 && qAbs(page.height() - 841.89) < 1,
                 qPrintable(QStringLiteral("%1 × %2 pt").arg(page.width()).arg(page.height())));
        const QString text = pdfText(saved);
        QVERIFY2(text.contains("Алматы мен Астана"), qPrintable(text));
        // With its backgrounds: the page's colour, below the text.
        const QColor background = pdfColourAt(saved, 0.5, 0.8);
        QVERIFY2(qAbs(background.red() - articlePage.red()) < 8 && qAbs(background.green() - articlePage.green()) < 8
                     && qAbs(background.blue() - articlePage.blue()) < 8,
                 qPrintable(background.name()));
    }

    void pdfThatCannotBeSaved()
    {
        AppRunner app;
        openArticle(app);
        // A file where the download folder should be.
        QDir().mkpath(QFileInfo(downloadFolder().path()).path());
        QFile blocker(downloadFolder().path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot save a download"));
        QTest::keyClick(app.window(), Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(downloads(app)->status(), Downloads::Status::Failed, 15000);
        QCOMPARE(downloads(app)->fileName(), articlePdf);
        // Nothing half-written is left, there or in the staging folder.
        QDirIterator files(QDir::home().absoluteFilePath("../.."), {"*.pdf*", "*.part"}, QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
        QFile::remove(downloadFolder().path());
    }

    void pageOwnPrintOncePerTap()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load("/print");
        QTRY_VERIFY(app.showsLoaded("/print"));
        // The print asked for as the page loaded, with no tap, saves nothing.
        QTest::qWait(1500);
        QCOMPARE(savedFiles(), QStringList());
        for (const QStringList &expected : {QStringList{"print.pdf"}, QStringList{"print (1).pdf", "print.pdf"}}) {
            app.clickPage(QPoint(300, 56 + 400), printPage);
            QTRY_COMPARE_WITH_TIMEOUT(savedFiles(), expected, 15000);
            QTest::qWait(2500); // the page goes on asking, to the end of its loop
            QCOMPARE(savedFiles(), expected);
        }
        QVERIFY(pdfText(downloadFolder().filePath("print.pdf")).contains("Басып шығару"));
    }

    void linkChip()
    {
        AppRunner app;
        openArticle(app);
        QQuickItem *chip = itemNamed(app.window()->contentItem(), "linkChip");
        QVERIFY(chip);
        const QPoint link(200, 56 + 50);
        QElapsedTimer hovered;
        hovered.start();
        QTest::mouseMove(app.window(), link);
        QTRY_VERIFY(chip->isVisible());
        QVERIFY2(hovered.elapsed() >= 300, "shown before the pointer stayed 0.3 s"); // a lower bound only
        QCOMPARE(chip->property("address").toUrl(), AppRunner::fixtureAddress("/second"));
        // At the bottom left, above the bottom bar.
        const QRectF placed = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
        QVERIFY(placed.left() < 20);
        QVERIFY2(placed.bottom() <= app.tabPoint(0).y() - 28 && placed.bottom() > app.tabPoint(0).y() - 100,
                 qPrintable(QString::number(placed.bottom())));
        QTest::mouseMove(app.window(), QPoint(300, 56 + 400));
        QTRY_VERIFY(!chip->isVisible());

        // A long address, elided in the middle.
        hovered.start();
        QTest::mouseMove(app.window(), QPoint(200, 56 + 300));
        QTRY_VERIFY(chip->isVisible());
        QVERIFY(hovered.elapsed() >= 300);
        QTRY_COMPARE(chip->property("address").toUrl().path(), "/second");
        QVERIFY(chip->width() <= app.window()->width());
        QQuickItem *label = chip->childItems().value(0);
        QVERIFY(label);
        const QString shown = label->property("text").toString();
        QVERIFY2(shown.startsWith(AppRunner::fixtureAddress("/").toString()) && shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(label->implicitWidth() <= chip->width());
        QTest::mouseMove(app.window(), QPoint(300, 56 + 400));
        QTRY_VERIFY(!chip->isVisible());

        // The keyboard's focus on a link shows it too.
        QTest::keyClick(app.window(), Qt::Key_Tab);
        QTRY_VERIFY(chip->isVisible());
        QCOMPARE(chip->property("address").toUrl(), AppRunner::fixtureAddress("/second"));
        QTest::keyClick(app.window(), Qt::Key_Tab);
        QTest::keyClick(app.window(), Qt::Key_Tab);
        QTRY_VERIFY(!chip->isVisible());
    }
};

QUORVEL_APP_TEST_MAIN(ReadingToolsTest)
#include "tst_readingtools.moc"
