/*
 * Operates the Access pages and the Font page of graphic object sheets through their widgets and
 * compares what they show with the object's fields. Each test first opens a terminal model,
 * because the model decides which fields and pages an object has, then adds an object, shows its
 * sheet and works the controls. Edits go from a page into the sheet's working copy, and reach the
 * object when the sheet is accepted. A case whose field or page the model does not offer is
 * skipped and does not fail.
 */
#include "core/DDataField.h"
#include "core/DFFont.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/objects/DiaFont.h"
#include "dialogs/objects/DiaInput.h"
#include "dialogs/objects/SecurityLevelPair.h"
#include "model/DGrChoiceTexts.h"
#include "model/DGrTerminalKinds.h"
#include "model/DGrValueKinds.h"
#include "terminals/Terminal.h"
#include "tests/support/ObjectSheetFixture.h"
#include "uikit/DialogBuilder.h"
#include "uikit/PropertySheetLaunchers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

bool Scalable(const Terminal& terminal)
{
    return terminal.HasScalableFonts();
}

using AccessFontPagesTest = ObjectSheetFixture;

TEST_F(AccessFontPagesTest, TheOperatorInputSwitchKeepsTheLevelPairInStepAndAtZero)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    DGrAnaNumeric& numeric = Add<DGrAnaNumeric>();
    DDataField* level = FindFieldOfKind(numeric, kKindSecurityLevel);
    ASSERT_NE(level, nullptr);
    if (!level->IsAvailable())
        GTEST_SKIP() << "the model offers no security level";
    DDataField& input = *numeric.FindField("Man");
    input.SetText("1");
    // Read back after SetText, so the comparison at the end uses the field's own spelling of the
    // value.
    const std::string inputOn = input.GetText();
    level->SetText("2");
    auto& page = Show<DiaInput>(numeric, "DiaGrAnaNumericInput");
    QComboBox& numbers = *page.GetLevelNumbers();
    QComboBox& names = *page.GetLevelNames();
    // The test relies on an entry's index being its level: level 2 is index 2, index 5 reads "5".
    // Nine entries with that numbering run from 0 to 8.
    ASSERT_EQ(numbers.count(), 9);
    EXPECT_EQ(numbers.currentText().toStdString(), "2");
    EXPECT_EQ(names.currentIndex(), 2);
    EXPECT_TRUE(numbers.isEnabled());
    EXPECT_EQ(page.GetInputCheck()->text().toStdString(), "&Enable operator input");

    // Either combo moves the other.
    numbers.setCurrentIndex(3);
    EXPECT_EQ(names.currentIndex(), 3);
    names.setCurrentIndex(5);
    EXPECT_EQ(numbers.currentText().toStdString(), "5");

    // Clearing the switch resets both to 0 and disables them; ticking it again keeps 0.
    page.GetInputCheck()->click();
    EXPECT_EQ(numbers.currentText().toStdString(), "0");
    EXPECT_EQ(names.currentIndex(), 0);
    EXPECT_FALSE(numbers.isEnabled());
    EXPECT_FALSE(names.isEnabled());
    EXPECT_FALSE(FindControl(page, 573)->isEnabled());
    page.GetInputCheck()->click();
    EXPECT_TRUE(numbers.isEnabled());
    EXPECT_EQ(numbers.currentText().toStdString(), "0");

    // The limits edits carry the copy's limits; OK stores the level through the sheet's bindings.
    numbers.setCurrentIndex(4);
    sheet->accept();
    EXPECT_EQ(level->GetText(), "4");
    // The switch was cleared and ticked again on the way, so the stored text must be back at its
    // starting value.
    EXPECT_EQ(input.GetText(), inputOn);
}

TEST_F(AccessFontPagesTest, EachAccessPageShowsItsRowsAndTheBannerReadsAcknowledge)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    // A 0 in firstEdit or secondEdit means there is no edit to look for. checkText may be set only
    // where check is true, since it is compared through GetInputCheck, which gives null on pages
    // without the box.
    struct Case
    {
        const char* pageClass;
        std::function<DGrObject&()> add;
        bool check;
        int firstEdit, secondEdit;
        const char* checkText;
    };
    const Case cases[] = {
        {"DiaInputMini", [this]() -> DGrObject& { return Add<DGrAnaSlide>(); }, true, 0, 0, "&Enable operator input"},
        {"DiaGrAnaNumericInput", [this]() -> DGrObject& { return Add<DGrAnaNumeric>(); }, true, 224, 225,
         "&Enable operator input"},
        {"DiaInputSecurity", [this]() -> DGrObject& { return Add<DGrMultipleChoice>(); }, false, 224, 225, nullptr},
        {"DiaLibTextInput", [this]() -> DGrObject& { return Add<DGrLibText>(); }, false, 223, 224, nullptr},
        {"DiaInputMini", [this]() -> DGrObject& { return Add<DGrAlarmBanner>(); }, true, 0, 0, "Enable acknowledge"},
    };
    for (const Case& c : cases) {
        DGrObject& object = c.add();
        sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(object.GetType()), object);
        auto* page = dynamic_cast<DiaInput*>(sheet->FindPage(c.pageClass));
        if (!page)
            continue;  // the model does not offer the page for this kind
        // DiaInputMini serves both the slider and the banner. The mode is set before the sheet is
        // shown, and the banner's caption becomes "Enable acknowledge" where the slider has the
        // operator input text.
        if (object.GetType() == kTypeGrAlarmBanner)
            page->SetAcknowledge(true);
        sheet->show();
        sheet->SetActivePage(page);
        EXPECT_EQ(page->GetInputCheck() != nullptr, c.check) << c.pageClass;
        if (c.checkText) {
            EXPECT_EQ(page->GetInputCheck()->text().toStdString(), c.checkText) << c.pageClass;
        }
        for (int id : {c.firstEdit, c.secondEdit}) {
            if (id) {
                EXPECT_NE(Control<QLineEdit>(*page, id), nullptr) << c.pageClass << " " << id;
            }
        }
        EXPECT_NE(Control<QComboBox>(*page, 608), nullptr);
        EXPECT_NE(Control<QComboBox>(*page, 609), nullptr);
        sheet->reject();
    }
}

