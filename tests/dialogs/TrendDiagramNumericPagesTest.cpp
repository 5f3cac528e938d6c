#include "adapters/core/TObject.h"
#include "core/DDataField.h"
#include "core/DIOValue.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/objects/CDiaOffsetGainCalc.h"
#include "dialogs/objects/DiaGrDiagramInput.h"
#include "dialogs/objects/DiaGrDiagramPages.h"
#include "dialogs/objects/DiaGrNumericGeneral.h"
#include "dialogs/objects/DiaGrTrendPages.h"
#include "dialogs/objects/PageRows.h"
#include "model/DGrDiagram.h"
#include "model/DGrTrend.h"
#include "model/DGrValueKinds.h"
#include "model/TGrDiagramRules.h"
#include "model/TGrTrendRules.h"
#include "model/DLogger.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/AdapterKind.h"
#include "terminals/TARVIK70_410.h"
#include "tests/support/ObjectSheetFixture.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr const char* kBadSignal = "Q##";

const TGrTrendRules* TrendRulesOf(const Terminal& terminal)
{
    return TGrTrendRules::Of(const_cast<Terminal&>(terminal));
}

const TGrDiagramRules* DiagramRulesOf(const Terminal& terminal)
{
    if (!terminal.HasAdapterKind(AdapterKind::GrDiagram))
        return nullptr;
    if (const auto* rules = dynamic_cast<const TGrDiagramRules*>(terminal.GetAdapter(AdapterKind::GrDiagram)))
        return rules;
    return TGrDiagramRules::Variant(terminal.GetAdapterVariantName(AdapterKind::GrDiagram));
}

std::uint32_t TrendModel(unsigned curves, bool integerLimits)
{
    return ModelWhere([=](const Terminal& t) {
        const TGrTrendRules* rules = TrendRulesOf(t);
        return rules && rules->GetCurveCount() == curves && rules->HasIntegerLimits() == integerLimits;
    });
}

std::uint32_t DiagramModel(unsigned curves)
{
    return ModelWhere([=](const Terminal& t) {
        const TGrDiagramRules* rules = DiagramRulesOf(t);
        return rules && rules->GetCurveCount() == curves;
    });
}

// A model of the later line whose trend is the oldest family's, the one that keeps its Y limits as
// integers (the program builds no model of that line itself).
class IntegerTrendModel final : public TARVIK70_410
{
protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return kind == AdapterKind::GrTrend ? "TOGrTrend" : TARVIK70_410::GetAdapterVariant(kind);
    }
};

class TrendDiagramNumericPagesTest : public ObjectSheetFixture
{
protected:
    bool OpenIntegerTrendModel()
    {
        if (!Open(ModelNamed("TARVIK70_410")))
            return false;
        Project().SetTerminal(std::make_unique<IntegerTrendModel>(), true);
        return DGrTrend::HasIntegerLimits();
    }

