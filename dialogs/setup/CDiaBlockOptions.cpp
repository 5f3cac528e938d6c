/*
 * Edits eight flag bits of a block's status word through eight check boxes; a bit's number is also
 * its index in the box, caption and option arrays. The constructor copies the bits into m_checked,
 * DoDataExchange ties that array to the boxes, and StoreData merges it into the caller's word.
 * IsOffered supplies the adapter's answer to all steps that depend on the model.
 */
#include "dialogs/setup/CDiaBlockOptions.h"

#include "core/ModelQueries.h"
#include "core/ObjectTypeIds.h"
#include "model/TBlockRules.h"
#include "model/TTextBlockRules.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"

#include <QCheckBox>

namespace {

// The option number the adapter is asked about for each status-word bit; option 7 is not used.
constexpr std::array<int, CDiaBlockOptions::kOptionCount> kOptionOfBit{1, 2, 3, 4, 5, 6, 8, 9};
constexpr const char* kCaptions[CDiaBlockOptions::kOptionCount] = {
    "&Cursor off",           "Put cursor at &first man. object", "Disable &main menu key",  "Disable &alarm list key",
    "More &indication",      "Auto &data entry",                 "Disable &PREV function", "Disable &ENTER function"};
// Bits 6 and 7 exist only where the adapter offers their options.
constexpr int kFirstAdapterBit = 6;

}  // namespace

// The graphic flag is tested first, so it wins over the type: a system block type passed with
// graphic set still gets the graphic adapter.
const TBlockRules* CDiaBlockOptions::AdapterFor(std::uint32_t blockType, bool graphic)
{
    if (graphic || blockType == kTypeGraphicBlock)
        return TGraphicBlockRules::Of(FindCurrentAdapter(kTypeGraphicBlock), CurrentModelHasKind(kTypeGraphicBlock));
    if (blockType == kTypeSystemBlock)
        return TSystemBlockRules::Of(FindCurrentAdapter(kTypeSystemBlock), CurrentModelHasKind(kTypeSystemBlock));
    return TTextBlockRules::Of(FindCurrentAdapter(kTypeTextBlock), CurrentModelHasKind(kTypeTextBlock));
}

// The status word is kept by reference and written in StoreData, so it must outlive the dialog.
CDiaBlockOptions::CDiaBlockOptions(std::uint32_t& statusWord, const TBlockRules* adapter, std::uint32_t blockNumber,
                                   QWidget* parent)
    : CDiaGeneral(parent), m_statusWord(statusWord), m_adapter(adapter), m_blockNumber(blockNumber)
{
    setWindowTitle(QStringLiteral("Block Options"));
    DialogBuilder builder(*this);
    builder.Group("Options", 326);
    for (int bit = 0; bit < kOptionCount; ++bit)
        m_checks[bit] = builder.Check(kCheckIds[bit], kCaptions[bit]);
    builder.EndGroup();
    builder.OkCancel();
    // With the word 0x41 and no adapter, box 0 starts checked and box 6 unchecked, although bit 6
    // is set.
    for (int bit = 0; bit < kOptionCount; ++bit)
        m_checked[bit] = (bit < kFirstAdapterBit || IsOffered(bit)) && (statusWord & (1u << bit)) ? 1 : 0;
}

// A null adapter offers nothing. Bit 6 asks for option 8, not 7.
bool CDiaBlockOptions::IsOffered(int bit) const
{
    return m_adapter && m_adapter->IsOptionAllowed(kOptionOfBit[bit], m_blockNumber);
}

void CDiaBlockOptions::DoDataExchange(DataExchange& dx)
{
    for (int bit = 0; bit < kOptionCount; ++bit)
        dx.Check(m_checks[bit], m_checked[bit]);
}

// Greying covers the low six boxes too, but a greyed one still shows its bit.
void CDiaBlockOptions::OnPostInit()
{
    for (int bit = 0; bit < kOptionCount; ++bit)
        m_checks[bit]->setEnabled(IsOffered(bit));
}

void CDiaBlockOptions::StoreData()
{
    for (int bit = 0; bit < kOptionCount; ++bit) {
        if (bit >= kFirstAdapterBit && !IsOffered(bit))
            continue;
        // Clearing bit 2 in 0x105 uses mask 4 and leaves 0x101.
        const std::uint32_t mask = 1u << bit;
        m_statusWord = m_checked[bit] ? (m_statusWord | mask) : (m_statusWord & ~mask);
    }
}
