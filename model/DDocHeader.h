#pragma once

#include "core/DBase.h"
#include "core/DEnumerated.h"
#include "core/ObjectTypeIds.h"

#include <array>
#include <cstdint>
#include <string>

class PrintContext;
class TextFormFile;

// What the title block shows besides the header's own texts.
struct TitleBlockTexts
{
    std::u16string projectPath;  // the active document's path name
    std::string terminalText;    // the terminal model's display text
    std::string driverText;      // controller 1's driver with its version
    std::int32_t lastPage = 0;   // the highest page of the print job
};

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

    // The "Header" section of the older import text; answers 1 when reading stopped at the next
    // section line, 0 at the end of the input or when the section is another one.
    int ReadLegacyText(TextFormFile& file);
    // The title block below the body of the page being printed: the large form on page 1, the
    // small one after it, with the logo when its picture loads.
    void DrawPageHeader(PrintContext& context, const TitleBlockTexts& texts) const;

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
