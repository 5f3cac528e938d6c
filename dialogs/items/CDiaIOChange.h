#pragma once

#include "core/DIOValue.h"
#include "drivers/CRefIOCollector.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/IOFieldBinder.h"

#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;

// Replaces controller I/O addresses in the project's objects: one address by another, or every
// address of a range by the address at the same distance from a new start. Works on the whole
// project or on the selection of the active view and may ask for each reference. Start runs a
// change and leaves the dialog open for the next; only Exit closes it.
class CDiaIOChange final : public CDiaGeneral
{
    Q_OBJECT
public:
    static constexpr int IDD = 359;
    static constexpr int IDC_WHOLE_PROJECT = 702;
    static constexpr int IDC_SELECTED_OBJECTS = 703;
    static constexpr int IDC_SINGLE = 704;
    static constexpr int IDC_RANGE = 705;
    static constexpr int IDC_CONFIRM = 706;
    static constexpr int IDC_FROM = 808;
    static constexpr int IDC_END = 1002;
    static constexpr int IDC_TO = 809;
    static constexpr int IDC_FROM_NAME = 814;
    static constexpr int IDC_END_NAME = 143;
    static constexpr int IDC_TO_NAME = 815;

    explicit CDiaIOChange(QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;

private:
    enum Field { kFrom, kEnd, kTo, kFieldCount };

    void OnModeChanged();
    bool Refuse(unsigned messageId, int focusId);

    std::array<DIOValue, kFieldCount> m_fields;
    std::array<IOFieldBinder, kFieldCount> m_binders;
    std::array<QLabel*, kFieldCount> m_labels{};
    QRadioButton* m_wholeProject = nullptr;
    QRadioButton* m_selectedObjects = nullptr;
    QRadioButton* m_single = nullptr;
    QRadioButton* m_range = nullptr;
    QCheckBox* m_confirm = nullptr;
    CRefIOCollector m_collector;
};
