#pragma once

#include "dialogs/objects/PageRows.h"
#include "dialogs/objects/SymbolSizeGroup.h"

#include <array>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

// The General page of the OBC object: the signal, its mask (four hexadecimal digits), the symbols
// shown while the masked signal is off and on, with a preview that follows the focused symbol combo,
// and the size group (its X and Y take any number here). The symbol fields hold symbol Names: a
// shown long name is stored as its Name, other text as it stands.
class DiaGrOBCGeneral : public GraphicSheetPage
{
    Q_OBJECT
public:
    static constexpr int kIdMask = 638;
    static constexpr int kIdSymbolOff = 639;
    static constexpr int kIdSymbolOn = 640;
    static constexpr int kIdPreview = 514;

    DiaGrOBCGeneral(GraphicObjectSheet& sheet, unsigned captionId);
    ~DiaGrOBCGeneral() override;

    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId);

    bool GetPageBinding(int index, ControlBinding& binding) override;
    // "xSize" and "ySize" of the working copy from the size group; the sheet calls it first when it
    // stores the copy.
    void StoreSize();
    void BeforeWriteBack() override;

    // The stored name the preview shows.
    const std::string& GetPreviewName() const { return m_previewName; }

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;
    void BeforeStore() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::pair<std::int32_t, std::int32_t> NaturalSize() const;
    void ShowPreview(const QString& text);

    std::unique_ptr<SymbolSizeGroup> m_size;
    SignalControls m_signal;
    QLineEdit* m_mask = nullptr;
    QLabel* m_maskLabel = nullptr;
    std::array<QComboBox*, 2> m_combos{};
    std::array<QLabel*, 2> m_comboLabels{};
    QLabel* m_preview = nullptr;
    std::string m_maskText;
    std::array<std::string, 2> m_symbolTexts;
    std::string m_previewName;
};
