#pragma once

#include <QString>

#include <string_view>

// The descriptions and the core hold their texts as UTF-8.
inline QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A display text breaks its lines at '\r'; what a screen reader is given
// breaks them at '\n', the line break it knows.
inline QString SpokenLines(QString text)
{
    return text.replace(u'\r', u'\n');
}
