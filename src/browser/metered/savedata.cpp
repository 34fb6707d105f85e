/*
 * Runs the wrapped interceptor first, then marks the request if the network is metered.
 */
#include "savedata.h"

#include <QNetworkInformation>

namespace {
bool networkMetered()
{
    // The system's backend, once; without one (no NetworkManager) the network is not metered.
    static const bool known = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Metered);
    // instance() is null until a backend loads, so known must be tested first.
    return known && QNetworkInformation::instance()->isMetered();
}
}

SaveData::SaveData(QWebEngineUrlRequestInterceptor *inner, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent), m_inner(inner)
{
    // Takes ownership: inner is deleted with this object.
    m_inner->setParent(this);
}

void SaveData::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    m_inner->interceptRequest(info);
    if (networkMetered())
        info.setHttpHeader(QByteArrayLiteral("Save-Data"), QByteArrayLiteral("on"));
}
