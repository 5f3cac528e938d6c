#pragma once

#include "uikit/CDiaGeneral.h"

#include <array>
#include <cstdint>

class QCheckBox;
class TBlockRules;

// "Block Options": the option bits of a block's status word (cursor, menu keys, indication and
// data entry on the terminal). The low six bits are written back as checked; bits 6 and 7 only
// when the model's block adapter offers their options; the bits above 7 are never touched. It
// edits the status word the caller hands over (the block header's working copy), so the document
// changes only when the caller stores it.
class CDiaBlockOptions final : public CDiaGeneral
{
    Q_OBJECT
public:
    static constexpr int IDD = 124;
    static constexpr int kOptionCount = 8;
    // The check boxes, one per status-word bit 0 to 7.
    static constexpr std::array<int, kOptionCount> kCheckIds{325, 327, 328, 329, 330, 331, 708, 709};

    // The block adapter that answers for a block of that type: the graphic one when graphic is set
    // or for type 3, the system one for type 4, the text one otherwise; null when the model has
    // none.
    static const TBlockRules* AdapterFor(std::uint32_t blockType, bool graphic);

    CDiaBlockOptions(std::uint32_t& statusWord, const TBlockRules* adapter, std::uint32_t blockNumber,
                     QWidget* parent = nullptr);

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;
    void StoreData() override;
    bool MarksDocumentModified() const override { return false; }

private:
    // Whether the adapter offers the option of bit.
    bool IsOffered(int bit) const;

    std::uint32_t& m_statusWord;
    const TBlockRules* m_adapter;
    std::uint32_t m_blockNumber;
    std::array<int, kOptionCount> m_checked{};
    std::array<QCheckBox*, kOptionCount> m_checks{};
};