TEST_F(AccessFontPagesTest, TheFontPageFollowsTheFieldAndTheTerminal)
{
    // The page's fixed and resizable modes can both be reached only on a terminal with scalable
    // fonts, so the model is found by ability and not by name.
    const std::uint32_t scalable = ModelWhere([](const Terminal& t) { return Scalable(t) && t.GetMaxColorIndex() >= 2; });
    if (!Open(scalable))
        GTEST_SKIP() << "no model with scalable fonts and colours";
    DGrAnaNumeric& numeric = Add<DGrAnaNumeric>();
    auto* font = dynamic_cast<DFFont*>(FindFieldOfKind(numeric, kKindFont));
    ASSERT_NE(font, nullptr);
    if (!font->IsAvailable())
        GTEST_SKIP() << "the model offers no font for the object";
    // A fixed size is stored first, so the page opens in fixed mode, where italic and the effects
    // are closed.
    font->SetSize("8x16");
    auto& page = Show<DiaFont>(numeric, "DiaFont");
    EXPECT_TRUE(page.GetFixed()->isChecked());
    EXPECT_EQ(page.GetSizeCombo()->currentText().toStdString(), "8x16");
    EXPECT_TRUE(page.GetSizeCombo()->isEnabled());
    EXPECT_FALSE(page.GetItalic()->isEnabled());
    EXPECT_FALSE(page.GetEffect(1)->isEnabled());
    // Only sizes the model accepts, never the free size.
    for (int i = 0; i < page.GetSizeCombo()->count(); ++i) {
        EXPECT_NE(page.GetSizeCombo()->itemText(i).toStdString(), "Resizable");
        EXPECT_TRUE(font->IsValidText(page.GetSizeCombo()->itemText(i).toStdString()));
    }

    // Resizable: style and effects open; leaving the page stores them into the copy only.
    page.GetResizable()->click();
    EXPECT_FALSE(page.GetSizeCombo()->isEnabled());
    EXPECT_TRUE(page.GetItalic()->isEnabled());
    EXPECT_TRUE(page.GetEffect(5)->isEnabled());
    page.GetItalic()->setChecked(true);
    // A button's index is not always the stored number: effect 2 gives relief 2, but effect 4
    // gives shadow 3. Both survive, so the second click does not undo the first.
    page.GetEffect(2)->click();
    page.GetEffect(4)->click();
    sheet->SetActivePage(sheet->FindPage("DiaGrAnaNumericInput"));
    // The copy has a font field of its own; font above still points into the object and shows the
    // old size.
    auto* copyFont = dynamic_cast<DFFont*>(FindFieldOfKind(sheet->GetWorkingCopy(), kKindFont));
    EXPECT_TRUE(copyFont->IsResizable());
    EXPECT_TRUE(copyFont->GetItalic());
    EXPECT_EQ(copyFont->GetRelief(), 2u);
    EXPECT_EQ(copyFont->GetShadow(), 3u);
    EXPECT_EQ(font->GetSizeText(), "8x16");  // the object waits for OK

    // Back to fixed with an empty size gives 8x8.
    sheet->SetActivePage(&page);
    // The text is emptied while the combo is still disabled, so the size seen after the click must
    // come from switching to fixed.
    page.GetSizeCombo()->setEditText({});
    page.GetFixed()->click();
    EXPECT_EQ(page.GetSizeCombo()->currentText().toStdString(), "8x8");
    sheet->accept();
    EXPECT_EQ(font->GetSizeText(), "8x8");
    EXPECT_EQ(font->GetWidth(), 8u);
}

TEST_F(AccessFontPagesTest, AResizableNameWithoutScalableFontsCountsAsAFixedSize)
{
    // A model without scalable fonts that offers the analog numeric a font.
    ASSERT_TRUE(Open(ModelNamed("TARVIK30_200")));
    // The premise is asserted because with scalable fonts Resizable would be a real mode and the
    // checks below would no longer apply.
    ASSERT_FALSE(Scalable(*CreateTerminal(ModelNamed("TARVIK30_200"))));
    DGrAnaNumeric* numeric = &Add<DGrAnaNumeric>();
    auto* font = dynamic_cast<DFFont*>(FindFieldOfKind(*numeric, kKindFont));
    if (font && !font->IsAvailable())
        font = nullptr;
    if (!font)
        GTEST_SKIP() << "no model without scalable fonts offers the object a font";
    // The text names the free size, which this terminal cannot show, so the page has to fall back
    // to fixed mode with the size combo open.
    font->SetSize("Resizable");
    auto& page = Show<DiaFont>(*numeric, "DiaFont");
    EXPECT_TRUE(page.GetFixed()->isChecked());
    EXPECT_TRUE(page.GetSizeCombo()->isEnabled());
    EXPECT_FALSE(page.GetResizable()->isEnabled());
    EXPECT_FALSE(page.GetUnderline()->isEnabled());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(page.GetEffect(i)->isEnabled());
    sheet->reject();
}

} // namespace
