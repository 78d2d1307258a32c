/*
 * Both errors copy their message to UTF-8 once, so what() returns a pointer valid while the error
 * lives.
 */
#include "model/AppError.h"

AppError::AppError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toStdString())
{
}

JsonError::JsonError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toStdString())
{
}

QString errorText(const std::exception& e)
{
    if (auto* app = dynamic_cast<const AppError*>(&e))
        return app->message();
    if (auto* json = dynamic_cast<const JsonError*>(&e))
        return json->message();
    // Any other exception's what() text is decoded as UTF-8.
    return QString::fromUtf8(e.what());
}
