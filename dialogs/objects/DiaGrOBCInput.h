#pragma once

#include "dialogs/objects/PageRows.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class SecurityLevelPair;

// The Access page of the OBC object: operator input, the command signal ("CommandIO", through the
// sheet's second signal binder), the codes written for off and on, and the security level pair.
// The operator switch changes only "Man"; the level stays open. OK checks the command signal also
// when the page was never opened.
class DiaGrOBCInput : public SignalSheetPage
{
    Q_OBJECT
public:
    static constexpr int kIdInput = 336;
    static constexpr int kIdCommandAddress = 651;
    static constexpr int kIdCodeOff = 654;
    static constexpr int kIdCodeOn = 655;
    static constexpr int kIdLevelNumbers = 608;
    static constexpr int kIdLevelNames = 609;

    DiaGrOBCInput(GraphicObjectSheet& sheet, unsigned captionId);
    ~DiaGrOBCInput() override;

    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId);

    bool GetPageBinding(int index, ControlBinding& binding) override;
    bool Validate(CPropertySheetGeneral& sheet, PageValidationResult& result) override;

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;

private:
    IOFieldBinder* CommandBinder() const;

    QCheckBox* m_input = nullptr;
    SignalControls m_command;
    QLineEdit* m_codeOff = nullptr;
    QLineEdit* m_codeOn = nullptr;
    QLabel* m_levelLabel = nullptr;
    QComboBox* m_numbers = nullptr;
    QComboBox* m_names = nullptr;
    SecurityLevelPair* m_pair = nullptr;
    std::int32_t m_inputEnabled = 0;
    std::uint32_t m_codes[2] = {};
    std::string m_level;
};
