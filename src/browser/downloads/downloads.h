#pragma once

#include "readertap.h"

#include <QDir>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QWebEngineDownloadRequest;

// Saves what pages and the reader download into the reader's download folder, and
// tells the snackbar about the latest one. The engine writes into a staging folder in
// the app's cache; only a complete file is moved, under a free safe name, into the
// download folder, so a failed or cut-off download never leaves a file there.
class Downloads : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the browser")
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(QString fileName READ fileName NOTIFY changed)
    // From 0 to 1, or -1 while the size is unknown.
    Q_PROPERTY(qreal progress READ progress NOTIFY changed)

public:
    enum class Status { None, Running, Finished, Failed };
    Q_ENUM(Status)

    // Downloads a page starts by itself on one page load, beyond which it is refused.
    static constexpr int unaskedPerPage = 5;

    explicit Downloads(QObject *parent = nullptr);
    ~Downloads() override;

    // A download the engine asks for: accepted, or refused when a page floods.
    void take(QWebEngineDownloadRequest *request);
    // A new page has loaded: its own allowance of unasked downloads starts.
    void pageLoaded() { m_unaskedThisPage = 0; }

    // Where the engine writes; also the profile's download folder, so that the engine
    // puts none of its own temporary files in the reader's.
    QString stagingPath() const { return m_staging.path(); }

    Status status() const { return m_status; }
    QString fileName() const { return m_fileName; }
    qreal progress() const { return m_progress; }

    // Where to print a PDF of the page shown, named by its title; empty when refused: one at
    // a time, and a page's own print needs a reader's tap, as its downloads do.
    Q_INVOKABLE QString stagePdf(const QString &title, const QUrl &address, bool askedByPage);
    // The engine has written (or failed to write) the PDF staged at stagedPath.
    Q_INVOKABLE void pdfFinished(const QString &stagedPath, bool success);

    // Opens the latest finished file in the desktop's program for it; only on the reader's tap.
    Q_INVOKABLE void openFinished() const;

signals:
    void changed();

private:
    bool admits();
    void show(Status status, const QString &fileName, qreal progress = -1);
    void follow(QWebEngineDownloadRequest *request, const QString &name);
    void finish(QWebEngineDownloadRequest *request, const QString &name);
    // Moves a complete staged file into the download folder; the saved path, or empty.
    QString saveStaged(const QString &staged, const QString &name);

    QDir m_staging;
    int m_unaskedThisPage = 0;
    // A tap lets the one download that follows it through.
    ReaderTap m_tap;
    QPointer<QWebEngineDownloadRequest> m_shown;
    Status m_status = Status::None;
    QString m_fileName;
    qreal m_progress = -1;
    QString m_finishedPath;
    QString m_pdfStaged;
    QString m_pdfName;
};
