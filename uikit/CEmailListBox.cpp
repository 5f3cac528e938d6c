/*
 * Turns a recipient list into recipients with texts and shows the chosen ones as list lines.
 * SetRecipients finds the project's SMTP service and passes it to ResolveEmailRecipients, which
 * ticks numbers off a copy of the list in three passes, so what one pass removes is gone for the
 * next.
 */
#include "uikit/CEmailListBox.h"

#include "core/ObjectTypeIds.h"
#include "model/DSetupNetServices.h"
#include "model/ProjectAccessors.h"
#include "uikit/QtText.h"

namespace {

constexpr int kMaxAddressNumber = 16;
constexpr const char* kEmpty = "<empty>";

} // namespace

DSetupNetServiceSMTPClient* FindSmtpClient()
{
    DSetupNetServices* services = GetSetupNetServices();
    return services ? dynamic_cast<DSetupNetServiceSMTPClient*>(services->FindService(kTypeNetServiceSMTPClnt))
                    : nullptr;
}

EmailRecipients ResolveEmailRecipients(const CCommaList& list, DSetupNetServiceSMTPClient* smtp)
{
    EmailRecipients result;
    CCommaList rest = list;
    DString* entry = nullptr;
    int n = 0;
    for (bool found = smtp && smtp->GetFirstAddress(entry, n); found; found = smtp->GetNextAddress(entry, n)) {
        EmailRecipient recipient{n, entry->GetString()};
        // Remove both tests for the number and takes it out, so the passes below see only what no
        // address entry claimed.
        if (rest.Remove(std::to_string(n)))
            result.chosen.push_back(recipient);
        else
            result.free.push_back(recipient);
    }
    for (int number = 1; number <= kMaxAddressNumber && !rest.empty(); ++number)
        if (rest.Remove(std::to_string(number)))
            result.chosen.push_back({number, kEmpty});
    // For "3,20,x" with entry 3 in use, 3 gets its address, and 20 and x together give a single
    // illegal recipient.
    if (!rest.empty())
        result.chosen.push_back({0, kIllegalRecipient});
    return result;
}

void CEmailListBox::SetRecipients(const std::string& recipients)
{
    clear();
    for (const EmailRecipient& recipient : ResolveEmailRecipients(CCommaList(recipients), FindSmtpClient()).chosen)
        addItem(ToQt(recipient.text));
}

