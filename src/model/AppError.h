#pragma once

#include <QString>
#include <exception>
#include <string>

// The program's own failure: one ready Turkish message, shown as it stands.
class AppError : public std::exception {
public:
    explicit AppError(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// A JSON record that could not be read or written; passes through callers
// unchanged like file-system errors and is shown by its own text.
class JsonError : public std::exception {
public:
    explicit JsonError(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// The text to show for any error a caller caught.
QString errorText(const std::exception& e);
