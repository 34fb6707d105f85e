#pragma once

#include "readertap.h"

#include <QObject>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Addresses a page hands to another program: other sites' pages, to the reader's own
// browser, and other schemes (mailto:, tel:, steam:, ...). The engine is never let to open
// them itself; the reader decides here. Other sites, mail, telephone and text message
// addresses open on the reader's click; any other scheme asks first. One click gets at most
// one address, and a site's redirect to such an address gets nothing.
class ExternalLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the browser")
    // The address the reader is asked about; empty while no question is open.
    Q_PROPERTY(QUrl asked READ asked NOTIFY askedChanged)

public:
    // site: the publication's address; its host and the hosts under it are the app's own pages.
    explicit ExternalLinks(const QUrl &site, QObject *parent = nullptr);

    // The browser, inside which the reader's clicks count.
    void setBrowser(QQuickItem *browser) { m_click.setItem(browser); }

    // Whether address belongs to another program: a scheme the browser does not show.
    static bool isExternal(const QUrl &address);
    // Whether address is a web page of the publication's site: one whose host Qt reads and
    // is the site's or one under it.
    bool isSitePage(const QUrl &address) const;
    // Whether address is a web page of another site than the publication's: any other web
    // address, one that Qt cannot read included.
    bool isOtherSite(const QUrl &address) const;
    // Whether the page's own view leaves address to another program.
    bool leaves(const QUrl &address) const { return isExternal(address) || isOtherSite(address); }

    // A page's navigation to an address that leaves. Where it comes from: the reader's click
    // on a link or a page's script, the site's redirect, a frame, where a click and a
    // redirect look alike and so any scheme asks first, or a new window the engine says the
    // reader asked for.
    enum class Origin { Page, Redirect, Frame, NewWindow };
    void request(const QUrl &address, Origin origin);
    // An address the reader chose from the app's own menu.
    void choose(const QUrl &address);
    // A navigation of the page that stays in the app: it uses up the reader's click.
    void pageNavigates() { m_click.take(); }

    QUrl asked() const { return m_asked; }
    // The reader's answer to the question.
    Q_INVOKABLE void open();
    Q_INVOKABLE void dismiss();

signals:
    void askedChanged();

private:
    void hand(const QUrl &address, Origin origin);
    void ask(const QUrl &address);

    // In DNS's form (dnsName()).
    QString m_siteHost;
    // The reader's click (or key) in the page since it last navigated.
    ReaderTap m_click;
    QUrl m_asked;
};
