/*
 * Splits, restores and reads a prefix that ends at the first '>' of a text. Strip and PutBack
 * complement each other: the bare text can be worked on and the result given the input's prefix
 * again.
 */
#include "drivers/StationPrefix.h"

#include <cctype>

namespace StationPrefix {

std::string_view Strip(std::string_view text)
{
    // "2>M0" gives "M0". The result is a view into text, so the caller's characters must outlive
    // it.
    const std::size_t mark = text.find('>');
    return mark == text.npos ? text : text.substr(mark + 1);
}

std::string PutBack(std::string_view input, std::string_view result)
{
    const std::size_t mark = input.find('>');
    // The mark is copied too: input "2>M0" with result "M1" gives "2>M1".
    std::string text = mark == input.npos ? std::string() : std::string(input.substr(0, mark + 1));
    return text.append(result);
}

unsigned long Number(std::string_view text)
{
    const std::size_t mark = text.find('>');
    // No prefix and a prefix without leading digits both give 0; " 12>M0" gives 12.
    if (mark == text.npos)
        return 0;
    // Leading digits as the C library reads them; stops at 10 digits so that it cannot overflow.
    unsigned long number = 0;
    std::size_t i = 0;
    while (i < mark && text[i] == ' ')
        ++i;
    for (std::size_t digits = 0; i < mark && digits < 10 && std::isdigit(static_cast<unsigned char>(text[i]));
         ++i, ++digits)
        number = number * 10 + unsigned(text[i] - '0');
    return number;
}

} // namespace StationPrefix
