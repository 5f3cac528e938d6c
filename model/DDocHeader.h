#pragma once

#include "core/DBase.h"
#include "core/DEnumerated.h"
#include "core/ObjectTypeIds.h"

#include <array>

// The user's texts of the title block of the printed documentation; a sub-object of the project.
// While the verify mode is on it shows no fields, so comparisons ignore it.
class DDocHeader final : public DBase
{
public:
    static const RuntimeClass kRuntimeClass;
    static constexpr int kFieldCount = 23;

    DDocHeader() = default;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return kTypeDocHeader; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DDocHeader>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override;
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    void Initialize() override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    // "Text1" ... "Text12", "DrawNo", "Date", "RevDate", "RevNo", "Sign", "PLCProgram", "Project",
    // "System", "Type", "Page", "Logo".
    std::array<DString, kFieldCount> m_fields = MakeFields();

private:
    static std::array<DString, kFieldCount> MakeFields();
};

// The print settings of the project documentation; a sub-object of the project. The two
// "BoldPrompt" lines of the text form are the bold prompts and the printing of graphics, in that
// order.
class DOstPrinterSetup final : public DBase
{
public:
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kHeaderSizes[2];
    static const EnumEntry kHeaderLocations[3];

    DOstPrinterSetup() = default;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return kTypeOstPrinterSetup; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DOstPrinterSetup>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override;
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    void Initialize() override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    DEnumerated m_headerSize{"HeaderSize", kHeaderSizes, 2};
    DEnumerated m_headerLocation{"HeaderLocation", kHeaderLocations, 2};
    DBoolean m_boldPrompt{"BoldPrompt", true};
    DBoolean m_printGraphics{"BoldPrompt", true};
};
