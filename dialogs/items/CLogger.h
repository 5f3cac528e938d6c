#pragma once

#include "uikit/CDiaGeneral.h"
#include "uikit/IOFieldBinder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class DIOValue;
class DLogger;
class QComboBox;
class QLineEdit;
class QRadioButton;

// "Data logger": the name, sample interval, count and full limit, what is stored and the three
// signals of one logger, edited on a copy that the logger takes on OK.
class CLogger : public CDiaGeneral
{
    Q_OBJECT
public:
    enum : int {
        IDC_NAME = 328, IDC_FULL_LIMIT = 1564, IDC_INTERVAL = 1562, IDC_COUNT = 1563, IDC_STORE = 1571,
        IDC_CHANGED = 1569, IDC_ALL = 1570,
        IDC_FULL_LABEL = 375, IDC_FULL = 372, IDC_FULL_IO = 373, IDC_FULL_NAME = 374,
        IDC_ENABLE_LABEL = 360, IDC_ENABLE = 361, IDC_ENABLE_IO = 878, IDC_ENABLE_NAME = 1565,
        IDC_ERASE_LABEL = 376, IDC_ERASE = 1566, IDC_ERASE_IO = 1567, IDC_ERASE_NAME = 1568
    };
    static constexpr int kNameNotUnique = 1058;

    CLogger(DLogger& logger, QWidget* parent = nullptr);
    ~CLogger() override;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;

private:
    void ControlsToCopy();
    void Focus(int id);

    DLogger& m_logger;
    std::unique_ptr<DLogger> m_copy;
    std::array<IOFieldBinder, 3> m_binders;  // sample full, enable sampling, erase samples
    std::string m_name;
    std::string m_interval;
    std::uint32_t m_fullLimit = 0;
    std::uint32_t m_count = 0;
    int m_store = 0;  // 1: every sample
    QRadioButton* m_changed;
    QRadioButton* m_all;
};

// "I/O": one signal slot of a logger, edited on a copy that the logger's adapter checks.
class CDiaIO : public CDiaGeneral
{
    Q_OBJECT
public:
    enum : int { IDC_LABEL = 341, IDC_ADDRESS = 338, IDC_BROWSE = 339, IDC_TYPE = 335, IDC_NAME = 1034 };

    CDiaIO(DIOValue& value, QWidget* parent = nullptr);
    ~CDiaIO() override;

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;

private:
    DIOValue& m_value;
    std::unique_ptr<DIOValue> m_copy;
    IOFieldBinder m_binder;
};
