/*
 * Holds the project's password settings: a password, a name and a confirm text for each level, the
 * login, logout and current-level signals, and the time-out limit. EnumFields gives the fields
 * their order, and the current model's password adapter judges them in Verify. PrintBody lists
 * them with passwords masked. Without an adapter the object still exists and passes Verify, but
 * GetLevelCount is 0 and no level is printed.
 */
#include "model/DPassword.h"

#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/TItemRules.h"

#include <cstdio>

const RuntimeClass DPassword::kRuntimeClass = {"DPassword", 0, &DBase::kRuntimeClass, &DPassword::Create};

namespace {

constexpr unsigned kIdsPasswordsHeading = 13025;
constexpr unsigned kIdsPasswordLevel = 29603;
constexpr unsigned kIdsLoginSignal = 29604;
constexpr unsigned kIdsLogoutSignal = 29605;
constexpr unsigned kIdsCurrentLevel = 29606;
constexpr unsigned kIdsTimeoutLimit = 29607;
constexpr unsigned kIdsMinutes = 29608;
constexpr unsigned kIdsPasswordRunProg = 29609;

// What the listing shows for a set password, whatever its length.
constexpr const char* kPasswordMask = "****";

std::string Masked(const DDataField& field)
{
    // An unset password stays blank, so the listing shows whether one is set without revealing its
    // text or length.
    return field.GetText().empty() ? std::string() : std::string(kPasswordMask);
}

} // namespace

bool DPassword::PasswordRunProgField::IsValidText(std::string_view text) const
{
    // The text is tried in a temporary field, so this one keeps its contents. The adapter sees the
    // candidate under the key name ConfirmText, not under this field's own.
    TextField<DString> candidate("ConfirmText", 20);
    candidate.SetText(text);
    return DDataField::ValidateWithAdapter(kTypePassword, candidate);
}

DPassword::DPassword()
{
    // Without a password adapter the fields stay as their own constructors left them.
    if (HasCurrentAdapter(kTypePassword))
        SetDefaults();
}

void DPassword::SetDefaults()
{
    DDataField* const cleared[] = {&m_ioLogin, &m_ioLogout, &m_ioCurrentLevel, &m_passwordRunProg};
    for (DDataField* field : cleared)
        field->SetText("");
    m_timeoutLimit.SetValue(0);
    // The three arrays run in parallel: index i in each belongs to level i + 1, so they must all
    // have kLevelCount entries.
    for (int i = 0; i < kLevelCount; ++i) {
        m_passwords[std::size_t(i)].SetText("");
        m_names[std::size_t(i)].SetText("");
        m_confirmTexts[std::size_t(i)].SetText("");
    }
}

TPasswordRules* DPassword::GetPasswordAdapter()
{
    return dynamic_cast<TPasswordRules*>(FindCurrentAdapter(kTypePassword));
}

int DPassword::GetLevelCount()
{
    // The count is all or nothing: it depends on whether an adapter exists, not on how many
    // passwords are set.
    return GetPasswordAdapter() ? kLevelCount : 0;
}

void DPassword::Initialize()
{
    DBase::Initialize();
    if (HasCurrentAdapter(kTypePassword))
        SetDefaults();
}

bool DPassword::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& p = static_cast<DPassword&>(object);
    // The table is built anew on each call, and the order of the Add calls fixes the indexes. A
    // field inserted in the middle shifts those after it for anyone who selects by position.
    return FieldTable()
        .Add(p.m_ioLogin)
        .Add(p.m_ioLogout)
        .AddGroup(p.m_passwords)
        .AddGroup(p.m_names, false)
        .Add(p.m_timeoutLimit)
        .AddGroup(p.m_confirmTexts)
        .Add(p.m_ioCurrentLevel)
        .Add(p.m_passwordRunProg)
        .Add(p.m_ioLoginLevel)
        .Add(p.m_autoLogin)
        .Select(index, ref);
}

bool DPassword::Verify(DDataField*& failing)
{
    failing = nullptr;
    const TPasswordRules* adapter = GetPasswordAdapter();
    // A model without a password adapter has nothing to check, so the result is success;
    // DMacroKey::Verify fails in the same case.
    return ReportCheckResult(!adapter || GetValidationText(adapter->ValidatePasswords(*this, failing)));
}

bool DPassword::Verify(std::uint32_t)
{
    DDataField* failing = nullptr;
    return Verify(failing);
}

bool DPassword::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    // Declared before the object that installs it, so the tab stops outlive that object on every
    // return path.
    PrintTabStops stops{9, 40, 20, 20};
    ScopedTabStops installed(context, stops);
    if (!context.PrintHeading(LoadResString(kIdsPasswordsHeading)) || !context.PrintText({}))
        return false;
    const int levels = GetLevelCount();
    // Levels count from 1 in the listing and from 0 in the array: level 3 reads m_passwords[2] and
    // its label ends in "   3".
    for (int n = 1; n <= levels; ++n) {
        const DDataField& entry = m_passwords[std::size_t(n - 1)];
        char label[16];
        std::snprintf(label, sizeof label, "%4d", n);
        // An unavailable entry is skipped without failing; an available one without a password
        // still prints its line, with an empty value.
        if (entry.IsAvailable() && !context.PrintLabelValue(LoadResString(kIdsPasswordLevel) + label, Masked(entry)))
            return false;
    }
    // The lines print in this order, and the first failure leaves out the rest.
    if (!PrintListingLineId(context, kIdsLoginSignal, m_ioLogin, {})
        || !PrintListingLineId(context, kIdsLogoutSignal, m_ioLogout, {})
        || !PrintListingLineId(context, kIdsCurrentLevel, m_ioCurrentLevel, {}))
        return false;
    if (m_timeoutLimit.IsAvailable()
        && !context.PrintLabelValue(LoadResString(kIdsTimeoutLimit),
                                    m_timeoutLimit.GetText() + " " + LoadResString(kIdsMinutes)))
        return false;
    // An unavailable field counts as success, since there is nothing left to print. This text is
    // masked like the level passwords.
    return !m_passwordRunProg.IsAvailable()
           || context.PrintLabelValue(LoadResString(kIdsPasswordRunProg), Masked(m_passwordRunProg));
}

bool DPassword::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    // Only a full listing gives the passwords a page of their own; a compact one continues on the
    // current page.
    return selection.compact == 0;
}

bool DPassword::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DPassword::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.passwords != 0;
}
