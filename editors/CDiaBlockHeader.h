#pragma once

#include "core/DFColor.h"
#include "editors/BlockKindControls.h"
#include "uikit/CDiaGeneral.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CColorSelectButton;
class CEmailListBox;
class CZAVComboBox;
class DialogBuilder;
class DBase;
class DBlock;
class DContainer;
class DKeyField;
class IOFieldBinder;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

// The dialogs the header opens for its status word, local keys, key field and mail recipients.
// Each works on the header's working copy: OK of the header stores the copies with the rest,
// Cancel leaves the block as it was. A button stays disabled while its opener is not installed.
struct BlockHeaderOpeners
{
    // "Block Options" on the status word of a graphic or text block of that type and number; true
    // when it changed.
    bool (*status)(std::uint32_t& statusWord, std::uint32_t blockType, std::uint32_t blockNumber, bool graphic,
                   QWidget* parent) = nullptr;
    // "Local Functionkeys" on a copy of the block's key container, with the copy of its key field
    // (null without one) behind the keys' own key field button; true when the keys changed.
    bool (*keys)(DContainer& keys, DKeyField* keyField, QWidget* parent) = nullptr;
    // "Keyfield" on a copy of the block's key field; true when it changed.
    bool (*keyField)(DKeyField& keyField, QWidget* parent) = nullptr;
    // "Choose email recipients:" on the MailTo text; true when it changed.
    bool (*mailRecipients)(std::string& mailTo, QWidget* parent) = nullptr;
};
// Installs the openers and answers those installed before.
BlockHeaderOpeners SetBlockHeaderOpeners(const BlockHeaderOpeners& openers);

// "Block Header": the number, name, signals, mail, password, security level, background block,
// cursor, kind, width and screen size, status word, local keys, key field and recipe directory of
// one block, or, opened without a block, of a new block. A new block gets the lowest free number
// and the kind the display suggests; on OK it is made, announced to the views and opened in its
// editor. A changed number of an existing block takes every jump and "BlockJump" key along.
class CDiaBlockHeader final : public CDiaGeneral
{
public:
    enum : int {
        IDC_IO_DISPLAY = 159, IDC_IO_PRINT = 160, IDC_PASSWORD = 223, IDC_EOL = 226, IDC_COLUMNS = 227,
        IDC_GRID = 228, IDC_LARGE_GRID = 229, IDC_REPORT = 230, IDC_FKEYS = 220, IDC_KEYFIELD = 221,
        IDC_IO_COMPLETION = 303, IDC_IO_SEND_MAIL = 304, IDC_IO_MAIL_COMPLETION = 305, IDC_COMPLETION_RESET = 310,
        IDC_NAME = 312, IDC_NUMBER = 313, IDC_THICKNESS = 315, IDC_TEXT = 320, IDC_GRAPHIC = 321,
        IDC_STATUS = 322, IDC_MAIL_RESET = 329, IDC_BACKGROUND_NUMBER = 528, IDC_SECURITY_LEVEL = 608,
        IDC_SECURITY_NAME = 609, IDC_BACKGROUND = 706, IDC_BACKGROUND_LIST = 871, IDC_RECIPE_DIRECTORY = 872,
        IDC_CHOOSE_MAIL = 890, IDC_CURSOR_COLOR = 889, IDC_MAIL_TO = 984, IDC_MAIL_ATTACH = 1365,
        IDC_SHOW_PASSWORD = 1366, IDC_TEMPLATE = 878,
    };
    enum class Kind { Graphic, Text, System };

    // block null: create mode.
    explicit CDiaBlockHeader(DBlock* block, QWidget* parent = nullptr);
    ~CDiaBlockHeader() override;

    void accept() override;

protected:
    void PreInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;
    void AfterApply() override;

private:
    struct SignalRow;
    void BuildSignalRow(DialogBuilder& builder, int index, unsigned label, int addressId, int buttonId, int nameId);
    Kind CurrentKind() const;
    void ApplyKind(Kind kind);
    void EnableKindFields(Kind kind);
    void EnableMail(bool on);
    void OnBackgroundBlock();
    void FillBackgroundBlockList();
    void OnBackgroundBlockNumberChange();
    void FillSecurityLevels();
    void FillRecipeDirectories();
    void FollowResetBox(QLineEdit* address, QCheckBox* reset);
    void OnStatus();
    void OnFunctionKeys();
    void OnKeyField();
    void OnChooseMailRecipients();
    void OnTemplate();
    // The block was given by the caller or read from a template: its kind is fixed.
    bool IsBlockGiven() const { return !m_ownBlock || m_fromTemplate; }
    void StoreHeaderFields();
    void StoreNewBlock();

    DBlock* m_block;                     // the edited block, or the scratch block of a new one
    std::unique_ptr<DBlock> m_ownBlock;  // the scratch block in create mode
    std::unique_ptr<DBase> m_keys;       // working copy of the block's local keys
    std::unique_ptr<DKeyField> m_keyField;  // working copy of the key field; null without one
    bool m_graphic = false;
    bool m_fromTemplate = false;
    std::uint32_t m_number = 0;
    std::uint32_t m_previousNumber = 0;
    // As their edits hold them: ANSI, or OEM in edits that show the terminal font.
    std::string m_name;
    std::string m_password;
    std::string m_mailAttach;
    std::string m_mailTo;
    std::uint32_t m_statusWord = 0;
    int m_completionReset = 0;
    int m_mailCompletionReset = 0;
    int m_widthChoice = 0;
    int m_screenChoice = 0;
    DFColor m_cursorColor;
    std::uint32_t m_displayColumns = 0;

    QLineEdit* m_numberEdit;
    QLineEdit* m_nameEdit;
    QLineEdit* m_passwordEdit;
    QCheckBox* m_showPassword;
    QComboBox* m_securityLevel;
    CZAVComboBox* m_securityName;
    std::array<std::unique_ptr<SignalRow>, 5> m_signals;
    QCheckBox* m_completionResetBox;
    QComboBox* m_recipeDirectory;
    CEmailListBox* m_mailList;
    QPushButton* m_chooseMail;
    QLineEdit* m_mailAttachEdit;
    QCheckBox* m_mailResetBox;
    QCheckBox* m_background;
    CZAVComboBox* m_backgroundList;
    QLineEdit* m_backgroundNumber;
    CColorSelectButton* m_cursorColorButton;
    QSpinBox* m_thickness;
    BlockKindControls m_kind;
    QPushButton* m_status;
    QPushButton* m_fkeys;
    QPushButton* m_keyFieldButton;
    QPushButton* m_template;
};

// Runs the header dialog on the project's block of that number and announces a change; false when
// there is no such block or the user cancelled.
bool EditBlockHeader(std::uint32_t number, QWidget* parent = nullptr);
