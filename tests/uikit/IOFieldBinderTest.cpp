/*
 * Drives IOFieldBinder, which ties a DIOValue to the widgets of one I/O address: the address edit,
 * data type list, name and scaling values. The fixture lays real widgets out in a window and
 * imitates the user with focus events and list choices. Bind attaches the field and loads it,
 * UpdateData(true) writes the widgets back, and Validate checks the address with the driver of the
 * current project. One group of tests uses the simulation driver, the other a small driver written
 * here that has two fixed-scale types. The project must be registered before Bind, because loading
 * already asks the driver.
 */
#include "core/DIOValue.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "drivers/DriverDll.h"
#include "tests/core/KernelFixtures.h"
#include "tests/project/DriverProject.h"
#include "uikit/IOFieldBinder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Both fixed-scale types lie above 256, so they are listed only under a model that supports driver
// download. The 16-bit type lies below and needs no such model.
constexpr std::uint32_t kFixedA = 0x1000;
constexpr std::uint32_t kFixedB = 0x2000;
constexpr std::uint32_t kInt16 = 0x10;

// A driver whose addresses are "<base>" or "<base>:<type>", with a plain and two fixed-scale types.
class FixedScaleDriver final : public ControllerAddressing
{
public:
    // An empty address is accepted along with anything that begins with D. The result is a number
    // used as a flag, 1 for accepted and 0 for refused.
    std::uint16_t ValidateIO(const std::string& address) override { return address.empty() || address[0] == 'D'; }
    bool IOToConvNotation(const std::string&, std::string&) override { return false; }
    bool IOFromConvNotation(const std::string&, std::string&) override { return false; }
    // Cuts the address at the first colon: "D5:INT16" gives base "D5" and type 0x10. Without a
    // colon the whole text is the base and the type is 0, which also stands for a type name the
    // driver does not know. The outputs are left untouched when the address is refused.
    bool SplitIO(const std::string& address, std::string& base, std::uint32_t& dataType, std::uint16_t& number) override
    {
        if (address.empty() || address[0] != 'D')
            return false;
        const auto colon = address.find(':');
        base = address.substr(0, colon);
        dataType = colon == std::string::npos ? 0 : TypeOf(address.substr(colon + 1));
        number = 0;
        return true;
    }
    // The reverse of SplitIO: "D5" with type 0x10 becomes "D5:INT16", and type 0 gives the base
    // alone, with no colon.
    bool BuildIO(const std::string& base, std::uint32_t dataType, std::uint16_t, std::string& result) override
    {
        result = dataType ? base + ":" + NameOf(dataType) : base;
        return true;
    }
    std::uint16_t AddressBase(const std::string&) override { return 10; }
    bool IsDigital(const std::string&) override { return false; }
    bool IsAnalog(const std::string&) override { return true; }
    bool AddIO(const std::string&, std::int32_t, std::string&) override { return false; }
    bool SubtractIO(const std::string&, const std::string&, std::uint32_t&) override { return false; }
    bool CmpIO(const std::string&, const std::string&, std::int16_t&) override { return false; }
    // A type is supported exactly when NameOf has a name for it, so type 0 is not.
    std::uint16_t IsDatatypeSupported(const std::string&, std::uint32_t dataType) override
    {
        return !NameOf(dataType).empty();
    }
    bool GetDatatypeString(std::uint32_t dataType, std::string& name, std::string& display, std::uint16_t& order) override
    {
        name = display = NameOf(dataType);
        // Sorts by the type number: 0x10 gives 1, 0x1000 gives 256 and 0x2000 gives 512. INT16
        // therefore comes first in the list, ahead of FIXA and FIXB.
        order = static_cast<std::uint16_t>(dataType >> 4);
        return !name.empty();
    }

private:
    static std::string NameOf(std::uint32_t type)
    {
        return type == kInt16 ? "INT16" : type == kFixedA ? "FIXA" : type == kFixedB ? "FIXB" : "";
    }
    static std::uint32_t TypeOf(const std::string& name)
    {
        for (std::uint32_t type : {kInt16, kFixedA, kFixedB})
            if (NameOf(type) == name)
                return type;
        return 0;
    }
};

