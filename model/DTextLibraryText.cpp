/*
 * Implements the two kinds of library entry, with their defaults, checks, printing and text form.
 * The shared base gets defaults, limits and checks from the entry adapter. In the text form a long
 * text becomes several escaped lines, and reading appends each line to what the entry already
 * holds, so the lines must come back in the order written. A language entry writes its flag before
 * its text, because the flag decides which text field the reader offers.
 */
#include "model/DTextLibraryText.h"

#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/StringTable.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "model/TTextLibraryRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <cstdio>

const RuntimeClass DTextLibraryTextBase::kRuntimeClass = {"DTextLibraryTextBase", 0xFFFF, &DBase::kRuntimeClass,
                                                          nullptr};
const RuntimeClass DTextLibraryText::kRuntimeClass = {"DTextLibraryText", 0, &DTextLibraryTextBase::kRuntimeClass,
                                                      &DTextLibraryText::Create};
const RuntimeClass DTextLibraryTextLang::kRuntimeClass = {
    "DTextLibraryTextLang", 0, &DTextLibraryTextBase::kRuntimeClass, &DTextLibraryTextLang::Create};

namespace {

constexpr unsigned kIdsText = 899;
// Escaping at most doubles a piece, so 49 characters become 98 at the longest and stay within the
// 99 that ReadTextLine keeps. Raising the piece length alone could cut off the end of a line on
// reading.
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
        // The backslash is escaped as well, otherwise a literal backslash followed by r would be
        // read back as a carriage return.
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
        if (++i < value.size())
            text += value[i] == 'r' ? '\r' : value[i];
    }
    return text;
}

} // namespace

// The defaults are applied here and not in the base constructor, because the text member and the
// final type exist only once the base part is built.
DTextLibraryText::DTextLibraryText()
{
    ApplyAdapterDefaults();
}

DTextLibraryTextLang::DTextLibraryTextLang()
{
    ApplyAdapterDefaults();
}

void DTextLibraryTextBase::Initialize()
{
    DBase::Initialize();
    // Comes after the base call, so that the adapter's defaults have the last word.
    ApplyAdapterDefaults();
}

void DTextLibraryTextBase::ApplyAdapterDefaults()
{
    if (auto* adapter = dynamic_cast<TTextLibraryTextRules*>(GetCurrentAdapter(AdapterKind::TextLibraryText)))
        adapter->SetDefaults(*this);
}

std::string DTextLibraryTextBase::GetTypeDisplayName() const
{
    return DBase::GetTypeDisplayName() + std::to_string(GetNumber());
}

bool DTextLibraryTextBase::Verify(std::uint32_t)
{
    auto* adapter = dynamic_cast<TTextLibraryTextRules*>(GetAdapter());
    DDataField* failing = nullptr;
    // Without an adapter the entry passes, and the short circuit keeps the null pointer from being
    // used.
    return ReportCheckResult(!adapter || GetValidationText(adapter->ValidateObject(*this, failing)));
}

bool DTextLibraryTextBase::IsSupportedByTerminal() const
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->HasAdapterKind(AdapterKind::TextLibraryText);
}

std::size_t DTextLibraryTextBase::GetMaxTextLength()
{
    const auto* adapter = dynamic_cast<TTextLibraryTextRules*>(GetCurrentAdapter(AdapterKind::TextLibraryText));
    return adapter ? adapter->GetMaxTextLength() : 0;
}

// "\tText  12" and the text (a language entry's 8-bit text whatever its flag).
bool DTextLibraryTextBase::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    char number[16];
    std::snprintf(number, sizeof number, "%3d", int(GetNumber()));
    std::string label(1, '\t');
    label.append(LoadResString(kIdsText)).append(1, ' ').append(number);
    std::string text;
    if (const auto* lang = dynamic_cast<const DTextLibraryTextLang*>(this)) {
        // A 16-bit entry prints the text it holds, not its 8-bit one, which it leaves empty.
        if (lang->m_uniCode.GetValue())
            return context.PrintLabelWideValue(label, lang->GetWideText());
        text = lang->m_text.GetString();
    } else if (const auto* message = dynamic_cast<const DTextLibraryText*>(this)) {
        text = message->m_text.GetTextOem();
    }
    return context.PrintLabelValue(label, text);
}

bool DTextLibraryTextBase::WriteTextLines(TextFormFile& file, const std::string& text) const
{
    // The text is cut before it is escaped, so an escape pair is never split between two lines. A
    // text of 120 characters gives pieces of 49, 49 and 22.
    for (std::size_t at = 0; at < text.size(); at += kPieceLength)
        if (!file.WriteEntry("Text", Escape(std::string_view(text).substr(at, kPieceLength))))
            return false;
    return true;
}

bool DTextLibraryTextBase::ReadTextLine(const TextFormFile& file, std::string& text)
{
    std::string value;
    // A line with another key leaves text untouched, and the callers then try it as an ordinary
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

// Handles one line per call. The Text line is tried before EnumFields, which lists a field of the
// same key and could claim the line without appending. The text read so far is the starting point,
// so a second piece of 49 characters brings it to 98.
bool DTextLibraryText::ReadFieldText(TextFormFile& file)
{
    if (ReadFieldFromText(file, *this, DBase::GetFieldEnumerator(0)))
        return true;
    std::string text = m_text.GetIndexText();
    if (!ReadTextLine(file, text))
        return ReadFieldFromText(file, *this, &EnumFields);
    m_text.AssignIndexText(text);
    return true;
}

bool DTextLibraryTextLang::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& entry = static_cast<DTextLibraryTextLang&>(object);
    // Only the text in use is listed, so code that walks the fields does not see the other one.
    // The cast gives both branches a common type.
    DDataField& text = entry.m_uniCode.GetValue() ? static_cast<DDataField&>(entry.m_textW) : entry.m_text;
    return FieldTable().Add(entry.m_no).Add(entry.m_uniCode).Add(text).Select(index, ref);
}

bool DTextLibraryTextLang::WriteFieldsText(TextFormFile& file)
{
    if (!WriteLevelText(file, DBase::GetFieldEnumerator(0)) || !m_no.WriteText(file, -1)
        || !m_uniCode.WriteText(file, -1))
        return false;
    // The 16-bit text goes out as a single field, without the splitting and escaping of the 8-bit
    // lines.
    if (m_uniCode.GetValue())
        return m_textW.WriteText(file, -1);
    return WriteTextLines(file, m_text.GetString());
}

bool DTextLibraryTextLang::ReadFieldText(TextFormFile& file)
{
    if (ReadFieldFromText(file, *this, DBase::GetFieldEnumerator(0)))
        return true;
    std::string text = m_text.GetString();
    // A 16-bit text is read through EnumFields, which offers that field only once the flag has
    // been read.
    if (!ReadTextLine(file, text))
        return ReadFieldFromText(file, *this, &EnumFields);
    m_text.SetText(text);
    return true;
}

