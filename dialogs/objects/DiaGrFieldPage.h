#pragma once

#include "dialogs/objects/ObjectFields.h"
#include "dialogs/objects/GraphicObjectSheet.h"

#include <memory>
#include <string_view>
#include <vector>

class DBase;
class DDataField;
class NumberNameChooser;
class QComboBox;
class QLineEdit;
struct FieldPageLayout;
struct FieldRow;


// The General page of the text, signal, jump, key box and message objects: rows of a layout table,
// each a signal, a text, a check box, a number, a radio group, a pattern list, a colour button or a
// number and name chooser of a target, tied to the working copy's fields through the sheet's bindings.
class DiaGrFieldPage : public GraphicSheetPage
{
public:
    DiaGrFieldPage(GraphicObjectSheet& sheet, unsigned captionId, const FieldPageLayout& layout);
    ~DiaGrFieldPage() override;

    bool GetPageBinding(int index, ControlBinding& binding) override;
    // The chooser of a block or library row; null before the page is built or without one.
    NumberNameChooser* GetChooser() const { return m_chooser; }

    // Enters the page classes into the sheets' page registry, and the jump sheet's steps.
    static void Register();

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;
    void OnSetActive() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row;

    void BuildSignal(const FieldRow& row);
    void BuildRow(DialogBuilder& builder, Row& row);
    bool BindRow(Row& row, ControlBinding& binding);
    void AttachSignal();
    // The jump text left: "Positions" grows to the text's length.
    void RaisePositions();

    const FieldPageLayout& m_layout;
    std::vector<std::unique_ptr<Row>> m_rows;
    bool m_wide = false;  // texts are edited as 16-bit texts (multi-language)
    NumberNameChooser* m_chooser = nullptr;
    QLineEdit* m_currentBlock = nullptr;
};
