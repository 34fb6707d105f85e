/*
 * Feeds tables of addresses straight to ExternalLinks, PageReach and ShownAddress and compares
 * their answers, with no browser or server running. The first two sort an address: the site's or
 * not, reachable or not, fit to open as a page or not. The last turns one into text, with
 * characters that would not show kept as escapes and the middle cut to fit a width. Each test is
 * independent of the others and keeps no state between rows.
 */
#include "externallinks.h"
#include "pagereach.h"
#include "shownaddress.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTest>

// The app's own checks of an address, each alone, as the engine hands addresses over:
// whether it is the site's, whether a page may become it, and how it is shown. In the
// browser one check can hide another (tst_links, tst_othersites); here none can.
class AddressesTest : public QObject
{
    Q_OBJECT

private slots:
    void siteCheckFailsClosed_data()
    {
        // The two answers are not opposites: no row has both true, but an address that is no web
        // page, such as mailto:, has both false.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("sitePage");
        QTest::addColumn<bool>("otherSite");
        QTest::newRow("the site") << "https://quorvel.kz/amp" << true << false;
        QTest::newRow("the site over http, in capitals, with its final dot") << "http://QUORVEL.kz./amp" << true << false;
        QTest::newRow("a host under it") << "https://news.quorvel.kz/" << true << false;
        QTest::newRow("an international name under it") << "https://xn--80ak6aa92e.quorvel.kz/" << true << false;
        QTest::newRow("another site") << "https://other.kz/" << false << true;
        // The site's name must follow a dot or be the whole host; a bare comparison of endings
        // would let this one in.
        QTest::newRow("a host that ends like the site's") << "https://notquorvel.kz/" << false << true;
        QTest::newRow("the site's name as another's subdomain") << "https://quorvel.kz.other.kz/" << false << true;
        // What stands before the @ is user information, so the host here is other.kz.
        QTest::newRow("the site as a user name") << "https://quorvel.kz@other.kz/" << false << true;
        // Hosts the engine loads and Qt cannot read: Qt gives no host at all.
        QTest::newRow("xn-- that is no punycode") << "http://xn--www-.other.kz/" << false << true;
        QTest::newRow("xn-- alone") << "https://xn--.other.kz/" << false << true;
        // The text ends in the site's name, but with no host to read the address counts as another
        // site's, not as a host under it.
        QTest::newRow("xn-- that is no punycode, under the site's name") << "https://xn--a-.quorvel.kz/" << false << true;
        QTest::newRow("an escaped '!'") << "https://other.kz%21/" << false << true;
        QTest::newRow("an escaped space") << "https://other.kz%20x/" << false << true;
        // With a single slash there is no host part: "/amp" is the path and the host is empty.
        QTest::newRow("no host") << "https:/amp" << false << true;
        QTest::newRow("another program's") << "mailto:info@quorvel.kz" << false << false;
    }

    void siteCheckFailsClosed()
    {
        QFETCH(QString, address);
        QFETCH(bool, sitePage);
        QFETCH(bool, otherSite);
        const ExternalLinks links(QUrl(QStringLiteral("https://quorvel.kz/amp")));
        QCOMPARE(links.isSitePage(QUrl(address)), sitePage);
        QCOMPARE(links.isOtherSite(QUrl(address)), otherSite);
        // Leaving is the exact opposite of being a site page, so mailto: leaves although it is not
        // another site, and so does an address whose host cannot be read.
        QCOMPARE(links.leaves(QUrl(address)), !sitePage);
    }

    void pageReach_data()
    {
        // A page is the narrower answer: each row that opens as a page is reachable too, while
        // data:, blob: and javascript: are reachable only.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("page");
        QTest::newRow("the web") << "https://quorvel.kz/" << true << true;
        QTest::newRow("about:blank") << "about:blank" << true << true;
        QTest::newRow("about:srcdoc, a frame's own") << "about:srcdoc" << true << false;
        QTest::newRow("the engine's about: page") << "about:version" << false << false;
        QTest::newRow("data:") << "data:text/html,<p>x" << true << false;
        QTest::newRow("blob:") << "blob:https://quorvel.kz/6c4e-4f3a" << true << false;
        QTest::newRow("javascript:") << "javascript:void(0)" << true << false;
        QTest::newRow("file:") << "file:///etc/hostname" << false << false;
        QTest::newRow("qrc:") << "qrc:/qt/qml/Quorvel/app/QuorvelApp.qml" << false << false;
        // The outer scheme decides: the https address inside does not make this reachable, nor the
        // filesystem: one below.
        QTest::newRow("view-source:") << "view-source:https://quorvel.kz/" << false << false;
        QTest::newRow("filesystem:") << "filesystem:https://quorvel.kz/temporary/x" << false << false;
        // An https scheme is not enough; without a host that can be read the address is refused.
        QTest::newRow("a host Qt cannot read") << "https://xn--.other.kz/" << false << false;
    }

