#pragma once

#include "core/DIOValue.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/IOFieldBinder.h"

class CRefIOCollector;

// Asks for the address range the I/O cross-reference lists. An empty start means no lower bound,
// an empty end no upper bound; OK hands the range to the collector, which refuses a start after
// the end (the dialog then stays open).
class CDiaIOXReference final : public CDiaGeneral
{
    Q_OBJECT
public:
    static constexpr int IDD = 391;
    static constexpr int IDC_START_LABEL = 677;
    static constexpr int IDC_END_LABEL = 678;
    static constexpr int IDC_START = 1001;
    static constexpr int IDC_END = 1002;
    static constexpr int IDC_START_BROWSE = 682;
    static constexpr int IDC_END_BROWSE = 340;
    static constexpr int IDC_START_NAME = 804;
    static constexpr int IDC_END_NAME = 805;

    CDiaIOXReference(CRefIOCollector& collector, QWidget* parent = nullptr);

protected:
    void OnPostInit() override;
    bool Validate() override;
    // The range lives in the collector; the document is not changed.
    bool MarksDocumentModified() const override { return false; }

private:
    struct Row
    {
        QWidget* label = nullptr;
        CIOEdit* address = nullptr;
        CIOButton* browse = nullptr;
        QLineEdit* name = nullptr;
    };
    Row BuildRow(int labelId, const char* caption, int addressId, int browseId, int nameId);

    CRefIOCollector& m_collector;
    DIOValue m_start;
    DIOValue m_end;
    IOFieldBinder m_startBinder;
    IOFieldBinder m_endBinder;
    Row m_startRow;
    Row m_endRow;
};