    // Types into an edit of the page as the user would.
    static void Type(QWidget& page, int id, const char* text)
    {
        auto* edit = Control<QLineEdit>(page, id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }

    // The last message the user was told, for failure output.
    std::string Told() const { return m_user.Messages().empty() ? std::string() : m_user.Messages().back().text; }

    // A signal the driver refuses, held by the field as it came from a file.
    static void SpoilSignal(DIOValue& field) { field.SetText(kBadSignal); }

    // Runs `during` on the calculator once it is shown, then ends it with OK.
    static void WhenCalculatorShown(std::function<void(CDiaOffsetGainCalc&)> during)
    {
        QTimer::singleShot(0, [during] {
            auto* calculator = qobject_cast<CDiaOffsetGainCalc*>(QApplication::activeModalWidget());
            if (!calculator)
                return;
            during(*calculator);
            calculator->accept();
        });
    }

    // A trend with a name of its own: the later models refuse a trend without one.
    DGrTrend& AddTrend()
    {
        DGrTrend& trend = Add<DGrTrend>();
        trend.GetName().SetText("T" + std::to_string(++m_trends));
        return trend;
    }

    RecordingUserInteraction m_user;
    int m_trends = 0;
};

// ---- every kind ----

TEST_F(TrendDiagramNumericPagesTest, EachKindStoresOnOkKeepsAllOnCancelAndRefusesABadValue)
{
    struct Case
    {
        std::uint32_t model;
        std::function<DGrObject&()> add;
        const char* pageClass;
        int edit;
        const char* key;
        const char* typed;
        const char* refused;
    };
    const std::uint32_t tarvik = ModelNamed("TARVIK70_410");
    const Case cases[] = {
        {TrendModel(6, false), [this]() -> DGrObject& { return AddTrend(); }, "DiaGrTrendGeneral", 235,
         "XSampleCount", "77", "99999"},
        {DiagramModel(2), [this]() -> DGrObject& { return Add<DGrDiagram>(); }, "DiaGrDiagramCurves", 551, "RegCount",
         "7", "0"},
        {tarvik, [this]() -> DGrObject& { return Add<DGrAnaNumeric>(); }, "DiaGrAnaNumericGeneral", 222, "Positions",
         "6", nullptr},
        {tarvik, [this]() -> DGrObject& { return Add<DGrNumericTable>(); }, "DiaGrNumericTableGeneral", 228,
         "Columns", "3", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageClass);
        ASSERT_TRUE(Open(c.model));
        for (bool isNew : {false, true}) {
            // OK stores the typed value and marks the project.
            DGrObject& object = c.add();
            DDataField& field = *FindFieldOfKey(object, c.key);
            const std::string before = field.GetText();
            Project().SetModified(false);
            sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(object.GetType()), object);
            sheet->SetNewObject(isNew);
            sheet->show();
            GraphicSheetPage* page = sheet->FindPage(c.pageClass);
            ASSERT_NE(page, nullptr);
            sheet->SetActivePage(page);
            Type(*page, c.edit, c.typed);
            sheet->accept();
            EXPECT_EQ(sheet->result(), QDialog::Accepted) << Told();
            EXPECT_EQ(field.GetText(), c.typed);
            EXPECT_TRUE(Project().IsModified());

            // Cancel keeps the object and the project as they were.
            Project().SetModified(false);
            const std::string stored = field.GetText();
            sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(object.GetType()), object);
            sheet->show();
            sheet->SetActivePage(sheet->FindPage(c.pageClass));
            Type(*sheet->FindPage(c.pageClass), c.edit, before == "1" ? "2" : "1");
            sheet->reject();
            EXPECT_EQ(field.GetText(), stored);
            EXPECT_FALSE(Project().IsModified());
        }

        // A value the field refuses is told, and the sheet stays open on it.
        DGrObject& object = c.add();
        const std::string before = FindFieldOfKey(object, c.key)->GetText();
        sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(object.GetType()), object);
        sheet->show();
        GraphicSheetPage* page = sheet->FindPage(c.pageClass);
        sheet->SetActivePage(page);
        // No number at all when the field takes any number.
        if (c.refused)
            Type(*page, c.edit, c.refused);
        else
            Type(*page, 226, "--");
        const std::size_t told = m_user.Messages().size();
        sheet->accept();
        EXPECT_NE(sheet->result(), QDialog::Accepted);
        EXPECT_GT(m_user.Messages().size(), told);
        EXPECT_EQ(sheet->GetActivePage(), page);
        EXPECT_EQ(FindFieldOfKey(object, c.key)->GetText(), before);
        sheet->reject();
    }
}

