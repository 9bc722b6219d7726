#pragma once

#include <QString>

#include <string>

// Conversions between the forms' texts (QString) and the core's (UTF-8).
namespace form_text {

inline QString Q(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string Utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// An integer as a form's field takes it: blanks around it, an optional
// sign, decimal digits, and nothing else; within the range of int.
bool ParseInt(const QString& text, int& value);

} // namespace form_text
