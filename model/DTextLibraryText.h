#pragma once

#include "model/DItemClass.h"
#include "model/ItemFields.h"

// An entry of a text library table: its number within the table. The two entry kinds list the
// number first and add their text.
class DTextLibraryTextBase : public DBase
{
public:
    static const RuntimeClass kRuntimeClass;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeTextLibraryText>;

    Field<DUnsigned> m_no{"No"};

    std::uint32_t GetNumber() const { return m_no.GetValue(); }
    void SetNumber(std::uint32_t number) { m_no.SetValue(number); }

    // Then the entry adapter's defaults.
    void Initialize() override;
    // The type's display text directly followed by the number.
    std::string GetTypeDisplayName() const override;
    // The model's check of the entry.
    bool Verify(std::uint32_t context) override;
    // One line: the number and the text.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    // True when the current model has the entries' adapter.
    bool IsSupportedByTerminal() const override;

    // A text whose limit and check are the entry adapter's (no limit and every text valid without
    // one).
    template <class Kind>
    class TextField : public Field<Kind>
    {
    public:
        using Field<Kind>::Field;
        std::size_t GetMaxLength() const override { return GetMaxTextLength(); }
        bool IsValidText(std::string_view text) const override
        {
            TextField candidate(*this);
            candidate.SetText(text);
            return !HasCurrentAdapter(kTypeTextLibraryText) ||
                   DDataField::ValidateWithAdapter(kTypeTextLibraryText, candidate);
        }
        bool IsValid() const override { return IsValidText(this->GetText()); }
    };

    // The adapter's longest entry text; 0 (no limit) without one.
    static std::size_t GetMaxTextLength();

protected:
    // The entry adapter's defaults (number 0, an empty text); nothing changes without the adapter.
    void ApplyAdapterDefaults();
    // The text form holds the text in lines of at most 49 characters, escaped, under the key
    // "Text"; reading appends the lines. An empty text writes no line.
    bool WriteTextLines(TextFormFile& file, const std::string& text) const;
    // Whether the current line is a "Text" line; its unescaped value is added to text.
    static bool ReadTextLine(const TextFormFile& file, std::string& text);
};

// An entry of a message table: one text, which may be a multi-language text.
class DTextLibraryText final : public DFieldItem<DTextLibraryText, DTextLibraryTextBase, kTypeTextLibraryText>
{
public:
    static const RuntimeClass kRuntimeClass;

    // The entry adapter's defaults.
    DTextLibraryText();

    TextField<MultiLangKind> m_text{"Text"};

    bool WriteFieldsText(TextFormFile& file) override;
    bool ReadFieldText(TextFormFile& file) override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};

// An entry of a language table: an 8-bit text, or a 16-bit text when flagged.
class DTextLibraryTextLang final
    : public DFieldItem<DTextLibraryTextLang, DTextLibraryTextBase, kTypeTextLanguageLibraryText>
{
public:
    static const RuntimeClass kRuntimeClass;

    // The entry adapter's defaults.
    DTextLibraryTextLang();

    DBoolean m_uniCode{"UniCode"};
    TextField<DString> m_text{"Text"};
    TextField<WideTextKind> m_textW{"TextW"};

    const std::u16string& GetWideText() const { return m_textW.GetWideText(); }

    bool WriteFieldsText(TextFormFile& file) override;
    bool ReadFieldText(TextFormFile& file) override;

    // The flag decides which of the two texts follows it.
    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
