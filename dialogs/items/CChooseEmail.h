#pragma once

#include "core/CCommaList.h"
#include "uikit/CEmailListBox.h"

#include <QDialog>

#include <string>
#include <vector>

class CQMListCtrl;
class DSetupNetServiceSMTPClient;

// "Choose email recipients:": moves the SMTP client's address entries between the predefined and
// the chosen list (at most 8 chosen); OK writes the chosen numbers back into the caller's text.
class CChooseEmail final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 527;
    static constexpr int IDC_PREDEFINED = 1372;
    static constexpr int IDC_CHOSEN = 984;
    static constexpr int IDC_ADD = 744;
    static constexpr int IDC_REMOVE = 759;
    static constexpr int kMaxChosen = 8;

    CChooseEmail(std::string& recipients, QWidget* parent = nullptr);

    bool IsChanged() const { return m_changed; }
    void Add();
    void Remove();
    void accept() override;

private:
    void Fill();
    static void InsertRow(CQMListCtrl& list, int row, const EmailRecipient& recipient);

    std::string& m_callerText;
    CCommaList m_list;
    DSetupNetServiceSMTPClient* m_smtp;
    bool m_changed = false;
    CQMListCtrl* m_predefined;
    CQMListCtrl* m_chosen;
};