class FixedScaleProject : public DriverProject
{
public:
    // Only slot 1 has a driver. The project keeps ownership and hands out a pointer to its own
    // member.
    ControllerAddressing* GetControllerDriver(unsigned slot) override { return slot == 1 ? &driver : nullptr; }
    FixedScaleDriver driver;
};

// The controls of one I/O address in a window, as a dialog lays them out.
class IOFieldBinderTest : public KernelTest
{
protected:
    IOFieldBinderTest()
    {
        auto* layout = new QVBoxLayout(&m_window);
        // Adding a control to the layout makes it a child of m_window, which then deletes it. The
        // fixture must not delete these pointers itself.
        for (QWidget* control : std::initializer_list<QWidget*>{m_edit, m_button, m_index, m_types, m_name, m_offset,
                                                                m_gain, m_low, m_high})
            layout->addWidget(control);
        // Editable lists let a test put in free text, as a user who types a type name would.
        m_index->setEditable(true);
        m_types->setEditable(true);
    }

    // Attaches the widgets first, then the scaling part, and loads last, so that UpdateData(false)
    // finds every control it may have to fill. Null stands for controls this window does not have.
    // A test that wants to see scaling texts kept must set them before calling this.
    void Bind(DIOValue& field)
    {
        m_binder.Attach(nullptr, m_edit, m_button, m_index, m_types, m_name, &field);
        m_binder.SetScalingControls(m_offset, m_gain, nullptr, nullptr, nullptr, m_low, m_high, true, nullptr, nullptr,
                                    &m_gainValue, &m_offsetValue, &m_lowValue, &m_highValue, nullptr, nullptr);
        m_binder.UpdateData(false);
    }

    // The user leaves the address edit.
    void LeaveAddressEdit()
    {
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        // Sent straight to the edit, so the reaction runs before this returns and does not depend
        // on the window being shown or active.
        QCoreApplication::sendEvent(m_edit, &leave);
    }

    // The user picks a data type from the list.
    void ChooseType(const QString& name)
    {
        QFocusEvent enter(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(m_types, &enter);
        const int row = m_types->findText(name);
        ASSERT_GE(row, 0) << name.toStdString();
        m_types->setCurrentIndex(row);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is raised by hand.
        Q_EMIT m_types->activated(row);
    }

    QWidget m_window;
    CIOEdit* m_edit = new CIOEdit;
    CIOButton* m_button = new CIOButton;
    QComboBox* m_index = new QComboBox;
    QComboBox* m_types = new QComboBox;
    QLineEdit* m_name = new QLineEdit;
    QLineEdit* m_offset = new QLineEdit;
    QLineEdit* m_gain = new QLineEdit;
    QLineEdit* m_low = new QLineEdit;
    QLineEdit* m_high = new QLineEdit;
    // Start values that are easy to recognise: a gain still at 5 after loading shows that the
    // binder did not replace it with a default.
    double m_gainValue = 5, m_offsetValue = 7, m_lowValue = -1, m_highValue = -1;
    // Declared last and so destroyed first, while the window and its controls still exist.
    IOFieldBinder m_binder;
};

// Slot 1 holds the simulation driver with its names.
class DemoBinderTest : public IOFieldBinderTest
{
protected:
    DemoBinderTest() { m_project.LoadDriver(1, "DEMO32", "DEMO", "DEMO"); }

