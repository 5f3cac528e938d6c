#pragma once

#include "model/DAlarm.h"
#include "uikit/IOFieldBinder.h"

#include <QDialog>

#include <array>

class CEmailListBox;
class IONaming;
class QCheckBox;
class QComboBox;
class QRadioButton;

// "Alarm Import": makes one alarm for every I/O of a range of a controller's name list, all with
// the same settings, each with the list's comment of its I/O as text. The alarms go into the
// project at once; the dialog stays open for further imports until Exit. DoModal answers 1 once
// an alarm was made.
class CDiaAlarmImport final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 351;
    static constexpr int IDC_START = 704;
    static constexpr int IDC_END = 1503;
    static constexpr int IDC_DIGITAL = 1084;
    static constexpr int IDC_ANALOG = 1085;
    static constexpr int IDC_ON = 1083;
    static constexpr int IDC_OFF = 1082;
    static constexpr int IDC_CONDITION = 1434;
    static constexpr int IDC_VALUE = 300;
    static constexpr int IDC_ACK = 299;
    static constexpr int IDC_RESET = 269;
    static constexpr int IDC_REMOTE_ACK = 995;
    static constexpr int IDC_GROUP = 609;
    static constexpr int IDC_INFO_NUMBER = 342;
    static constexpr int IDC_INFO_NAME = 1005;
    static constexpr int IDC_MAIL_LIST = 984;
    static constexpr int IDC_CHOOSE_MAIL = 890;
    static constexpr int IDC_ACK_REQUIRED = 268;
    static constexpr int IDC_HISTORY = 272;
    static constexpr int IDC_TO_PRINTER = 271;
    static constexpr int IDC_REPEAT = 113;
    static constexpr int IDC_IMPORT = 1;
    static constexpr int IDC_EXIT = 2;

    explicit CDiaAlarmImport(QWidget* parent = nullptr);

    int DoModal();
    // Import: checks the entries and makes the alarms of the range.
    void OnImport();
    // Exit: asks first while a filled range was not imported.
    void reject() override;
    bool HasImported() const { return m_imported; }

private:
    enum Binder { kStart, kEnd, kAck, kRemoteAck, kBinderCount };

    void Build();
    void FillGroups();
    void FillInfoBlocks();
    void OnSignalKind();
    void OnInfoNumber();
    void OnInfoName();
    bool Check(IONaming*& naming, std::string& endName);
    // Shows the message with caption "Import" and selects the edit's text.
    bool RefuseAt(unsigned messageId, QWidget* control, bool application = false);
    bool AcceptsSignal(const DIOValue& address) const;
    void Generate(IONaming& naming, const std::string& endName);
    void ApplySettings(DAlarm& alarm);

    DAlarm m_first;   // start I/O, acknowledge signals
    DAlarm m_second;  // end I/O
    std::array<IOFieldBinder, kBinderCount> m_binders;
    std::array<CIOEdit*, kBinderCount> m_edits{};
    QRadioButton* m_digital = nullptr;
    QRadioButton* m_analog = nullptr;
    QRadioButton* m_on = nullptr;
    QRadioButton* m_off = nullptr;
    QComboBox* m_condition = nullptr;
    QLineEdit* m_value = nullptr;
    QCheckBox* m_reset = nullptr;
    QComboBox* m_group = nullptr;
    QComboBox* m_infoNumber = nullptr;
    QComboBox* m_infoName = nullptr;
    QCheckBox* m_ackRequired = nullptr;
    QCheckBox* m_history = nullptr;
    QCheckBox* m_toPrinter = nullptr;
    QCheckBox* m_repeat = nullptr;
    CEmailListBox* m_mailList = nullptr;
    std::string m_mailTo;
    bool m_imported = false;
};
