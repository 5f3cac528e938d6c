/*
 * Stores, checks, prints and exchanges the single texts of a text library, with one class for
 * message texts and one for language texts. In the text form a plain text is cut into pieces, each
 * written as an escaped entry, and reading appends each piece to what the object already holds. A
 * language text has a plain and a wide field, and its Unicode flag decides which of them is in
 * use.
 */
#include "model/items/DTextLibraryText.h"

#include "adapters/core/TOTextLibrary.h"
#include "core/PrintContext.h"
#include "core/Validation.h"
#include "core/TextConversion.h"
#include "core/TextFormFile.h"

const RuntimeClass DTextLibraryTextBase::kRuntimeClass = {"DTextLibraryTextBase", 0xFFFF, &DBase::kRuntimeClass,
                                                          nullptr};
const RuntimeClass DTextLibraryText::kRuntimeClass = {"DTextLibraryText", 0, &DTextLibraryTextBase::kRuntimeClass,
                                                      &DTextLibraryText::Create};
const RuntimeClass DTextLibraryTextLang::kRuntimeClass = {
    "DTextLibraryTextLang", 0, &DTextLibraryTextBase::kRuntimeClass, &DTextLibraryTextLang::Create};

namespace {

// Escaping at most doubles a piece, so 49 characters become 98 at the most and fit in the 99 that
// ReadTextLine takes from one value. Raising this length alone would let long escaped pieces be
// cut off on reading.
constexpr std::size_t kPieceLength = 49;
constexpr std::size_t kMaxLineValue = 99;

std::string Escape(std::string_view piece)
{
    std::string escaped;
    for (char c : piece) {
        if (c == '\r') {
            escaped += "\\r";
            continue;
        }
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// A backslash before "r" gives a carriage return, before any other character that character;
// a backslash at the end is dropped.
std::string Unescape(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        // The increment steps from the backslash to the escaped character, and the loop's own
        // increment then passes that one.
        if (++i < value.size())
            text += value[i] == 'r' ? '\r' : value[i];
    }
    return text;
}

} // namespace

std::string DTextLibraryTextBase::GetTypeDisplayName() const
{
    return DBase::GetTypeDisplayName() + std::to_string(GetNumber());
}

bool DTextLibraryTextBase::Verify(std::uint32_t)
{
    // Without a text library adapter there are no rules to check against, and the entry counts as
    // valid.
    auto* adapter = dynamic_cast<TOTextLibraryText*>(GetAdapter());
    DDataField* failing = nullptr;
    return ReportCheckResult(!adapter || GetValidationText(adapter->ValidateObject(*this, failing)));
}

bool DTextLibraryTextBase::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    std::string text;
    // The entry's class decides where the text comes from; an entry of neither class prints its
    // number with an empty text.
    if (const auto* lang = dynamic_cast<const DTextLibraryTextLang*>(this))
        text = lang->m_uniCode.GetValue() ? Utf16ToOem(lang->GetWideText()) : lang->m_text.GetString();
    else if (const auto* message = dynamic_cast<const DTextLibraryText*>(this))
        text = message->m_text.GetTextOem();
    return context.PrintLabelValue(std::to_string(GetNumber()), text);
}

bool DTextLibraryTextBase::WriteTextLines(TextFormFile& file, const std::string& text) const
{
    // The text is cut before it is escaped, so no escape pair is split between two entries. A text
    // of 120 characters gives pieces of 49, 49 and 22, and an empty text writes no entry.
    for (std::size_t at = 0; at < text.size(); at += kPieceLength)
        if (!file.WriteEntry("Text", Escape(std::string_view(text).substr(at, kPieceLength))))
            return false;
    return true;
}

bool DTextLibraryTextBase::ReadTextLine(const TextFormFile& file, std::string& text)
{
    std::string value;
    // On false the text is left untouched, so the callers can go on to try the line as an ordinary
    // field.
    if (!file.MatchKey("Text", -1) || !file.GetValue(value))
        return false;
    text += Unescape(std::string_view(value).substr(0, kMaxLineValue));
    return true;
}

bool DTextLibraryText::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& entry = static_cast<DTextLibraryText&>(object);
    return FieldTable().Add(entry.m_no).Add(entry.m_text).Select(index, ref);
}

bool DTextLibraryText::WriteFieldsText(TextFormFile& file)
{
    return WriteLevelText(file, DBase::GetFieldEnumerator(0)) && m_no.WriteText(file, -1)
           && WriteTextLines(file, m_text.GetIndexText());
}

bool DTextLibraryText::ReadFieldText(TextFormFile& file)
{
    if (ReadFieldFromText(file, *this, DBase::GetFieldEnumerator(0)))
        return true;
    // Starts from the text read so far because a line carries just one piece; the lines must come
    // in the order they were written.
    std::string text = m_text.GetIndexText();
    if (!ReadTextLine(file, text))
        return ReadFieldFromText(file, *this, &EnumFields);
    m_text.AssignIndexText(text);
    return true;
}

bool DTextLibraryTextLang::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& entry = static_cast<DTextLibraryTextLang&>(object);
    // The flag is listed before the text, so a pass that sets the fields in index order has the
    // flag in place when the text field is chosen.
    DDataField& text = entry.m_uniCode.GetValue() ? static_cast<DDataField&>(entry.m_textW) : entry.m_text;
    return FieldTable().Add(entry.m_no).Add(entry.m_uniCode).Add(text).Select(index, ref);
}

bool DTextLibraryTextLang::WriteFieldsText(TextFormFile& file)
{
    if (!WriteLevelText(file, DBase::GetFieldEnumerator(0)) || !m_no.WriteText(file, -1)
        || !m_uniCode.WriteText(file, -1))
        return false;
    // The wide text goes out through its own field, without the cutting and escaping used for the
    // plain text.
    if (m_uniCode.GetValue())
        return m_textW.WriteText(file, -1);
    return WriteTextLines(file, m_text.GetString());
}

bool DTextLibraryTextLang::ReadFieldText(TextFormFile& file)
{
    if (ReadFieldFromText(file, *this, DBase::GetFieldEnumerator(0)))
        return true;
    std::string text = m_text.GetString();
    if (!ReadTextLine(file, text))
        return ReadFieldFromText(file, *this, &EnumFields);
    m_text.SetText(text);
    return true;
}