// The positions of a number stop where the model's do (the display's text columns, at most 20),
// not at the field's own 65535: the sheet tells the broken limit and stays open.
TEST_F(TrendDiagramNumericPagesTest, PositionsStopAtTheModelsLimit)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    struct Case
    {
        const char* pageClass;
        std::function<DGrObject&()> add;
    };
    const Case cases[] = {
        {"DiaGrAnaNumericGeneral", [this]() -> DGrObject& { return Add<DGrAnaNumeric>(); }},
        {"DiaGrNumericTableGeneral", [this]() -> DGrObject& { return Add<DGrNumericTable>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageClass);
        DGrObject& object = c.add();
        for (const char* typed : {"21", "99", "20"}) {
            SCOPED_TRACE(typed);
            const bool taken = std::string(typed) == "20";
            sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(object.GetType()), object);
            sheet->show();
            GraphicSheetPage* page = sheet->FindPage(c.pageClass);
            ASSERT_NE(page, nullptr);
            sheet->SetActivePage(page);
            Type(*page, 222, typed);
            m_user.Clear();
            sheet->accept();
            EXPECT_EQ(sheet->result() == QDialog::Accepted, taken) << Told();
            EXPECT_EQ(Told(), taken ? "" : "Value is too large: Positions");
            EXPECT_EQ(FindFieldOfKey(object, "Positions")->GetText(), taken ? "20" : "5");
            sheet->reject();
        }
    }
}

// ---- trend ----

TEST_F(TrendDiagramNumericPagesTest, TrendCurvesAboveTheModelsCountAreDisabledUntouchedAndUnchecked)
{
    for (unsigned curves : {2u, 6u}) {
        SCOPED_TRACE(curves);
        const std::uint32_t model = ModelWhere([curves](const Terminal& t) {
            const TGrTrendRules* rules = TrendRulesOf(t);
            return rules && rules->GetCurveCount() == curves;
        });
        ASSERT_TRUE(Open(model));
        DGrTrend& trend = AddTrend();
        for (int curve = 2; curve < DGrTrend::kCurves; ++curve) {
            trend.GetOffset(curve).SetText("4.5");
            if (curves == 2)
                SpoilSignal(trend.GetCurveIO(curve));
        }
        const std::string offsetBefore = trend.GetOffset(2).GetText();
        auto& page = Show<DiaGrTrendCurves>(trend, "DiaGrTrendCurves");
        for (int curve = 0; curve < DGrTrend::kCurves; ++curve) {
            const bool active = unsigned(curve) < curves;
            constexpr int kOffsetEdits[] = {234, 236, 230, 232, 1477, 228};
            constexpr int kAddressEdits[] = {342, 1466, 348, 354, 360, 366};
            EXPECT_EQ(FindControl(page, kAddressEdits[curve])->isEnabled(), active) << curve;
            EXPECT_EQ(FindControl(page, kOffsetEdits[curve])->isEnabled(), active) << curve;
            EXPECT_NE(DiaGrTrend::GetCurveBinder(*sheet, curve), nullptr);
        }
        // The larger models give each curve its own colour.
        EXPECT_EQ(FindControl(page, 880)->isEnabled(), Project().GetTerminal()->IsOption50());
        EXPECT_FALSE(FindControl(page, 881)->isEnabled() && curves == 2);
        Control<QLineEdit>(page, 230)->setText(QStringLiteral("9"));
        Type(page, 234, "1.5");
        sheet->accept();
        ASSERT_EQ(sheet->result(), QDialog::Accepted) << Told();
        EXPECT_DOUBLE_EQ(trend.GetOffset(0).GetValue(), 1.5);
        if (curves == 2) {
            EXPECT_EQ(trend.GetOffset(2).GetText(), offsetBefore);
            EXPECT_EQ(trend.GetCurveIO(2).GetText(), kBadSignal);
        } else {
            EXPECT_DOUBLE_EQ(trend.GetOffset(2).GetValue(), 9.0);
        }
    }
}

