#pragma once

#include "core/DBase.h"
#include "core/ObjectTypeIds.h"

// The block manager's settings: fonts, colours, which references are drawn and how, edit options,
// scale. A sub-object of the project; while the verify mode is on it shows no fields.
class DBlockDiagramSettings final : public DBase
{
public:
    static const RuntimeClass kRuntimeClass;

    DBlockDiagramSettings();

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return kTypeBlockDiagramSettings; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DBlockDiagramSettings>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override;
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    // Every default but the two fonts, which keep their text.
    void Initialize() override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    DFLOGFONT m_blockNameFont{"BlockNameLOGFONT"};
    DFLOGFONT m_blockNoFont{"BlockNoLOGFONT"};
    DBoolean m_block3DLook{"Block3DLook"};
    DBoolean m_blockDrawName{"BlockDrawName"};
    DBoolean m_blockDrawNo{"BlockDrawNo"};
    DBoolean m_blockDrawIO{"BlockDrawIO"};
    DFRgb m_colorBlockGraph{"ColorBlockGraph"};
    DFRgb m_colorBlockText{"ColorBlockText"};
    DFRgb m_colorBlockSystem{"ColorBlockSystem"};
    DFRgb m_colorBlockPseudo{"ColorBlockPseudo"};
    DFRgb m_colorBlockTextName{"ColorBlockTextName"};
    DFRgb m_colorBlockTextNo{"ColorBlockTextName"};  // the file has always carried the name's key twice
    DBoolean m_refDrawToHigher{"RefDrawToHigher"};
    DBoolean m_refDrawToSame{"RefDrawToSame"};
    DBoolean m_refDrawToLower{"RefDrawToLower"};
    DBoolean m_ref3DLook{"Ref3DLook"};
    DBoolean m_refDrawStraight{"RefDrawStraight"};
    DFRgb m_colorRefText{"ColorRefText"};
    DBoolean m_editInsertKeyField{"EditInsertKeyField"};
    DBoolean m_editDelKeyField{"EditDelKeyField"};
    DBoolean m_editDelRef{"EditDelRef"};
    DUnsigned m_scale{"Scale"};
    DBoolean m_openNewBlock{"OpenNewBlock"};

private:
    void ApplyDefaults();
};
