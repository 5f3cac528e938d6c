#pragma once

// How a text file frames its lines: a UTF-8 byte-order mark before its first line, and the end of
// its lines, LF or CR LF.
struct TextFileForm
{
    bool byteOrderMark = false;
    bool crLf = false;
    bool operator==(const TextFileForm&) const = default;
};
