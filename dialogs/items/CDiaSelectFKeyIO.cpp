/*
 * Edits the display signal of a block on a private copy that one binder ties to the address,
 * browse and name controls. OnPostInit fills the copy from the block, Validate reads the entry
 * into it and tests it, and StoreData reads it once more and assigns it to the block.
 */
#include "dialogs/items/CDiaSelectFKeyIO.h"

#include "core/Validation.h"
#include "model/DBlock.h"
#include "uikit/DialogBuilder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Casting to a reference throws std::bad_cast if the header field is not a DIOValue, so callers
// get a usable reference or an exception, not null.
DIOValue& DisplaySignalOf(DBlock& block)
{
    return dynamic_cast<DIOValue&>(block.GetHeaderField(DBlock::kIODisplay));
}

} // namespace

CDiaSelectFKeyIO::CDiaSelectFKeyIO(DBlock& block, QWidget* parent) : CDiaGeneral(parent), m_block(block)
{
    setWindowTitle(QStringLiteral("Select display I/O for block reference"));
    DialogBuilder builder(*this);
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    m_address = DialogBuilder::Make<CIOEdit>(*line, IDC_ADDRESS);
    m_browse = DialogBuilder::Make<CIOButton>(*line, IDC_BROWSE);
    layout->addWidget(m_address);
    layout->addWidget(m_browse);
    m_label = builder.Label("&Display signal:", IDC_LABEL);
    m_label->setBuddy(m_address);
    builder.Place(line);
    m_name = builder.Edit(IDC_NAME);
    m_name->setReadOnly(true);
    builder.OkCancel();
}

CDiaSelectFKeyIO::~CDiaSelectFKeyIO() = default;

void CDiaSelectFKeyIO::OnPostInit()
{
    // The entry is checked on a copy: the block's signal changes only on OK.
    m_signal.Assign(DisplaySignalOf(m_block));
    m_binder.Init(m_label, m_address, m_browse, nullptr, nullptr, m_name, &m_signal);
}

bool CDiaSelectFKeyIO::Validate()
{
    if (!m_binder.ValidateEx(true))
        return false;
    if (m_signal.GetText().empty()) {
        GetValidationText(kErrObjectWithoutIO);
        m_address->setFocus();
        return false;
    }
    // The block's own field judges the copy, and an empty entry has already been turned away
    // above.
    return DisplaySignalOf(m_block).IsAddressAccepted(m_signal);
}

void CDiaSelectFKeyIO::StoreData()
{
    m_binder.UpdateData(true);
    DisplaySignalOf(m_block).Assign(m_signal);
}