TEST_F(TrendDiagramNumericPagesTest, IntegerLimitsShowTheIntegerEditorsAndTakeAMinusOnlyInTheLimits)
{
    ASSERT_TRUE(OpenIntegerTrendModel());
    DGrTrend& trend = AddTrend();
    auto& page = Show<DiaGrTrendGeneral>(trend, "DiaGrTrendGeneral");
    for (int id : {224, 225, 228, 229})
        EXPECT_FALSE(FindControl(page, id)->isVisible()) << id;
    for (int id : {691, 692, 528, 690})
        EXPECT_TRUE(FindControl(page, id)->isVisible()) << id;
    struct Typed
    {
        int id;
        const char* typed;
        const char* shown;
    };
    for (const Typed& t : {Typed{691, "-5", "-5"}, Typed{692, "-2", "-2"}, Typed{528, "-3", "3"},
                           Typed{690, "-1", "1"}}) {
        Type(page, t.id, t.typed);
        EXPECT_EQ(Control<QLineEdit>(page, t.id)->text().toStdString(), t.shown) << t.id;
    }
    Type(page, 692, "100");
    sheet->accept();
    ASSERT_EQ(sheet->result(), QDialog::Accepted) << Told();
    EXPECT_DOUBLE_EQ(trend.GetMinValue().GetValue(), -5.0);
    EXPECT_DOUBLE_EQ(trend.GetScaleDiv().GetValue(), 3.0);
}

TEST_F(TrendDiagramNumericPagesTest, ATrendNameInUseIsRefusedOnGeneralAndAnEmptyNameNever)
{
    ASSERT_TRUE(Open(TrendModel(6, false)));
    DGrTrend& other = AddTrend();
    DGrTrend& trend = AddTrend();
    if (!trend.GetName().IsAvailable())
        GTEST_SKIP() << "the model's trends have no name";
    // Two empty names are no duplicates (the model may still want a name).
    other.GetName().SetText("");
    trend.GetName().SetText("");
    sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(kTypeGrTrend), trend);
    sheet->show();
    sheet->accept();
    EXPECT_NE(Told(), "Name is not unique");
    sheet->reject();

    other.GetName().SetText("Oven");
    trend.GetName().SetText("Plant");
    auto logger = std::make_unique<DLogger>();
    FindFieldOfKey(*logger, "Name")->SetText("Log1");
    Project().Get<DContainer>(DProject::kLoggers)->AddTail(std::move(logger));
    for (const char* taken : {"Oven", "Log1"}) {
        SCOPED_TRACE(taken);
        auto& shown = Show<DiaGrTrendGeneral>(trend, "DiaGrTrendGeneral");
        Type(shown, 328, taken);
        sheet->SetActivePage(sheet->FindPage("DiaGrTrendCurves"));
        const std::size_t told = m_user.Messages().size();
        sheet->accept();
        EXPECT_NE(sheet->result(), QDialog::Accepted);
        ASSERT_GT(m_user.Messages().size(), told);
        EXPECT_EQ(m_user.Messages().back().text, "Name is not unique: Name");
        EXPECT_EQ(sheet->GetActivePage(), &shown);
        EXPECT_EQ(sheet->focusWidget(), FindControl(shown, 328));
        EXPECT_EQ(trend.GetName().GetText(), "Plant");
    }
    auto& page = *dynamic_cast<DiaGrTrendGeneral*>(sheet->FindPage("DiaGrTrendGeneral"));
    Type(page, 328, "oven");  // names compare exactly
    sheet->accept();
    EXPECT_EQ(sheet->result(), QDialog::Accepted) << Told();
    EXPECT_EQ(trend.GetName().GetText(), "oven");
}