    DriverProject m_project;
    // Makes the project the one the binder asks for drivers. Declared after m_project, it is
    // withdrawn before the project is destroyed.
    ScopedProjectServices m_services{&m_project};
};

// Leaving the edit triggers the lookup: the typed name "Start" moves to the name edit and its
// address M0 takes its place. The field is checked only after UpdateData(true), which writes both
// parts.
TEST_F(DemoBinderTest, ATypedNameBecomesItsAddressAndIsStoredWithIt)
{
    DIOValue field;
    field.SetController(1);
    Bind(field);
    EXPECT_EQ(m_button->ColorIndex(), 0);
    EXPECT_FALSE(m_index->isEnabled());  // the model has no index registers
    EXPECT_EQ(m_index->count(), 0);

    m_edit->setText(QStringLiteral("Start"));
    LeaveAddressEdit();
    EXPECT_EQ(m_edit->text(), QStringLiteral("M0"));
    EXPECT_EQ(m_name->text(), QStringLiteral("Start"));
    EXPECT_TRUE(m_binder.Validate());
    ASSERT_TRUE(m_binder.UpdateData(true));
    EXPECT_EQ(field.GetText(), "M0");
    EXPECT_EQ(field.GetName(), "Start");
}

// The data type list finds a typed type's name whatever its letter case.
TEST_F(DemoBinderTest, TheDataTypeListFindsATypeInAnyLetterCase)
{
    DIOValue field;
    field.SetText("D10:FLOAT");
    Bind(field);
    m_types->setEditText(QStringLiteral("16-BIT SIGNED"));
    QFocusEvent enter(QEvent::FocusIn, Qt::TabFocusReason);
    // Focus entering the list is what matches the typed text to a row. The row's own spelling then
    // replaces the capitals.
    QCoreApplication::sendEvent(m_types, &enter);
    EXPECT_GE(m_types->currentIndex(), 0);
    EXPECT_EQ(m_types->currentText(), QStringLiteral("16-bit signed"));
    ASSERT_TRUE(m_binder.UpdateData(true));
    EXPECT_EQ(field.GetDataType(), 0x10u);
}

// Loading splits "D10:FLOAT" into the address D10 and a type row but leaves low, high and gain
// alone, since they may hold the user's own scaling. Only choosing a type brings in the driver's
// values.
TEST_F(DemoBinderTest, LoadingKeepsTheScalingAndChoosingATypeTakesTheDriversDefaults)
{
    DIOValue field;
    field.SetText("D10:FLOAT");
    m_low->setText(QStringLiteral("3"));
    m_high->setText(QStringLiteral("4"));
    Bind(field);
    EXPECT_EQ(m_edit->text(), QStringLiteral("D10"));
    EXPECT_EQ(m_name->text(), QStringLiteral("Pressure"));
    EXPECT_EQ(m_types->currentText(), QStringLiteral("32-bit floating point"));
    EXPECT_EQ(m_low->text(), QStringLiteral("3"));
    EXPECT_EQ(m_gainValue, 5);

    ChooseType(QStringLiteral("16-bit signed"));
    DriverDll::DatatypeInfo info;
    // The expected numbers are read from the driver itself, so the test does not depend on the
    // particular limits it reports. They must reach both the edits and the bound variables.
    ASSERT_TRUE(dynamic_cast<DriverDll*>(m_project.GetControllerDriver(1))->GetDatatypeInfo(0x10, info));
    EXPECT_EQ(m_low->text().toDouble(), info.low);
    EXPECT_EQ(m_high->text().toDouble(), info.high);
    EXPECT_EQ(m_lowValue, info.low);
    EXPECT_EQ(m_gainValue, info.gain);
    ASSERT_TRUE(m_binder.UpdateData(true));
    EXPECT_EQ(field.GetDataType(), 0x10u);
}

// An unused address is legal: empty text passes and offers no data types. The refused text "Q##"
// passes too once the edit is disabled, and no message may be left pending.
TEST_F(DemoBinderTest, AnEmptyAddressPassesAndADisabledEditIsNeverChecked)
{
    DIOValue field;
    Bind(field);
    EXPECT_EQ(m_types->count(), 0);
    EXPECT_TRUE(m_binder.Validate());

    m_edit->setText(QStringLiteral("Q##"));
    m_edit->setEnabled(false);
    EXPECT_TRUE(m_binder.Validate());
    EXPECT_TRUE(GetPendingMessage().empty());
}

TEST_F(DemoBinderTest, ARefusedEntryGivesTheDriversTextAndFocusesTheEdit)
{
    DIOValue field;
    Bind(field);
    m_window.show();
    m_window.activateWindow();
    // Puts the focus on another control first, so that finding it on the address edit afterwards
    // proves Validate moved it.
    m_name->setFocus();
    m_edit->setText(QStringLiteral("Q##"));
    EXPECT_FALSE(m_binder.Validate());
    const std::string driverText = dynamic_cast<DriverDll*>(m_project.GetControllerDriver(1))->GetLastErrorText();
    // The driver's own explanation comes first. The general string 14200 stands in when the driver
    // has none.
    EXPECT_EQ(GetPendingMessage(), driverText.empty() ? LoadResString(14200) : driverText);
    EXPECT_FALSE(GetPendingMessage().empty());
    EXPECT_EQ(m_window.focusWidget(), m_edit);
    // The whole entry is selected, so the user's next key replaces it.
    EXPECT_EQ(m_edit->selectedText(), QStringLiteral("Q##"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("Q##"));  // a refused entry is not written back
}

// Types above 256 are offered only on models that load their drivers.
class DriverLoadingModel : public FakeModel
{
public:
    bool SupportsDriverDownload() const override { return true; }
};

class FixedScaleBinderTest : public IOFieldBinderTest
{
protected:
    DriverLoadingModel m_loadingModel;
    // Installs the model before the test body binds a field. It follows m_loadingModel because it
    // holds that object's address, and it is destroyed first for the same reason.
    ScopedCurrentModel m_loading{&m_loadingModel};
    FixedScaleProject m_project;
    ScopedProjectServices m_services{&m_project};
};

// A fixed-scale type leaves no room for user scaling: offset becomes 0, gain becomes 1 and both
// edits are locked. The variables behind them must follow, and low and high end at 0 and 1.
TEST_F(FixedScaleBinderTest, FixedScaleTypesForceOffsetZeroAndGainOne)
{
    DIOValue field;
    field.SetText("D5:INT16");
    m_offset->setText(QStringLiteral("2.5"));
    m_gain->setText(QStringLiteral("3"));
    Bind(field);
    EXPECT_EQ(m_offset->text(), QStringLiteral("2.5"));  // loading keeps the scaling
    ASSERT_EQ(m_types->count(), 3);
    EXPECT_EQ(m_types->itemText(0), QStringLiteral("INT16"));  // in the driver's order
    for (const QString& fixed : {QStringLiteral("FIXA"), QStringLiteral("FIXB")}) {
        SCOPED_TRACE(fixed.toStdString());
        // Returning to INT16 unlocks the edits, and 2.5 and 3 are entered again. Without this the
        // second round would find 0 and 1 left by FIXA and prove nothing about FIXB.
        ChooseType(QStringLiteral("INT16"));
        EXPECT_TRUE(m_offset->isEnabled());
        EXPECT_TRUE(m_gain->isEnabled());
        m_offset->setText(QStringLiteral("2.5"));
        m_gain->setText(QStringLiteral("3"));
        ChooseType(fixed);
        EXPECT_EQ(m_offset->text(), QStringLiteral("0"));
        EXPECT_EQ(m_gain->text(), QStringLiteral("1"));
        EXPECT_FALSE(m_offset->isEnabled());
        EXPECT_FALSE(m_gain->isEnabled());
        EXPECT_EQ(m_gainValue, 1.0);
        EXPECT_EQ(m_offsetValue, 0.0);
        EXPECT_EQ(m_lowValue, 0.0);
        EXPECT_EQ(m_highValue, 1.0);
    }
}

} // namespace
