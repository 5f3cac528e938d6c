#pragma once

#include "editors/BlockKindControls.h"
#include "uikit/CDiaGeneral.h"

#include <cstdint>
#include <memory>
#include <string>

class DBlock;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Create new block" of the block manager: the number, name, kind, width or screen size of a new
// block, or a template read into it. It proposes the lowest free number and refuses one in use; on
// OK the block is made and, when the caller asks for it, opened in its editor.
class CDiaBlockHeaderCreate final : public CDiaGeneral
{
public:
    enum : int {
        IDC_EOL = 226, IDC_COLUMNS = 227, IDC_GRID = 228, IDC_LARGE_GRID = 229, IDC_REPORT = 230, IDC_NAME = 312,
        IDC_NUMBER = 313, IDC_TEXT = 320, IDC_GRAPHIC = 321, IDC_TEMPLATE = 878,
    };

    explicit CDiaBlockHeaderCreate(QWidget* parent = nullptr);
    ~CDiaBlockHeaderCreate() override;

    void SetOpenEditor(bool open) { m_openEditor = open; }
    // The number of the block made, after OK.
    std::uint32_t GetNumber() const { return m_number; }
    void accept() override;

protected:
    void PreInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;

private:
    bool IsBlockGiven() const { return m_fromTemplate; }
    void OnGraphicType();
    void OnTextType();
    void OnTemplate();

    std::unique_ptr<DBlock> m_block;  // the scratch block, or the block read from a template
    bool m_fromTemplate = false;
    bool m_graphic = false;
    bool m_openEditor = false;
    std::uint32_t m_number = 0;
    std::uint32_t m_previousNumber = 0;
    std::uint32_t m_displayColumns = 0;
    std::string m_name;  // as the name edit holds it: ANSI, or OEM under the terminal font
    int m_widthChoice = 1;
    int m_screenChoice = 0;

    QLineEdit* m_numberEdit;
    QLineEdit* m_nameEdit;
    BlockKindControls m_kind;
    QPushButton* m_template;
};
