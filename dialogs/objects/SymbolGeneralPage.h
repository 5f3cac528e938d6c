#pragma once

#include "dialogs/objects/PageRows.h"
#include "dialogs/objects/SymbolSizeGroup.h"

#include <memory>
#include <string>
#include <string_view>

class QLabel;
class QPushButton;

// What the General pages of the symbol objects share: the signal row, the "Sele&ct" button, the
// preview frame, the size group and the commands Select (30198) and "&Delete " (30208). The pages
// move their values between controls and working copy by their own code: symbol names go into the
// copy as soon as they change, the size when the page is left and before the copy is written back.
class SymbolGeneralPage : public SignalSheetPage
{
    Q_OBJECT
public:
    static constexpr int kIdSelect = 758;
    static constexpr int kIdPreview = 514;
    static constexpr int kCommandSelect = 30198;
    static constexpr int kCommandDelete = 30208;

    SymbolGeneralPage(GraphicObjectSheet& sheet, unsigned captionId);
    ~SymbolGeneralPage() override;

    // The button and the context menu's commands.
    virtual void OnCommand(int id);
    // "xSize" and "ySize" of the working copy from the size group.
    void StoreSize();
    void BeforeWriteBack() override;
    bool OnKillActive() override;

    // The stored name the preview shows.
    const std::string& GetPreviewName() const { return m_previewName; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    // The natural size of the page's current symbols.
    virtual std::pair<std::int32_t, std::int32_t> NaturalSize() const = 0;
    // Select and clear act on the page's current symbol.
    virtual void SelectSymbol() = 0;
    virtual void ClearSymbol() = 0;

    // The signal row on top of the page (ids 337, 338, 339, 334, 335, 340); dataType: the data type
    // combo takes part where the terminal has data types.
    void BuildSignal(const char* caption, bool dataType);
    // Attaches the sheet's signal binder to the row and the copy's "IO", and loads it.
    void AttachSignal();
    void BuildSelectAndPreview(DialogBuilder& builder);
    // Draws the stored name into the preview frame.
    void ShowPreview(std::string_view name);
    // Writes a stored name into a symbol field of the copy through its text; the name it then holds.
    std::string WriteSymbol(const char* key, int entry, std::string_view name);
    std::string ReadSymbol(const char* key, int entry = 0) const;

    std::unique_ptr<SymbolSizeGroup> m_size;

private:
    SignalControls m_signal;
    bool m_dataType = false;
    QPushButton* m_select = nullptr;
    QLabel* m_preview = nullptr;
    std::string m_previewName;
};
