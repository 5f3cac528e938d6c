#pragma once

#include "core/DBase.h"
#include "core/DMultiLangString.h"
#include "core/ObjectTypeIds.h"
#include "model/RuledField.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TKeyFieldRules;

// The texts a terminal shows beside or on its function keys while a block is displayed: one or two
// rows per key. Entry i of the text arrays belongs to the terminal's key-field key first + i. A
// block owns one; the terminal's key-field adapter decides what it offers and accepts.
class DKeyField : public DBase, protected FieldJudge
{
public:
    static constexpr int kEntryCount = 10;

    // The field groups the adapter answers for.
    enum Part : int { kSize, kShowEmpty, kUpper, kLower };

    using TextField = RuledText<DMultiLangString>;

    static const RuntimeClass kRuntimeClass;

    DKeyField();
    ~DKeyField() override;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void Initialize() override;
    void CopyFrom(const DBase& source) override;
    bool IsSupportedByTerminal() const override;
    bool Verify(std::uint32_t context) override;
    std::uint32_t GetType() const override { return kTypeKeyField; }
    bool IsEquivalent(const DBase& other) const override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DKeyField>(); }
    // "Key field", then ", " and the owning block's name when it has one.
    std::string GetTypeDisplayName() const override;
    bool PurgeUnsupported(bool apply) override;
    FieldEnumerator GetFieldEnumerator(int level) const override;
    // One column per key-field key: its number, then the "Upper" row (two-row fields) and the
    // "Lower" row.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    // The current terminal's key-field adapter; null without a terminal or when the model has none.
    static const TKeyFieldRules* GetKeyFieldAdapter();
    // The labels of the terminal's keys drawn by that adapter into the current terminal screen.
    void Paint();

    // Text rows per key: 1 the "Lower" texts only, 2 "Lower" and "Upper".
    std::uint32_t GetRowCount() const { return m_size.GetValue(); }
    void SetRowCount(std::uint32_t rows) { m_size.SetValue(rows); }
    bool GetShowEmpty() const { return m_showEmpty.GetValue(); }
    void SetShowEmpty(bool on) { m_showEmpty.SetValue(on); }
    // Null for an entry outside 0..9.
    TextField* GetUpper(int entry);
    TextField* GetLower(int entry);
    // Set an entry's text through its field and answer the stored form.
    std::string ReformatUpperText(int entry, std::string_view text);
    std::string ReformatLowerText(int entry, std::string_view text);

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

protected:
    bool IsFieldOffered(int part) const override;
    bool CheckFieldValue(int part, const DDataField& candidate) const override;
    std::size_t GetFieldMaxLength(int part) const override;

private:
    void SetAdapterDefaults();
    static std::array<TextField, kEntryCount> MakeTexts(const FieldJudge& judge, Part part, const char* key);

    RuledField<DUnsigned> m_size{*this, kSize, "Size"};
    RuledField<DBoolean> m_showEmpty{*this, kShowEmpty, "ShowEmpty"};
    std::array<TextField, kEntryCount> m_upper{MakeTexts(*this, kUpper, "Upper")};
    std::array<TextField, kEntryCount> m_lower{MakeTexts(*this, kLower, "Lower")};
};
