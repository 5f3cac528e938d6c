#pragma once

#include "core/DMapContainer.h"
#include "model/DItemClass.h"
#include "model/ItemFields.h"

class DTextLibraryTextBase;

// A table of the text library: its texts keyed by text number. Numbers below 1000 are message
// tables, 1000 to 1099 user language tables, 1100 to 1199 built-in system language tables and
// 1200 on system language tables. A language table ("Lang") holds language texts.
class DTextLibraryTable final : public DFieldItem<DTextLibraryTable, DMapContainer, kTypeTextLibraryTable>
{
public:
    static const RuntimeClass kRuntimeClass;
    static constexpr std::uint32_t kFirstUserLanguage = 1000;
    static constexpr std::uint32_t kFirstBuiltInLanguage = 1100;
    static constexpr std::uint32_t kFirstSystemLanguage = 1200;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeTextLibraryTable>;

    explicit DTextLibraryTable(bool lang = false) { m_lang.SetValue(lang); }

    // A description as long as the model's table adapter allows (40 without one).
    class DescrField : public Field<DString>
    {
    public:
        using Field<DString>::Field;
        std::size_t GetMaxLength() const override;
    };

    Field<DUnsigned> m_no{"No"};
    DescrField m_descr{"Descr", 40};
    DBoolean m_lang{"Lang"};
    Field<DBoolean> m_uniCode{"UniCode"};

    std::uint32_t GetNumber() const { return m_no.GetValue(); }
    void SetNumber(std::uint32_t number) { m_no.SetValue(number); }
    bool IsLang() const { return m_lang.GetValue(); }
    bool IsUniCode() const { return m_uniCode.GetValue(); }
    bool IsBuiltInLanguage() const { return GetNumber() >= kFirstBuiltInLanguage && GetNumber() < kFirstSystemLanguage; }

    // A built-in language table keeps its total to itself: it never counts in the library's size.
    void AdjustChildrenSize(int delta) override;

    // Message texts (107) or language texts (108), keyed by their number.
    bool AcceptsChildType(std::uint32_t type) const override;
    std::int32_t GetChildKey(const DBase& child) const override;

    // The entry of that number; null when none.
    DTextLibraryTextBase* GetText(std::uint32_t number);
    // The existing entry of the template's number, or a new copy of the template added to the
    // table (the table marked modified); null when the table refuses it.
    DTextLibraryTextBase* AddText(const DTextLibraryTextBase& entry);
    // The entry of the source's number takes the source's contents (its size follows); null when
    // there is none.
    DTextLibraryTextBase* UpdateText(const DTextLibraryTextBase& source);
    // Deletes the entry; false when there was none.
    bool RemoveText(std::uint32_t number);
    // The longest text: of a language table each entry's 8-bit text, of a message table each
    // entry's multi-language text as shown; 0 when empty.
    std::size_t GetMaxTextLength() const;
    // On: every language entry's 8-bit text (OEM) becomes its 16-bit text and the entries are
    // flagged; off: the 16-bit texts go back to 8-bit OEM texts.
    void SetUniCode(bool on);
    // The letters of the entries' 16-bit texts, and of along's when given, that their 8-bit texts
    // cannot hold (SetUniCode off writes "?" for them), each once, in the order they first appear.
    std::u16string LettersLostIn8Bit(const DTextLibraryTable* along = nullptr) const;
    // The model's capacity figure of a table and the most texts a table may hold; 0 without the
    // model's table adapter.
    std::uint32_t GetLibraryCapacity() const;
    std::uint32_t GetMaxTextCount() const;

    // Same type and fields, and the same entries by number, each pair equivalent.
    bool IsEquivalent(const DBase& other) const override;
    // Every entry, then the model adapter's check of the table.
    bool Verify(std::uint32_t context) override;
    // The model's table adapter writes or reads the table with its texts; false without one.
    bool WriteToTerminal(TransferMessage& message) override;
    bool ReadFromTerminal(TransferMessage& message) override;
    // A model change keeps every table as it is.
    bool PurgeUnsupported(bool) override { return false; }
    // "Library", the number and the description, then the entries by number.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection& selection) override;
    // "Message library 3, description", "User language 3, ...", "Built in System language 7, ..."
    // or "System language 5, ..." by the number's range.
    std::string GetTypeDisplayName() const override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