TEST_F(TrendDiagramNumericPagesTest, AnInvalidCurveSignalOnANeverOpenedPageIsFoundAndShown)
{
    ASSERT_TRUE(Open(TrendModel(6, false)));
    DGrTrend& trend = AddTrend();
    SpoilSignal(trend.GetCurveIO(1));
    sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(kTypeGrTrend), trend);
    sheet->show();
    const std::size_t told = m_user.Messages().size();
    sheet->accept();
    EXPECT_NE(sheet->result(), QDialog::Accepted);
    EXPECT_GT(m_user.Messages().size(), told);
    auto* curves = dynamic_cast<DiaGrTrendCurves*>(sheet->GetActivePage());
    ASSERT_NE(curves, nullptr) << "the Curves page comes forward";
    EXPECT_EQ(sheet->focusWidget(), FindControl(*curves, 1466));
    sheet->reject();

    // A good signal on a page never opened comes back from OK as it was.
    trend.GetCurveIO(1).SetText("D100:BCD32");
    sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(kTypeGrTrend), trend);
    sheet->show();
    sheet->accept();
    ASSERT_EQ(sheet->result(), QDialog::Accepted) << Told();
    EXPECT_EQ(trend.GetCurveIO(1).GetText(), "D100:BCD32");
}

TEST_F(TrendDiagramNumericPagesTest, CalcOffersTheChangedMinimumAndReturnsTheRangeAsIntegers)
{
    ASSERT_TRUE(OpenIntegerTrendModel());
    DGrTrend& trend = AddTrend();
    auto& general = Show<DiaGrTrendGeneral>(trend, "DiaGrTrendGeneral");
    Type(general, 691, "-5");
    Type(general, 692, "50");
    auto* curves = dynamic_cast<DiaGrTrendCurves*>(sheet->FindPage("DiaGrTrendCurves"));
    sheet->SetActivePage(curves);
    std::string offered;
    WhenCalculatorShown([&offered](CDiaOffsetGainCalc& calculator) {
        offered = calculator.Edit(CDiaOffsetGainCalc::kPanelLow)->text().toStdString();
        calculator.Edit(CDiaOffsetGainCalc::kPanelLow)->setText(QStringLiteral("12.7"));
        calculator.Edit(CDiaOffsetGainCalc::kOffset)->setText(QStringLiteral("2"));
    });
    // The oldest families scale no curve (the button is disabled there); the calculator still works
    // on the integer limits.
    curves->OnCalc(0);
    EXPECT_EQ(offered, "-5");
    EXPECT_EQ(Control<QLineEdit>(*curves, 234)->text().toStdString(), "2");
    sheet->SetActivePage(&general);
    EXPECT_EQ(Control<QLineEdit>(general, 691)->text().toStdString(), "12");
    sheet->accept();
    ASSERT_EQ(sheet->result(), QDialog::Accepted) << Told();
    EXPECT_DOUBLE_EQ(trend.GetMinValue().GetValue(), 12.0);
    EXPECT_DOUBLE_EQ(trend.GetMaxValue().GetValue(), 50.0);
}

// ---- diagram ----

TEST_F(TrendDiagramNumericPagesTest, AOneCurveDiagramLeavesCurveTwoAsStored)
{
    if (!Open(DiagramModel(1)))
        GTEST_SKIP() << "no one-curve diagram";
    DGrDiagram& diagram = Add<DGrDiagram>();
    diagram.GetRegCount(1).SetText("9");
    diagram.GetGraphName(1).SetText("Second");
    SpoilSignal(diagram.GetXIO(1));
    auto& page = Show<DiaGrDiagramCurves>(diagram, "DiaGrDiagramCurves");
    EXPECT_FALSE(FindControl(page, 553)->isEnabled());
    EXPECT_FALSE(FindControl(page, 346)->isEnabled());
    EXPECT_TRUE(FindControl(page, 942)->isEnabled()) << "its frame stays";
    EXPECT_EQ(DiaGrDiagram::GetXSignalBinder(*sheet, 1), nullptr);
    Type(page, 551, "4");
    sheet->accept();
    ASSERT_EQ(sheet->result(), QDialog::Accepted) << Told();
    EXPECT_EQ(diagram.GetRegCount(0).GetText(), "4");
    EXPECT_EQ(diagram.GetRegCount(1).GetText(), "9");
    EXPECT_EQ(diagram.GetGraphName(1).GetText(), "Second");
    EXPECT_EQ(diagram.GetXIO(1).GetText(), kBadSignal);
}

