/*
 * Asks for another number for a block, shown beside its read-only current one. OnPostInit proposes
 * a number that no block has, DoDataExchange moves it between m_newNumber and the edit, and
 * Validate checks it against the terminal's last block number. accept asks before a number in use
 * is taken, so GetNewNumber gives the agreed number only once the dialog is accepted.
 */
#include "editors/CDiaBlockChange.h"

#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DBlockContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/UserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QLineEdit>

namespace {

enum : unsigned {
    kStringWarning = 10101,
    kStringCaption = 27106,
    kStringCurrentNumber = 27107,
    kStringNewNumber = 27108,
    kStringOverwrite = 27109,
};

constexpr int kNumberDigits = 3;

bool BlockExists(std::uint32_t number)
{
    const DBlockContainer* blocks = GetBlockContainer();
    return blocks && blocks->FindBlock(number);
}

} // namespace

CDiaBlockChange::CDiaBlockChange(std::uint32_t currentNumber, QWidget* parent)
    : CDiaGeneral(parent), m_currentNumber(currentNumber)
{
    setWindowTitle(ToQt(LoadResString(kStringCaption)));
    DialogBuilder builder(*this);
    m_current = builder.Edit(IDC_CURRENT, LoadResString(kStringCurrentNumber));
    m_current->setReadOnly(true);
    m_new = builder.Edit(IDC_NEW, LoadResString(kStringNewNumber));
    builder.OkCancel();
}

void CDiaBlockChange::OnPostInit()
{
    // Counts up from 0 to the first gap: with blocks 0, 1 and 3 in use it stops at 2. Without a
    // block container it stays at 0.
    m_newNumber = 0;
    while (BlockExists(m_newNumber))
        ++m_newNumber;
    UpdateData(false);
    SetModified(false);
    m_new->setMaxLength(kNumberDigits);
}

void CDiaBlockChange::DoDataExchange(DataExchange& dx)
{
    dx.Text(m_current, m_currentNumber);
    dx.Text(m_new, m_newNumber);
}

bool CDiaBlockChange::Validate()
{
    const Terminal* terminal = GetCurrentTerminal();
    if (terminal && m_newNumber > std::uint32_t(terminal->GetLastBlockNumber())) {
        GetValidationText(kErrBlockNumber);
        m_new->setFocus();
        return false;
    }
    return true;
}

void CDiaBlockChange::accept()
{
    if (!UpdateData(true))
        return;
    // UpdateData has to come first, as the question concerns the number just typed. Any answer but
    // Yes keeps the dialog open.
    if (BlockExists(m_newNumber) &&
        ShowMessage(LoadResString(kStringOverwrite), LoadResString(kStringWarning), MessageIcon::Exclamation,
                    MessageButtons::YesNo, MessageResult::No) != MessageResult::Yes) {
        m_new->setFocus();
        return;
    }
    CDiaGeneral::accept();
}
