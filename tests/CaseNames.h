#pragma once

#include <cctype>
#include <sstream>
#include <string>

namespace test
{
// A parameterised case's name from readable parts: caseName (-29.0f, "dB")
// gives "Minus29dB", caseName ("1/4", " ", 62.5, "ms") "1_4_62_5ms". gtest
// takes letters, digits and underscores only; the name also becomes CTest's.
template <typename... Parts>
std::string caseName (const Parts&... parts)
{
    std::ostringstream text;
    (text << ... << parts);

    std::string name;
    for (const char c : text.str())
    {
        if (std::isalnum ((unsigned char) c))
            name += c;
        else if (c == '-')
            name += "Minus";
        else if (! name.empty() && name.back() != '_')
            name += '_';
    }

    while (! name.empty() && name.back() == '_')
        name.pop_back();

    return name.empty() ? "Empty" : name;
}
} // namespace test
