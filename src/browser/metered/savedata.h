#pragma once

#include <QWebEngineUrlRequestInterceptor>

// While the system reports a metered network (NetworkManager's "metered" and "guess
// metered"), every request of a profile carries "Save-Data: on", so that the site may send
// lighter pages. A profile takes one interceptor: this one asks the profile's own (what a
// page may reach) first, and follows a change of network at the next request.
class SaveData : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    SaveData(QWebEngineUrlRequestInterceptor *inner, QObject *parent);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    QWebEngineUrlRequestInterceptor *m_inner;
};
