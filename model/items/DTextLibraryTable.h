#pragma once

#include "core/DMapContainer.h"
#include "model/items/DItemClass.h"
#include "model/items/ItemFields.h"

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

    Field<DUnsigned> m_no{"No"};
    Field<DString> m_descr{"Descr", 40};
    DBoolean m_lang{"Lang"};
    Field<DBoolean> m_uniCode{"UniCode"};

    std::uint32_t GetNumber() const { return m_no.GetValue(); }
    void SetNumber(std::uint32_t number) { m_no.SetValue(number); }
    bool IsLang() const { return m_lang.GetValue(); }
    bool IsUniCode() const { return m_uniCode.GetValue(); }
    bool IsBuiltInLanguage() const { return GetNumber() >= kFirstBuiltInLanguage && GetNumber() < kFirstSystemLanguage; }

    // Message texts (107) or language texts (108), keyed by their number.
    bool AcceptsChildType(std::uint32_t type) const override;
    std::int32_t GetChildKey(const DBase& child) const override;

    // The entry of that number; null when none.
    DTextLibraryTextBase* GetText(std::uint32_t number);
    // The existing entry of the template's number, or a new copy of the template added to the
    // table (the table marked modified); null when the table refuses it.
    DTextLibraryTextBase* AddText(const DTextLibraryTextBase& entry);
    // Deletes the entry; false when there was none.
    bool RemoveText(std::uint32_t number);

    // Same type and fields, and the same entries by number, each pair equivalent.
    bool IsEquivalent(const DBase& other) const override;
    // "Message library 3, description", "User language 3, ...", "Built in System language 7, ..."
    // or "System language 5, ..." by the number's range.
    std::string GetTypeDisplayName() const override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
