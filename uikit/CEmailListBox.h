#pragma once

#include "core/CCommaList.h"

#include <QListWidget>

#include <string>
#include <vector>

class DSetupNetServiceSMTPClient;

// The text of the recipient that stands for whatever in a "MailTo" list is no address number.
inline constexpr const char* kIllegalRecipient = "<illegal>";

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
