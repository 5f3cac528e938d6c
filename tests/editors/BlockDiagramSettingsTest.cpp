#include "editors/CDiaBlockDiagramSettings.h"
#include "model/DBlockDiagramSettings.h"
#include "uikit/DialogBuilder.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Changes a value on every page: a block check box, a reference check box and the style, an
// edit check box.
void ChangeEveryPage(CDiaBlockDiagramSettings& sheet)
{
    QTabWidget& tabs = *sheet.GetTabs();
    Control<QCheckBox>(*tabs.widget(0), CDiaBlockDiagramSettings::IDC_DRAW_IO)->click();
    Control<QCheckBox>(*tabs.widget(1), CDiaBlockDiagramSettings::IDC_3D)->click();
    Control<QRadioButton>(*tabs.widget(1), CDiaBlockDiagramSettings::IDC_REF_STRAIGHT + 1)->click();
    Control<QCheckBox>(*tabs.widget(2), CDiaBlockDiagramSettings::IDC_OPEN_NEW_BLOCK)->click();
}

TEST(BlockDiagramSettings, ValuesGoBothWaysBetweenTheProjectSettingsAndTheRecord)
{
    DBlockDiagramSettings settings;
    settings.m_openNewBlock.SetValue(1);
    settings.m_colorBlockPseudo.SetRgb(0x123456);
    settings.m_refDrawStraight.SetValue(1);
    BlockDiagramSettingsValues values = BlockDiagramSettingsValues::From(settings);
    EXPECT_TRUE(values.openNewBlock);
    EXPECT_EQ(values.colorBlockPseudo, 0x123456u);
    EXPECT_EQ(values.refDrawStraight, 1);
    EXPECT_EQ(values.blockNameFont, settings.m_blockNameFont.GetText());

    values.block3DLook = !values.block3DLook;
    values.colorBlockTextNo = 0xABCDEF;
    DBlockDiagramSettings stored;
    values.StoreInto(stored);
    EXPECT_EQ(BlockDiagramSettingsValues::From(stored), values);
}

TEST(BlockDiagramSettings, CancelKeepsTheDiagramOkTakesThePagesAndThereIsNoApply)
{
    const BlockDiagramSettingsValues before = BlockDiagramSettingsValues::From(DBlockDiagramSettings());
    BlockDiagramSettingsValues diagram = before;
    {
        CDiaBlockDiagramSettings sheet(diagram);
        auto* buttons = sheet.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Apply), nullptr);
        QTimer::singleShot(0, &sheet, [&sheet] {
            ChangeEveryPage(sheet);
            sheet.reject();
        });
        EXPECT_EQ(sheet.DoModal(), QDialog::Rejected);
    }
    EXPECT_EQ(diagram, before);

    CDiaBlockDiagramSettings sheet(diagram);
    QTimer::singleShot(0, &sheet, [&sheet] {
        ChangeEveryPage(sheet);
        sheet.accept();
    });
    EXPECT_EQ(sheet.DoModal(), QDialog::Accepted);
    EXPECT_NE(diagram.blockDrawIO, before.blockDrawIO);
    EXPECT_NE(diagram.ref3DLook, before.ref3DLook);
    EXPECT_EQ(diagram.refDrawStraight, 1);
    EXPECT_NE(diagram.openNewBlock, before.openNewBlock);
    EXPECT_EQ(diagram.block3DLook, before.block3DLook);
}

} // namespace
