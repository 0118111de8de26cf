#pragma once

#include <QString>

#include <string_view>

// The descriptions and the core hold their texts as UTF-8.
inline QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
