#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

class CPropertyPageGeneral;
class CPropertySheetGeneral;
class DataExchange;
class QPushButton;

// A small dialog shown in one tab of a tab control on a property page (tab page, tab control, page,
// sheet). Its edits mark the page and the sheet modified; Escape closes the whole sheet as Cancel;
// Tab and Shift+Tab leave it at its ends for the sheet's buttons; Ctrl+Tab switches the sheet's pages.
class CTabCtrlDialogGeneral : public QWidget
{
    Q_OBJECT
public:
    explicit CTabCtrlDialogGeneral(int templateId, QWidget* parent = nullptr);

    int GetTemplateId() const { return m_templateId; }
    // Sets the sheet's modified state and the hosting page's mark; a missing link ends the walk.
    void SetModified(bool modified);
    // Presses the sheet's Cancel button.
    virtual void OnCancel();
    virtual void OnOK() {}

    CPropertyPageGeneral* GetHostPage() const;
    CPropertySheetGeneral* GetSheet() const;
    // The controls of the window that Tab visits, in tab order.
    static std::vector<QWidget*> TabChain(const QWidget& window);

protected:
    // Controls to variables (saving) or back; false when a value was refused.
    bool UpdateData(bool saving);
    virtual void DoDataExchange(DataExchange&) {}
    // Controls to variables for a check whose failure the sheet reports: a refused number is left
    // as the pending message instead of being told at once.
    bool SaveForCheck();
    // A number of the exchange that must lie in min..max; a refusal is told and stops the exchange.
    void ExchangeRange(DataExchange& dx, QWidget* control, std::uint32_t& value, std::uint32_t min,
                       std::uint32_t max);
    // Set the first time the tab page is shown or hidden; edits before that mark nothing.
    bool IsInitialised() const { return m_initialised; }
    // The user's edit: marks modified once the tab page was shown.
    void MarkEdited();
    // Shown (true) or hidden; the first one sets the initialised state.
    virtual void OnShowPage(bool) {}

    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPushButton* SheetOkButton() const;

    int m_templateId;
    bool m_initialised = false;
    bool m_refused = false;
    bool m_tellRefusals = true;
};