    void pageReach()
    {
        QFETCH(QString, address);
        QFETCH(bool, reachable);
        QFETCH(bool, page);
        QCOMPARE(PageReach::reachable(QUrl(address)), reachable);
        QCOMPARE(PageReach::opensAsPage(QUrl(address)), page);
    }

    void shownAsOpened_data()
    {
        // The escape is the character's UTF-8 bytes, percent-encoded: U+202E becomes E2 80 AE, and
        // U+00AD, which needs two bytes, becomes C2 AD.
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<QString>("escape");
        QTest::newRow("byte order mark (Cf)") << QStringLiteral("\uFEFF") << "%EF%BB%BF";
        QTest::newRow("right-to-left override (Cf)") << QStringLiteral("\u202E") << "%E2%80%AE";
        QTest::newRow("zero-width space (Cf)") << QStringLiteral("\u200B") << "%E2%80%8B";
        QTest::newRow("soft hyphen (Cf)") << QStringLiteral("\u00AD") << "%C2%AD";
        QTest::newRow("line separator") << QStringLiteral("\u2028") << "%E2%80%A8";
        QTest::newRow("Hangul choseong filler (Lo)") << QStringLiteral("\u115F") << "%E1%85%9F";
        QTest::newRow("Hangul jungseong filler (Lo)") << QStringLiteral("\u1160") << "%E1%85%A0";
        QTest::newRow("Hangul filler (Lo)") << QStringLiteral("\u3164") << "%E3%85%A4";
        QTest::newRow("halfwidth Hangul filler (Lo)") << QStringLiteral("\uFFA0") << "%EF%BE%A0";
        QTest::newRow("blank braille pattern (So)") << QStringLiteral("\u2800") << "%E2%A0%80";
    }

    // Each character that would not show as itself is shown as the escape that is opened,
    // at the start of the path too, where a decoder would take U+FEFF for a byte order mark.
    void shownAsOpened()
    {
        QFETCH(QString, hidden);
        QFETCH(QString, escape);
        // Both %1 markers are filled, so the escape stands at the start and in the middle of a
        // path segment.
        const QUrl address(QStringLiteral("steam://run/%1fdp.exe%1/harmless").arg(escape));
        // An address that comes escaped must stay so. The width of 10000 leaves room for the whole
        // text, so shortening plays no part.
        QCOMPARE(ShownAddress::fitted(address, QFont(), 10000),
                 QStringLiteral("steam://run/%1fdp.exe%1/harmless").arg(escape));
        // Here the character itself is handed over, not its escape, and the same escape must come
        // out: for U+202E, "steam:%E2%80%AEx".
        QCOMPARE(ShownAddress::fitted(QUrl(QStringLiteral("steam:") + hidden + QStringLiteral("x")), QFont(), 10000),
                 QStringLiteral("steam:%1x").arg(escape));
        // Letters of any script show as themselves.
        QCOMPARE(ShownAddress::fitted(QUrl(QStringLiteral("https://quorvel.kz/жаңалық")), QFont(), 10000),
                 QStringLiteral("https://quorvel.kz/жаңалық"));
    }

    // A long address keeps its scheme, host and end, and loses its middle.
    void shortenedInTheMiddle()
    {
        // 19 characters up to the host's slash, 300 letters and 7 more at the end make 326, far
        // too wide for 300 in the default font.
        const QUrl address(QStringLiteral("https://quorvel.kz/") + QString(300, 'a') + QStringLiteral("/zz-end"));
        const QString shown = ShownAddress::fitted(address, QFont(), 300);
        // The "a" after the slash, and the one before "/zz-end" below, show that the cut falls
        // inside the long run and takes nothing from the host or the end.
        QVERIFY2(shown.startsWith(QStringLiteral("https://quorvel.kz/a")), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("a/zz-end")), qPrintable(shown));
        // U+2026 is the ellipsis; a single one means a single cut.
        QCOMPARE(shown.count(QChar(0x2026)), 1);
        // The limit is a drawn width, not a number of characters, so it is measured with the same
        // font, ellipsis included.
        QVERIFY(QFontMetricsF(QFont()).horizontalAdvance(shown) <= 300);
    }
};

// Makes the application object that fonts and their metrics need.
QTEST_MAIN(AddressesTest)
#include "tst_addresses.moc"
