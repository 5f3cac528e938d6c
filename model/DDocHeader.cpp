/*
 * Holds the texts of the document header and the printer setup as two separate objects. Each has
 * an EnumFields that hands out its fields by index, and saving, copying and comparing all go
 * through it, so a field left out there takes part in none of them. The header's texts are built
 * from one table of keys and lengths, while the printer setup names its four fields one by one.
 */
#include "model/DDocHeader.h"

#include "core/VerifyList.h"

#include <utility>

namespace {

struct HeaderText
{
    const char* key;
    std::size_t maxLength;  // 0: none
};

// Row i describes the field with index i. A new text needs both a row here and a larger
// kFieldCount: with too few rows the last ones would have a null key.
constexpr HeaderText kHeaderTexts[DDocHeader::kFieldCount] = {
    {"Text1", 16}, {"Text2", 16}, {"Text3", 16}, {"Text4", 16}, {"Text5", 16}, {"Text6", 16},
    {"Text7", 16}, {"Text8", 16}, {"Text9", 16}, {"Text10", 16}, {"Text11", 16}, {"Text12", 16},
    {"DrawNo", 19}, {"Date", 14}, {"RevDate", 14}, {"RevNo", 14}, {"Sign", 14}, {"PLCProgram", 16},
    {"Project", 30}, {"System", 13}, {"Type", 13}, {"Page", 13}, {"Logo", 0},
};

} // namespace

const RuntimeClass DDocHeader::kRuntimeClass = {"DDocHeader", 0, &DBase::kRuntimeClass,
                                                [] { return std::unique_ptr<DBase>(std::make_unique<DDocHeader>()); }};
const RuntimeClass DOstPrinterSetup::kRuntimeClass = {
    "DOstPrinterSetup", 0, &DBase::kRuntimeClass, [] { return std::unique_ptr<DBase>(std::make_unique<DOstPrinterSetup>()); }};

const EnumEntry DOstPrinterSetup::kHeaderSizes[2] = {{1, "Small", 0}, {2, "Large", 0}};
const EnumEntry DOstPrinterSetup::kHeaderLocations[3] = {{1, "Top", 0}, {2, "Bottom", 0}, {3, "None", 0}};

std::array<DString, DDocHeader::kFieldCount> DDocHeader::MakeFields()
{
    // The index pack builds all the array's elements in one initializer, so no DString has to
    // exist before its key is known. Index 12, for example, becomes DString("DrawNo", 19).
    return []<std::size_t... i>(std::index_sequence<i...>) {
        return std::array<DString, kFieldCount>{DString(kHeaderTexts[i].key, kHeaderTexts[i].maxLength)...};
    }(std::make_index_sequence<kFieldCount>());
}

bool DDocHeader::EnumFields(DBase& object, int index, FieldRef& ref)
{
    // In verify mode each index is answered with false, as if the object had no fields. The range
    // is tested before the cast to size_t, which would turn -1 into a huge index.
    if (GetVerifyMode() || index < 0 || index >= kFieldCount)
        return false;
    ref.field = &static_cast<DDocHeader&>(object).m_fields[std::size_t(index)];
    return true;
}

FieldEnumerator DDocHeader::GetFieldEnumerator(int level) const
{
    return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
}

void DDocHeader::Serialize(Archive& archive)
{
    DBase::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DDocHeader::CopyFrom(const DBase& source)
{
    CopyFromBody(source);
    CopyFields(source, &EnumFields);
}

bool DDocHeader::IsEquivalent(const DBase& other) const
{
    // The type is tested first because EnumFields casts without a check; fields are compared only
    // between objects of the same type.
    return IsSameType(other) && CompareFields(other, &EnumFields);
}

void DDocHeader::Initialize()
{
    DBase::Initialize();
    for (DString& field : m_fields)
        field.SetText("");
}

bool DOstPrinterSetup::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DOstPrinterSetup&>(object);
    // The order here sets each field's index, from 0 for the header size to 3 for the graphics
    // switch.
    DDataField* const fields[] = {&o.m_headerSize, &o.m_headerLocation, &o.m_boldPrompt, &o.m_printGraphics};
    return ref.Select(fields, index);
}

FieldEnumerator DOstPrinterSetup::GetFieldEnumerator(int level) const
{
    return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
}

void DOstPrinterSetup::Serialize(Archive& archive)
{
    DBase::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DOstPrinterSetup::CopyFrom(const DBase& source)
{
    CopyFromBody(source);
    CopyFields(source, &EnumFields);
}

bool DOstPrinterSetup::IsEquivalent(const DBase& other) const
{
    // As for the header texts, the type test has to come before the comparison of fields.
    return IsSameType(other) && CompareFields(other, &EnumFields);
}

void DOstPrinterSetup::Initialize()
{
    DBase::Initialize();
    // The values are those of the tables above, not positions counted from 0: 2 is "Large" for the
    // size and "Bottom" for the location.
    m_headerSize.SetValue(2);
    m_headerLocation.SetValue(2);
    m_boldPrompt.SetValue(1);
    m_printGraphics.SetValue(1);
}
