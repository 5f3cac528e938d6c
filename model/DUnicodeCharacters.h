#pragma once

#include <cstdint>
#include <set>

class DTextLibrary;
class TransferMessage;

// The set of Unicode characters the project's 16-bit language texts use, whose glyphs a Unicode
// terminal receives; it is worked out from the texts and never stored.
class DUnicodeCharacters
{
public:
    // Bytes a character takes in the terminal: its code and 32 glyph bytes plus two record words.
    static constexpr std::uint32_t kBytesPerCharacter = 34 + 2 + 2;

    virtual ~DUnicodeCharacters() = default;

    // The size last computed.
    virtual std::uint32_t GetSize() const { return m_size; }
    virtual void RecalcSize(const DTextLibrary& library, bool projectUsesUnicode);

    // Derived from the texts: a copy takes nothing and two sets never differ.
    void CopyFrom(const DUnicodeCharacters&) {}
    bool IsEquivalent(const DUnicodeCharacters&) const { return true; }

    // Every character of the 16-bit texts of the user languages and the user-defined system
    // languages (index 0 to 9); when there is any, also 32 to 254 and 0x2518. Empty when the
    // project does not use Unicode texts.
    static std::set<char16_t> CollectCharacters(const DTextLibrary& library, bool projectUsesUnicode);

    // The "UC" record: the code and glyph of every character collected, on models whose language
    // tables take 16-bit texts. True when sent or when there is nothing to send.
    static bool WriteToTerminal(TransferMessage& message, const DTextLibrary& library, bool projectUsesUnicode);

private:
    std::uint32_t m_size = 0;
};
