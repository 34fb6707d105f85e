#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Addresses a page hands to another program (mailto:, tel:, steam:, ...). The engine is
// never let to open them itself; the reader decides here. Mail, telephone and text
// message addresses open on the reader's click; any other asks first. One click gets at
// most one of either, and a site's redirect to such an address gets nothing.
class ExternalLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the browser")
    // The address the reader is asked about; empty while no question is open.
    Q_PROPERTY(QUrl asked READ asked NOTIFY askedChanged)

public:
    explicit ExternalLinks(QObject *parent = nullptr);

    // The browser, inside which the reader's clicks count.
    void setBrowser(QQuickItem *browser) { m_browser = browser; }

    // Whether address belongs to another program: a scheme the browser does not show.
    static bool isExternal(const QUrl &address);
    // A page's navigation to an external address. Where it comes from: the reader's click
    // on a link or a page's script, the site's redirect, or a frame, where a click and a
    // redirect look alike and so any address asks first.
    enum class Origin { Page, Redirect, Frame };
    void request(const QUrl &address, Origin origin);

    QUrl asked() const { return m_asked; }
    // The reader's answer to the question.
    Q_INVOKABLE void open();
    Q_INVOKABLE void dismiss();

signals:
    void askedChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the reader clicked (or pressed a key in) the page since the last address
    // handed over or asked about; the click is used up.
    bool takeClick();
    void ask(const QUrl &address);

    QPointer<QQuickItem> m_browser;
    bool m_clicked = false;
    QUrl m_asked;
};
