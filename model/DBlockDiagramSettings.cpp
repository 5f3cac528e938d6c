/*
 * Fills the settings with their defaults and lets one field table serve saving, copying and
 * comparing. The constructor gives the two fonts their text and then calls ApplyDefaults, while
 * Initialize repeats only the second step. Serialize, CopyFrom and IsEquivalent all hand
 * EnumFields to the base class helpers, so a field missing from that table is missed by all three.
 */
#include "model/DBlockDiagramSettings.h"

#include "core/VerifyList.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

const RuntimeClass DBlockDiagramSettings::kRuntimeClass = {
    "DBlockDiagramSettings", 0, &DBase::kRuntimeClass,
    [] { return std::unique_ptr<DBase>(std::make_unique<DBlockDiagramSettings>()); }};

DBlockDiagramSettings::DBlockDiagramSettings()
{
    m_blockNameFont.SetText(DFLOGFONT::kDefault);
    m_blockNoFont.SetText(DFLOGFONT::kDefault);
    ApplyDefaults();
}

void DBlockDiagramSettings::Initialize()
{
    DBase::Initialize();
    ApplyDefaults();
}

void DBlockDiagramSettings::ApplyDefaults()
{
    // The model is looked up at each call and may be null; the insert-key default can therefore
    // differ between two calls if the model changed in between.
    const Terminal* terminal = GetCurrentTerminal();
    m_block3DLook.SetValue(1);
    m_blockDrawName.SetValue(1);
    m_blockDrawNo.SetValue(0);
    m_blockDrawIO.SetValue(0);
    m_colorBlockGraph.SetRgb(0x0000FF);
    m_colorBlockText.SetRgb(0x00FF00);
    m_colorBlockSystem.SetRgb(0xFF0000);
    m_colorBlockPseudo.SetRgb(0xFFFFFF);
    m_colorBlockTextName.SetRgb(0);
    m_colorBlockTextNo.SetRgb(0);
    m_refDrawToHigher.SetValue(0);
    m_refDrawToSame.SetValue(0);
    m_refDrawToLower.SetValue(1);
    m_ref3DLook.SetValue(1);
    m_refDrawStraight.SetValue(1);
    m_colorRefText.SetRgb(0);
    // Without a model the general answer holds.
    m_editInsertKeyField.SetValue(terminal ? terminal->IsOption10() : 1);
    m_editDelKeyField.SetValue(1);
    m_editDelRef.SetValue(1);
    m_scale.SetValue(100);
    m_openNewBlock.SetValue(1);
}

// The position in the table is a field's index. Two entries carry the same key,
// m_colorBlockTextName and right after it m_colorBlockTextNo, so only their order tells them
// apart.
bool DBlockDiagramSettings::EnumFields(DBase& object, int index, FieldRef& ref)
{
    if (GetVerifyMode())
        return false;
    auto& o = static_cast<DBlockDiagramSettings&>(object);
    DDataField* const fields[] = {
        &o.m_blockNameFont, &o.m_blockNoFont, &o.m_block3DLook, &o.m_blockDrawName, &o.m_blockDrawNo,
        &o.m_blockDrawIO, &o.m_colorBlockGraph, &o.m_colorBlockText, &o.m_colorBlockSystem,
        &o.m_colorBlockPseudo, &o.m_colorBlockTextName, &o.m_colorBlockTextNo, &o.m_refDrawToHigher,
        &o.m_refDrawToSame, &o.m_refDrawToLower, &o.m_ref3DLook, &o.m_refDrawStraight, &o.m_colorRefText,
        &o.m_editInsertKeyField, &o.m_editDelKeyField, &o.m_editDelRef, &o.m_scale, &o.m_openNewBlock,
    };
    return ref.Select(fields, index);
}

FieldEnumerator DBlockDiagramSettings::GetFieldEnumerator(int level) const
{
    // Level 0 is this class; level 1 here becomes level 0 of DBase.
    return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
}

void DBlockDiagramSettings::Serialize(Archive& archive)
{
    DBase::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DBlockDiagramSettings::CopyFrom(const DBase& source)
{
    CopyFromBody(source);
    CopyFields(source, &EnumFields);
}

bool DBlockDiagramSettings::IsEquivalent(const DBase& other) const
{
    // The type test has to come first, because EnumFields casts to this class without checking.
    return IsSameType(other) && CompareFields(other, &EnumFields);
}