TEST_F(TrendDiagramNumericPagesTest, ValueFormRadiosFollowWhatEachCurveAccepts)
{
    ASSERT_TRUE(Open(DiagramModel(2)));
    DGrDiagram& diagram = Add<DGrDiagram>();
    auto& page = Show<DiaGrDiagramCurves>(diagram, "DiaGrDiagramCurves");
    const int radios[2][2] = {{547, 548}, {549, 554}};
    for (int curve = 0; curve < 2; ++curve) {
        auto& form = static_cast<DEnumerated&>(diagram.GetField(kDgValueForm, curve));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(FindControl(page, radios[curve][i])->isEnabled(), form.IsChoiceAvailable(std::uint32_t(i + 1)))
                << curve << " " << i;
    }
    sheet->reject();
}

TEST_F(TrendDiagramNumericPagesTest, TheDiagramAccessPageComesOnlyWithTheCursorSignal)
{
    for (unsigned curves : {1u, 2u}) {
        if (!Open(DiagramModel(curves)))
            continue;
        DGrDiagram& diagram = Add<DGrDiagram>();
        sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(kTypeGrDiagram), diagram);
        const bool cursor = diagram.GetField(kDgCurrentCursorIO).IsAvailable();
        EXPECT_EQ(sheet->FindPage("DiaGrDiagramDynamics") != nullptr, cursor) << curves;
        EXPECT_EQ(DiaGrDiagram::GetCurrentCursorBinder(*sheet) != nullptr, cursor) << curves;
        EXPECT_EQ(DiaGrDiagram::GetCurrentCurveBinder(*sheet) != nullptr, cursor) << curves;
        sheet.reset();
    }
}

TEST_F(TrendDiagramNumericPagesTest, AnInvalidXSignalOnANeverOpenedCurvesPageIsFound)
{
    ASSERT_TRUE(Open(DiagramModel(2)));
    DGrDiagram& diagram = Add<DGrDiagram>();
    SpoilSignal(diagram.GetXIO(0));
    sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(kTypeGrDiagram), diagram);
    sheet->show();
    sheet->accept();
    EXPECT_NE(sheet->result(), QDialog::Accepted);
    auto* curves = dynamic_cast<DiaGrDiagramCurves*>(sheet->GetActivePage());
    ASSERT_NE(curves, nullptr);
    EXPECT_EQ(sheet->focusWidget(), FindControl(*curves, 342));
    sheet->reject();
}

// ---- numeric ----

TEST_F(TrendDiagramNumericPagesTest, TheTableAccessPageResetsTheLevelWhenInputIsOff)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    DGrNumericTable& table = Add<DGrNumericTable>();
    DDataField* level = FindFieldOfKey(table, "SecurityLevel");
    if (!level || !level->IsAvailable())
        GTEST_SKIP() << "the model offers no security level";
    FindFieldOfKey(table, "Man")->SetText("1");
    level->SetText("3");
    auto& page = Show<DiaGrDiagramInput>(table, "DiaGrDiagramInput");
    EXPECT_EQ(page.GetLevelNumbers()->currentText().toStdString(), "3");
    EXPECT_EQ(page.GetLevelNames()->currentIndex(), 3);
    Control<QCheckBox>(page, 336)->click();
    EXPECT_EQ(page.GetLevelNumbers()->currentText().toStdString(), "0");
    EXPECT_FALSE(page.GetLevelNames()->isEnabled());
    sheet->accept();
    ASSERT_EQ(sheet->result(), QDialog::Accepted) << Told();
    EXPECT_EQ(level->GetText(), "0");
}

