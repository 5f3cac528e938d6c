#pragma once

#include "core/CCommaList.h"

#include <QDialog>
#include <QListWidget>

#include <string>
#include <vector>

class CQMListCtrl;
class DSetupNetServiceSMTPClient;

// A recipient of a "MailTo" list: the number of an SMTP address entry (1 to 16) with its address,
// "<empty>" for an entry not in use, or "<illegal>" (number 0) for anything else.
struct EmailRecipient
{
    int number = 0;
    std::string text;
};

// Splits a recipient list into the chosen recipients (the entries in use in number order, then the
// unused numbers, then one "<illegal>" for whatever remains) and the entries in use not chosen.
struct EmailRecipients
{
    std::vector<EmailRecipient> chosen;
    std::vector<EmailRecipient> free;
};
EmailRecipients ResolveEmailRecipients(const CCommaList& list, DSetupNetServiceSMTPClient* smtp);
// The project's SMTP client service; null when it has none.
DSetupNetServiceSMTPClient* FindSmtpClient();

// Shows a "MailTo" recipient list as one line per recipient.
class CEmailListBox final : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    void SetRecipients(const std::string& recipients);
};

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
