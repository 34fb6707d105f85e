/*
 * Runs real downloads in the app against a local fixture server, then checks the naming functions
 * directly. Before each test function and data row, init starts a new server and deletes the
 * download folder, so the expected names never depend on earlier rows. Most browser tests go
 * through tapDownload, then wait for the saved files or the download status before they read
 * contents, names or snackbar texts. The last three tests start no app: they feed strings to
 * safeDownloadName and pdfName, and a temporary folder to freeDownloadPath.
 */
#include "apprunner.h"
#include "colours.h"
#include "downloadnames.h"
#include "downloads.h"
#include "fakeopener.h"
#include "fixtureserver.h"
#include "folders.h"
#include "mainscreenstate.h"
#include "pagetexts.h"
#include "picture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTest>

namespace {
// Files anywhere in the test's temporary tree, but the download folder, whose names
// begin with base.
QStringList filesNamedOutsideDownloads(const QString &base)
{
    QStringList found;
    // Hidden has to be asked for, or a stray ".bashrc" would go unseen.
    QDirIterator files(QDir::home().absoluteFilePath("../.."), QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        // Matching by prefix also finds numbered variants such as "x (1)". Only the direct parent
        // is compared, so a file in a subfolder of the download folder is reported too.
        if (file.fileName().startsWith(base) && file.absolutePath() != downloadFolder().absolutePath())
            found << file.absoluteFilePath();
    }
    return found;
}

QString fileAddress(const QString &name, int size, const QString &mode = {})
{
    QString address = QStringLiteral("/file?size=%1").arg(size);
    // A null name leaves the parameter out, while an empty one still sends "&name=": two different
    // cases for the server. The encoding turns "price list.pdf" into "price%20list.pdf".
    if (!name.isNull())
        address += QStringLiteral("&name=") + QString::fromLatin1(QUrl::toPercentEncoding(name));
    if (!mode.isEmpty())
        address += QStringLiteral("&mode=") + mode;
    return address;
}

}

// What pages and the reader download: where it lands, under which name, and what the
// snackbar says, against the real browser.
class DownloadsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    static Downloads *downloads(AppRunner &app) { return app.state()->webViewController()->downloads(); }

    // A tap on a link to address, as a reader downloads.
    static void tapDownload(AppRunner &app, const QString &address)
    {
        QTRY_VERIFY(app.showsLoaded("/amp"));
        // The address is itself a query value here, so it is encoded a second time. Otherwise its
        // own "&name=" would end the href parameter early.
        const QString page = QStringLiteral("/download?href=") + QString::fromLatin1(QUrl::toPercentEncoding(address));
        app.load(page);
        QTRY_VERIFY(app.showsLoaded(page));
        app.clickPage(app.bodyCentre(), colours::downloadPage);
    }

    static QStringList snackbarTexts(AppRunner &app)
    {
        // The three messages, for running, finished and failed, share this beginning. Comparing
        // the result with a list of one text also proves that no second message is on show.
        return visibleTexts(app.window()->contentItem()).filter(QRegularExpression("^Жүкт"));
    }

