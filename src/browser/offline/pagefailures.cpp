#include "pagefailures.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>

namespace {
QString words(const char *text)
{
    return QCoreApplication::translate("pageFailures", text);
}

// Chromium's net errors (net_error_list.h), by their absolute value.
constexpr int aborted = 3;            // ABORTED
constexpr int tooManyRedirects = 310; // TOO_MANY_REDIRECTS

bool isCertificateError(int code)
{
    // CERT_* from 200 to 299, and the handshake failures around them: a certificate the
    // engine rejects, or no secure connection at all.
    return (code >= 200 && code < 300) || code == 107 /* SSL_PROTOCOL_ERROR */
           || code == 113 /* SSL_VERSION_OR_CIPHER_MISMATCH */ || code == 117 /* BAD_SSL_CLIENT_AUTH_CERT */
           || code == 129 /* SSL_WEAK_SERVER_EPHEMERAL_DH_KEY */ || code == 150 /* SSL_PINNED_KEY_NOT_IN_CERT_CHAIN */;
}

bool isBlockedAddress(int code)
{
    static constexpr int blocked[] = {
        10,  // ACCESS_DENIED
        20,  // BLOCKED_BY_CLIENT
        22,  // BLOCKED_BY_ADMINISTRATOR
        27,  // BLOCKED_BY_RESPONSE
        300, // INVALID_URL
        301, // DISALLOWED_URL_SCHEME
        302, // UNKNOWN_URL_SCHEME
        311, // UNSAFE_REDIRECT
        312, // UNSAFE_PORT
    };
    return std::find(std::begin(blocked), std::end(blocked), code) != std::end(blocked);
}
}

bool pageFailures::isMissingNetwork(int errorCode)
{
    static constexpr int noAnswer[] = {
        7,   // TIMED_OUT
        15,  // SOCKET_NOT_CONNECTED
        21,  // NETWORK_CHANGED
        100, // CONNECTION_CLOSED
        101, // CONNECTION_RESET
        102, // CONNECTION_REFUSED
        103, // CONNECTION_ABORTED
        104, // CONNECTION_FAILED
        105, // NAME_NOT_RESOLVED
        106, // INTERNET_DISCONNECTED
        109, // ADDRESS_UNREACHABLE
        118, // CONNECTION_TIMED_OUT
        130, // PROXY_CONNECTION_FAILED
        137, // NAME_RESOLUTION_FAILED
        324, // EMPTY_RESPONSE
    };
    return errorCode < 0 && std::find(std::begin(noAnswer), std::end(noAnswer), -errorCode) != std::end(noAnswer);
}

bool pageFailures::isSiteAnswer(int errorCode)
{
    return errorCode > 0;
}

bool pageFailures::isAborted(int errorCode)
{
    return errorCode == -aborted;
}

PageFailure pageFailures::describe(int errorCode)
{
    const int code = std::abs(errorCode);
    if (isCertificateError(code))
        return {words("Қауіпсіз байланыс орнамады"), words("Сайттың қауіпсіздік сертификаты жарамсыз."), false};
    if (code == tooManyRedirects)
        return {words("Бет ашылмады"), words("Сайт бетті шексіз қайта бағыттап тұр."), true};
    if (isBlockedAddress(code))
        return {words("Бет ашылмады"), words("Бұл мекенжайды ашуға болмайды."), false};
    return {words("Бет ашылмады"), words("Сайт түсініксіз жауап жіберді."), true};
}

PageFailure pageFailures::missingNetwork()
{
    return {words("Интернет байланысы жоқ"), words("Байланыс қалпына келгенде бет өзі жаңарады."), true};
}

PageFailure pageFailures::sentElsewhere()
{
    // The site may send it home again later: trying again can help.
    return {words("Бет ашылмады"), words("Сайт бұл бетті басқа сайтқа бағыттады."), true};
}
