#pragma once

#include <QException>
#include <QString>

// How a browser request fails: through its completion, never by a throw at the call.
class BrowserError : public QException
{
public:
    BrowserError(QString code, QString message, QString details = {})
        : m_code(std::move(code)), m_message(std::move(message)), m_details(std::move(details)) {}

    void raise() const override { throw *this; }
    BrowserError *clone() const override { return new BrowserError(*this); }

    QString code() const { return m_code; }
    QString message() const { return m_message; }
    QString details() const { return m_details; }

private:
    QString m_code;
    QString m_message;
    QString m_details;
};
