#pragma once

#include <QDialog>

#include <string>

class CQMListCtrl;
class CVerifyPointList;

// "Verify failed - List of verify errors": the differences a verify found, one row each (object,
// error description); the selected rows can be copied to the clipboard as text.
class CDiaVerifyErrors final : public QDialog
{
public:
    enum : int { IDC_LIST = 712, IDC_COPY = 26, IDC_EXIT = 2 };

    explicit CDiaVerifyErrors(const CVerifyPointList& list, QWidget* parent = nullptr);
    ~CDiaVerifyErrors() override;

    // The selected rows in list order, each "object<TAB>error<CR><LF>".
    std::string SelectedText() const;
    void OnCopy();
    CQMListCtrl& List() const { return *m_list; }

private:
    CQMListCtrl* m_list;
};
