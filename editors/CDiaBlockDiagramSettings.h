#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class DBlockDiagramSettings;
class QTabWidget;

// The block manager's display and editing settings as plain values, in the form the block diagram
// keeps them: fonts as font descriptions, colours as RGB values, the rest 0/1 (the reference style
// an index).
struct BlockDiagramSettingsValues
{
    std::string blockNameFont;
    std::string blockNoFont;
    bool block3DLook = false;
    bool blockDrawName = false;
    bool blockDrawNo = false;
    bool blockDrawIO = false;
    std::uint32_t colorBlockGraph = 0;
    std::uint32_t colorBlockText = 0;
    std::uint32_t colorBlockSystem = 0;
    std::uint32_t colorBlockPseudo = 0;
    std::uint32_t colorBlockTextName = 0;
    std::uint32_t colorBlockTextNo = 0;
    bool refDrawToHigher = false;
    bool refDrawToSame = false;
    bool refDrawToLower = false;
    bool ref3DLook = false;
    int refDrawStraight = 0;
    bool editInsertKeyField = false;
    bool editDelKeyField = false;
    bool editDelRef = false;
    bool openNewBlock = false;

    static BlockDiagramSettingsValues From(const DBlockDiagramSettings& settings);
    void StoreInto(DBlockDiagramSettings& settings) const;
    bool operator==(const BlockDiagramSettingsValues&) const = default;
};

// "Block manager settings": the block diagram's settings on three pages (blocks, references,
// editing). The pages work on a copy; OK copies it back into the diagram's values, Cancel leaves
// them. The sheet has no Apply button. With "3D effects" on, the block colours do not apply and
// their controls are disabled; the key field options are offered only on models whose function
// keys can carry labels, otherwise they are cleared.
class CDiaBlockDiagramSettings final : public QDialog
{
public:
    enum : int {
        IDC_GRAPHIC_COLOR_EDIT = 528, IDC_TEXT_COLOR_EDIT = 529, IDC_SYSTEM_COLOR_EDIT = 530, IDC_PSEUDO_COLOR_EDIT = 531,
        IDC_REF_CURVED_ICON = 771, IDC_REF_STRAIGHT_ICON = 772, IDC_NUMBER_SAMPLE = 800, IDC_NAME_SAMPLE = 801,
        IDC_REF_STRAIGHT = 760, IDC_REF_LOWER = 762, IDC_REF_SAME = 763, IDC_REF_HIGHER = 764, IDC_3D = 767,
        IDC_DRAW_NAME = 778, IDC_DRAW_NO = 779, IDC_DRAW_IO = 780, IDC_NO_FONT = 782, IDC_DELETE_REFERENCES = 783,
        IDC_INSERT_KEY_FIELD = 784, IDC_DELETE_KEY_FIELD = 785, IDC_OPEN_NEW_BLOCK = 786, IDC_NAME_FONT = 790,
        IDC_GRAPHIC_COLOR = 792, IDC_TEXT_COLOR = 793, IDC_SYSTEM_COLOR = 794, IDC_PSEUDO_COLOR = 795,
    };

    explicit CDiaBlockDiagramSettings(BlockDiagramSettingsValues& diagram, QWidget* parent = nullptr);
    ~CDiaBlockDiagramSettings() override;

    // The modal loop; after OK the diagram's values are the pages'.
    int DoModal();
    QTabWidget* GetTabs() const { return m_tabs; }
    // The pages' copy of the values.
    BlockDiagramSettingsValues& Values() { return m_values; }

private:
    QWidget* MakeBlockPage();
    QWidget* MakeReferencePage();
    QWidget* MakeEditPage();

    BlockDiagramSettingsValues& m_diagram;
    BlockDiagramSettingsValues m_values;
    QTabWidget* m_tabs;
};