TEST_F(TrendDiagramNumericPagesTest, CalcBeforeTheAccessPageWasOpenedUsesTheStoredLimits)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    for (std::uint32_t type : {kTypeGrNumericTable, kTypeGrAnaNumeric}) {
        SCOPED_TRACE(type);
        DGrObject& object = type == kTypeGrNumericTable ? static_cast<DGrObject&>(Add<DGrNumericTable>())
                                                        : static_cast<DGrObject&>(Add<DGrAnaNumeric>());
        FindFieldOfKey(object, "MinValue")->SetText("10");
        FindFieldOfKey(object, "MaxValue")->SetText("90");
        sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(type), object);
        sheet->show();
        GraphicSheetPage* general = sheet->GetPage(0) ? dynamic_cast<GraphicSheetPage*>(sheet->GetPage(0)) : nullptr;
        ASSERT_NE(general, nullptr);
        Type(*general, 226, "0");
        Type(*general, 227, "1");
        std::string offered;
        WhenCalculatorShown([&offered](CDiaOffsetGainCalc& calculator) {
            offered = calculator.Edit(CDiaOffsetGainCalc::kPanelLow)->text().toStdString();
            calculator.Edit(CDiaOffsetGainCalc::kPanelHigh)->setText(QStringLiteral("80"));
        });
        Control<QPushButton>(*general, 341)->click();
        EXPECT_EQ(offered, "10");
        CPropertyPageGeneral* access = nullptr;
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (Control<QLineEdit>(*sheet->GetPage(i), 225) && sheet->GetPage(i) != general)
                access = sheet->GetPage(i);
        sheet->SetActivePage(sheet->FindPage(type == kTypeGrNumericTable ? "DiaGrDiagramInput"
                                                                          : "DiaGrAnaNumericInput"));
        access = sheet->GetActivePage();
        EXPECT_EQ(Control<QLineEdit>(*access, 225)->text().toStdString(), "80");
        sheet->accept();
        ASSERT_EQ(sheet->result(), QDialog::Accepted) << Told();
        EXPECT_DOUBLE_EQ(std::stod(FindFieldOfKey(object, "MaxValue")->GetText()), 80.0);
    }
}

TEST_F(TrendDiagramNumericPagesTest, AnInvalidNumericSignalWarnsOnLeavingAndOkIsRefused)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    DGrAnaNumeric& numeric = Add<DGrAnaNumeric>();
    auto& page = Show<DiaGrNumericGeneral>(numeric, "DiaGrAnaNumericGeneral");
    Type(page, 338, kBadSignal);
    const std::size_t told = m_user.Messages().size();
    GraphicSheetPage* access = sheet->FindPage("DiaGrAnaNumericInput");
    ASSERT_NE(access, nullptr);
    sheet->SetActivePage(access);
    EXPECT_GT(m_user.Messages().size(), told) << "a warning";
    EXPECT_EQ(sheet->GetActivePage(), access) << "the tab changes";
    sheet->accept();
    EXPECT_NE(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(sheet->GetActivePage(), &page);
    EXPECT_TRUE(FindFieldOfKey(numeric, "IO")->GetText().empty());
    sheet->reject();
}

TEST_F(TrendDiagramNumericPagesTest, ALeftAlignmentShowsNoRadioAndIsKept)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    DGrAnaNumeric& numeric = Add<DGrAnaNumeric>();
    DDataField& adjust = *FindFieldOfKey(numeric, "Adjust");
    adjust.SetText("Left");
    const std::string left = adjust.GetText();
    auto& page = Show<DiaGrNumericGeneral>(numeric, "DiaGrAnaNumericGeneral");
    EXPECT_FALSE(Control<QRadioButton>(page, 566)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(page, 412)->isChecked());
    sheet->accept();
    ASSERT_EQ(sheet->result(), QDialog::Accepted) << Told();
    EXPECT_EQ(adjust.GetText(), left);
}

} // namespace