private slots:
    void init()
    {
        QVERIFY(restartFixtureServer(server));
        QDir folder = downloadFolder();
        // This removes the folder itself, not just its files. A leftover "issue.zip" would turn
        // the next expected name into "issue (1).zip".
        folder.removeRecursively();
    }

    void attachmentIsSavedAsServed()
    {
        AppRunner app;
        tapDownload(app, fileAddress("issue.zip", 300000));
        QTRY_COMPARE(savedFiles(), QStringList{"issue.zip"});
        QTRY_COMPARE(downloads(app)->status(), Downloads::Status::Finished);
        QFile saved(downloadFolder().filePath("issue.zip"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // fileBody gives the bytes expected for a size, so a cut or altered file fails here even
        // though its name is right.
        QCOMPARE(saved.readAll(), FixtureServer::fileBody(300000));
        QCOMPARE(snackbarTexts(app), QStringList{"Жүктелді: issue.zip"});
    }

    void sameDownloadAgainGetsANewName()
    {
        AppRunner app;
        tapDownload(app, fileAddress("issue.zip", 1000));
        QTRY_COMPARE(savedFiles(), QStringList{"issue.zip"});
        // The download left its page in place, so a second tap on the same link is enough and
        // nothing is loaded again.
        app.clickPage(app.bodyCentre(), colours::downloadPage);
        // The comparison depends on order: "issue (1).zip" comes first because a blank sorts
        // before a dot.
        QTRY_COMPARE(savedFiles(), (QStringList{"issue (1).zip", "issue.zip"}));
        QTRY_COMPARE(snackbarTexts(app), QStringList{"Жүктелді: issue (1).zip"});
        // Both files are read, as the second download must neither replace nor cut the first.
        for (const QString &name : savedFiles()) {
            QFile saved(downloadFolder().filePath(name));
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), FixtureServer::fileBody(1000));
        }
    }

    // Debian 12's engine has no PDF viewer: the PDF is saved like any other file.
    void pdfLinkIsSaved()
    {
        AppRunner app;
        // The address carries no name, so the expected one is made of its last path part, "file",
        // and the pdf extension.
        tapDownload(app, "/file?size=5000&pdf");
        QTRY_COMPARE(savedFiles(), QStringList{"file.pdf"});
        QTRY_COMPARE(downloads(app)->status(), Downloads::Status::Finished);
    }

    void hostileNamesStayInTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        // The home lies two levels inside the test's temporary tree, so whatever a broken
        // name rule writes lands inside the tree, where it is looked for.
        QTest::newRow("parent folders") << "../../x";
        QTest::newRow("absolute path") << QDir::home().filePath("passwd");
        QTest::newRow("hidden file") << ".bashrc";
        // U+202E makes the text after it display from right to left, so this name reads as
        // "invoiceexe.pdf" though it ends in ".exe".
        QTest::newRow("direction override") << QString("invoice\u202Efdp.exe");
        QTest::newRow("300 characters") << QString(296, 'n') + ".pdf";
        QTest::newRow("empty") << "";
        QTest::newRow("no name at all") << QString();
    }

    void hostileNamesStayInTheFolder()
    {
        QFETCH(QString, name);
        AppRunner app;
        tapDownload(app, fileAddress(name, 100));
        // Either end stops the wait, so a failed download is judged by the checks below and not by
        // a timeout.
        QTRY_VERIFY(downloads(app)->status() == Downloads::Status::Finished
                    || downloads(app)->status() == Downloads::Status::Failed);
        const QString base = QFileInfo(name).fileName();
        // Every file name starts with an empty base, so the search would report the whole tree for
        // the two rows without a name.
        if (!base.isEmpty())
            QCOMPARE(filesNamedOutsideDownloads(base), QStringList());
        QCOMPARE(savedFiles().size(), 1);
        const QFileInfo saved(downloadFolder().filePath(savedFiles().first()));
        // Canonical paths have their links resolved, so a saved entry that is a link to somewhere
        // else would not match.
        QCOMPARE(saved.canonicalPath(), downloadFolder().canonicalPath());
        QVERIFY(!saved.fileName().startsWith('.'));
        QVERIFY(!saved.fileName().contains(QChar(0x202E)));
        // The limit counts UTF-8 bytes, not characters: a Cyrillic letter takes two.
        QVERIFY(saved.fileName().toUtf8().size() <= 255);
        QVERIFY(!(saved.permissions() & (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther)));
        QCOMPARE(saved.size(), 100);
        // Only the row with 300 characters gets here: shortening must take letters from the stem
        // and spare the extension.
        if (name.endsWith(".pdf"))
            QCOMPARE(saved.suffix(), "pdf");
    }

    void droppedConnectionLeavesNothing()
    {
        AppRunner app;
        tapDownload(app, fileAddress("cut.bin", 400000, "drop"));
        QTRY_COMPARE(downloads(app)->status(), Downloads::Status::Failed);
        QCOMPARE(snackbarTexts(app), QStringList{"Жүктелмеді: cut.bin"});
        QCOMPARE(savedFiles(), QStringList());
        // Nor half a file in the staging folder.
        const QDir staging(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/downloads");
        // Waits, as the partial file may go a little later than the status changes. A staging
        // folder that does not exist gives an empty list as well.
        QTRY_COMPARE(staging.entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void pageFloodGetsFive()
    {
        AppRunner app;
        QTRY_VERIFY(app.showsLoaded("/amp"));
        app.load("/flood");
        QTRY_COMPARE(server->reports(), QStringList{"flood=started"});
        // The engine asks for far more than it is let save.
        QTRY_VERIFY(server->requests().filter(QRegularExpression("^/file\\?")).size() > 10);
        // This wait ends the moment the count is five, so it can't notice a sixth file. The plain
        // comparison after the pause does.
        QTRY_COMPARE(savedFiles().size(), 5);
        // The rest stay refused, however long the page keeps going.
        QTest::qWait(1500);
        QCOMPARE(savedFiles().size(), 5);
    }

    void openHandsTheFileToTheDesktop()
    {
        // Declared before the app so that it outlives it: locals are destroyed in reverse order.
        FakeOpener opener;
        AppRunner app;
        tapDownload(app, fileAddress("price list.pdf", 2000));
        QTRY_COMPARE(downloads(app)->status(), Downloads::Status::Finished);
        QQuickItem *open = buttonWithText(app.window()->contentItem(), "Ашу");
        QVERIFY(open);
        // The button's centre is in its own coordinates, while the click needs the window's, which
        // are those of the scene.
        const QPointF centre = open->mapToScene(QPointF(open->width() / 2, open->height() / 2));
        QTest::mouseClick(app.window(), Qt::LeftButton, {}, centre.toPoint());
        // The address is compared fully encoded, with the blank in "price list.pdf" as "%20".
        QTRY_COMPARE(opener.opened(),
                     QStringList{QUrl::fromLocalFile(downloadFolder().filePath("price list.pdf")).toString(QUrl::FullyEncoded)});
    }

    void snackbarDuringAndAfter()
    {
        AppRunner app;
        // The server holds back the rest of this file until releaseHeld, so the running state
        // lasts long enough to be checked and pictured.
        tapDownload(app, fileAddress("issue 12.pdf", 600000, "hold"));
        QTRY_COMPARE(downloads(app)->status(), Downloads::Status::Running);
        QTRY_COMPARE(snackbarTexts(app), QStringList{"Жүктеліп жатыр: issue 12.pdf"});
        QTRY_VERIFY(downloads(app)->progress() > 0.4);
        // A strip 48 pixels high with 8 free at either side. In a window 360 by 800 it is 344 wide
        // and spans 688 to 736 from the top.
        const QRect snackbarArea(8, app.window()->height() - 56 - 8 - 48, app.window()->width() - 16, 48);
        QTest::qWait(200);
        QImage during = app.grab();
        // Saved before the check, so the picture is there to look at when the check fails.
        during.save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/snackbar-during.png"));
        QVERIFY(picture::contains(during, snackbarArea, colours::snackbar));

        server->releaseHeld();
        QTRY_COMPARE(snackbarTexts(app), QStringList{"Жүктелді: issue 12.pdf"});
        QTest::qWait(200);
        const QImage after = app.grab();
        after.save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/snackbar-after.png"));
        QVERIFY(picture::contains(after, snackbarArea, colours::snackbar));
        QVERIFY(buttonWithText(app.window()->contentItem(), "Ашу"));
        // It goes by itself.
        QTRY_VERIFY_WITH_TIMEOUT(snackbarTexts(app).isEmpty(), 10000);
    }

    void safeNames_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("mimeType");
        QTest::newRow("plain") << "issue.zip" << "issue.zip" << QString();
        QTest::newRow("parent folders") << "../../x" << "x" << QString();
        QTest::newRow("absolute path") << "/etc/passwd" << "passwd" << QString();
        // Backslashes separate folders too, so only the part after the last one is kept.
        QTest::newRow("backslashes") << "..\\..\\boot.ini" << "boot.ini" << QString();
        QTest::newRow("hidden file") << ".bashrc" << "bashrc" << QString();
        QTest::newRow("dots and blanks first") << " . .profile" << "profile" << QString();
        QTest::newRow("direction override") << QString("invoice\u202Efdp.exe") << "invoicefdp.exe" << QString();
        // "\x" takes in every hex digit that follows; the dot is what ends it here.
        QTest::newRow("control characters") << QString("a\nb\tc\x01.txt") << "abc.txt" << QString();
        // When nothing usable is left, the name is the last part of the address's path, without
        // the query "?x=1".
        QTest::newRow("empty: from the address") << "" << "report.pdf" << QString();
        QTest::newRow("only dots: from the address") << "..." << "report.pdf" << QString();
        // 251 letters and the 4 bytes of ".pdf" make exactly 255.
        QTest::newRow("long, extension kept") << QString(300, 'n') + ".pdf" << QString(251, 'n') + ".pdf" << QString();
        QTest::newRow("no extension: the type's") << "report" << "report.pdf" << "application/pdf";
        // Each letter takes two bytes. Of 255, ".pdf" uses 4, and the remaining 251 hold 125 whole
        // letters, giving 254 in all. Filling the last byte would split a letter.
        QTest::newRow("long Cyrillic, whole letters")
            << QString(200, QChar(0x0451)) + ".pdf" << QString(125, QChar(0x0451)) + ".pdf" << QString();
    }

    void safeNames()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, expected);
        QFETCH(QString, mimeType);
        QCOMPARE(safeDownloadName(suggested, QUrl("https://quorvel.kz/files/report.pdf?x=1"), mimeType), expected);
    }

    void pdfNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Күн жаңалықтары" << "Күн жаңалықтары.pdf";
        // A title is not a path: here the parts around a slash are all kept, where
        // safeDownloadName drops what comes before it.
        QTest::newRow("slashes kept as dashes") << "Қала/ауыл\\аудан" << "Қала-ауыл-аудан.pdf";
        QTest::newRow("hidden file") << ".bashrc" << "bashrc.pdf";
        // The title's ".exe" is ordinary text, and ".pdf" still goes after it.
        QTest::newRow("direction override") << QString("invoice\u202Efdp.exe") << "invoicefdp.exe.pdf";
        // An ending that is already there in another case is written in small letters, not
        // doubled.
        QTest::newRow("a PDF's own title") << "report.PDF" << "report.pdf";
        QTest::newRow("empty: the host") << "" << "quorvel.kz.pdf";
        QTest::newRow("only blanks and dots: the host") << " . " << "quorvel.kz.pdf";
        QTest::newRow("long, extension kept") << QString(300, 'n') << QString(251, 'n') + ".pdf";
    }

    void pdfNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(pdfName(title, QUrl("https://quorvel.kz/news/42?x=1")), expected);
    }

    void freeNames()
    {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        // Creates an empty file and tells whether that worked; the temporary QFile closes it at
        // once.
        const auto touch = [&](const QString &name) { return QFile(dir.filePath(name)).open(QIODevice::WriteOnly); };
        QCOMPARE(freeDownloadPath(dir, "issue.zip"), dir.filePath("issue.zip"));
        QVERIFY(touch("issue.zip"));
        QCOMPARE(freeDownloadPath(dir, "issue.zip"), dir.filePath("issue (1).zip"));
        QVERIFY(touch("issue (1).zip"));
        QCOMPARE(freeDownloadPath(dir, "issue.zip"), dir.filePath("issue (2).zip"));
        // A dangling link counts as taken.
        QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("notes")));
        // An ordinary existence check follows the link and finds nothing, yet the name is in use.
        // Without an extension the number goes at the end.
        QCOMPARE(freeDownloadPath(dir, "notes"), dir.filePath("notes (1)"));
        // The variant still fits the limit.
        const QString longName = QString(251, 'n') + ".pdf";
        QVERIFY(touch(longName));
        const QString variant = QFileInfo(freeDownloadPath(dir, longName)).fileName();
        // The name already fills 255 bytes, so " (1)" has to displace 4 letters: 247 + 4 + 4 =
        // 255.
        QCOMPARE(variant, QString(247, 'n') + " (1).pdf");
    }
};

QUORVEL_APP_TEST_MAIN(DownloadsTest)
#include "tst_downloads.moc"
