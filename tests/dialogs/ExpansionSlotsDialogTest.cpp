/*
 * Tests the dialog for the expansion slots and the settings dialogs of the single cards. The slots
 * dialog works on a copy: settings accepted in a card's dialog reach the project only through the
 * slots dialog's own OK, and Cancel drops them. The tests prove this by comparing the project's
 * exported text before and after. Card dialogs opened on a card directly write to that card on OK.
 * A recording host collects hints and the document's changed mark, and a current terminal set for
 * a scope decides how the keyboard card behaves.
 */
#include "dialogs/setup/CDiaSetupPort.h"
#include "dialogs/setup/DiaSetupExpansionPorts.h"
#include "dialogs/setup/ExpansionCardDialogs.h"
#include "dialogs/setup/PortLineControls.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DSetup.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "terminals/TARVIK71_200.h"
#include "tests/dialogs/ShippedDriversTest.h"
#include "tests/support/FakeTerminal.h"
#include "tests/support/TestSettings.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/DialogBuilder.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewKinds.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class FamilyTerminal : public FakeTerminal
{
public:
    explicit FamilyTerminal(const char* family) : m_family(family) {}
    std::string GetFamilyName() const override { return m_family; }

private:
    // Just the pointer is kept, so the text has to outlive the terminal; the tests pass string
    // literals.
    const char* m_family;
};

// The keyboard card's model under the J710 family name.
class J710Model final : public TARVIK71_200
{
public:
    std::string GetFamilyName() const override { return "J710"; }
};

class ExpansionSlotsDialogTest : public ShippedDriversTest
{
protected:
    void NewProject(std::uint32_t model)
    {
        // A failed assertion leaves this helper but not the calling test, and m_project then keeps
        // its former value.
        ASSERT_TRUE(NewProjectFor(m_main, model));
        m_project = m_main.GetCurrentProject();
    }
    // Looked up anew at each call, so it follows the current project after another NewProject().
    DSetupExpansionPorts& Ports() { return GetProjectSetup()->GetExpansionPorts(); }
    // Exports the whole project to a file and returns its bytes, so that two calls can be compared
    // to find any change that the text form contains. The file is removed again before returning.
    std::string TextForm()
    {
        const fs::path path = TestSettingsDir() / "slots.tva";
        m_project->ExportTextForm(path.string());
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Closed before the removal, because Windows does not delete a file that is still open
        // this way.
        in.close();
        fs::remove(path);
        return text.str();
    }
    void Choose(QDialog& dialog, int id, const char* text)
    {
        auto* combo = Control<QComboBox>(dialog, id);
        // findText() compares the whole text with case and gives -1 when there is no such entry,
        // which the assertion reports with the text.
        const int index = combo->findText(QString::fromLatin1(text));
        ASSERT_GE(index, 0) << text;
        combo->setCurrentIndex(index);
    }

    RecordingHost m_host;
    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_project = nullptr;
};

TEST_F(ExpansionSlotsDialogTest, AOneSlotModelEditsSlotOneOnly)
{
    struct Case
    {
        std::uint32_t model;
        // Whether the model has a second slot. This also gives the expected slot mode: 0 for model
        // 137 with both slots, 1 for model 131 with the first slot alone.
        bool slot2;
    } cases[] = {{131, false}, {137, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        NewProject(c.model);
        auto dialog = DiaSetupExpansionPorts::Create(0);
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        EXPECT_EQ(Control<QComboBox>(*dialog, DiaSetupExpansionPorts::IDC_SLOT2)->isEnabled(), c.slot2);
        EXPECT_TRUE(Control<QComboBox>(*dialog, DiaSetupExpansionPorts::IDC_SLOT1)->isEnabled());
        EXPECT_EQ(dialog->GetSlotMode(), c.slot2 ? 0 : 1);
    }
}

TEST_F(ExpansionSlotsDialogTest, SettingsThenCancelLeavesTheProjectAsItWas)
{
    NewProject(137);
    const std::string before = TextForm();
    auto dialog = DiaSetupExpansionPorts::Create(0);
    dialog->show();
    auto* settings = Control<QPushButton>(*dialog, DiaSetupExpansionPorts::IDC_SETTINGS1);
    // Disabled at first, and enabled once a card that has settings is chosen in the slot.
    EXPECT_FALSE(settings->isEnabled());
    // Supplies the combo box text that belongs to card type 2, so the test does not have to spell
    // it out.
    DFCardType profibus;
    profibus.SetValue(2);
    Choose(*dialog, DiaSetupExpansionPorts::IDC_SLOT1, profibus.GetText().c_str());
    ASSERT_TRUE(settings->isEnabled());
    // The click below opens a modal dialog and does not return until that closes. The timer is
    // therefore set first: it fires inside the modal dialog's event loop, fills in the field and
    // accepts.
    QTimer::singleShot(0, [] {
        auto* card = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(card, nullptr);
        Control<QLineEdit>(*card, DiaSetupCardPBDP::IDC_IO_AREA)->setText(QStringLiteral("64"));
        card->accept();
    });
    settings->click();
    // The card's dialog was accepted, but its values are in the slots dialog's copy and go with
    // it.
    dialog->reject();
    EXPECT_EQ(TextForm(), before);
}

// The "VRC-50J" card's settings edit the slots dialog's copy of the network port: their OK changes
// neither the project's port nor the document's changed mark, and the slots dialog's Cancel drops
// them.
TEST_F(ExpansionSlotsDialogTest, TheNetworkCardsSettingsChangeOnlyTheSlotsDialogsCopy)
{
    NewProject(137);
    // Set before the text is taken, so that the card type itself does not count as a change.
    Ports().m_card1Type.SetValue(3);
    const std::string before = TextForm();
    const std::string baudrate = GetProjectSetup()->GetNetPort().m_baudrate.GetText();
    auto dialog = DiaSetupExpansionPorts::Create(0);
    dialog->show();
    // Stays empty if the timer's function never ran or gave up early, which the assertion after
    // OpenCardSettings() catches.
    std::string chosen;
    QTimer::singleShot(0, [&chosen] {
        auto* card = dynamic_cast<CDiaSetupPort*>(QApplication::activeModalWidget());
        ASSERT_NE(card, nullptr);
        auto* baud = Control<QComboBox>(*card, PortLineControls::IDC_BAUDRATE);
        // Picks an entry other than the current one: index 0 becomes 1, and any other index
        // becomes 0.
        baud->setCurrentIndex(baud->currentIndex() == 0 ? 1 : 0);
        chosen = baud->currentText().toStdString();
        card->accept();
        EXPECT_EQ(card->result(), QDialog::Accepted);
    });
    // Returns after the modal card dialog has closed, so chosen can be read on the next line.
    dialog->OpenCardSettings(1);
    ASSERT_FALSE(chosen.empty());
    EXPECT_NE(chosen, baudrate);
    EXPECT_EQ(GetProjectSetup()->GetNetPort().m_baudrate.GetText(), baudrate);
    // Checked before the slots dialog is cancelled, so it is the card's OK alone that must leave
    // the mark unset.
    EXPECT_FALSE(m_host.documentModified);
    dialog->reject();
    EXPECT_EQ(TextForm(), before);
}

TEST_F(ExpansionSlotsDialogTest, OkStoresTheCardsAndTellsTheViewsWhichCardSetupsWentAndCame)
{
    NewProject(137);
    // Has to be stored before the dialog is created, so that the dialog starts with this card in
    // slot 1 and its OK is a removal.
    Ports().m_card1Type.SetValue(4);
    m_host.openViewKinds.insert(kViewProjectTest);
    auto dialog = DiaSetupExpansionPorts::Create(0);
    dialog->show();
    Choose(*dialog, DiaSetupExpansionPorts::IDC_SLOT1, "Not used");
    dialog->accept();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // "Not used" is stored as card type 1.
    EXPECT_EQ(Ports().m_card1Type.GetValue(), 1u);
    // One hint is enough: the keyboard card's setup goes, and "Not used" brings no setup that
    // would need announcing.
    ASSERT_EQ(m_host.hints.size(), 1u);
    EXPECT_EQ(m_host.hints[0].hint, kHintObjectRemoving);
    EXPECT_EQ(m_host.hints[0].object, &Ports().m_keyboardCard);
    EXPECT_TRUE(m_host.documentModified);
}

TEST_F(ExpansionSlotsDialogTest, TheNetworkCardOpensThePortDialogWithoutPortChoice)
{
    NewProject(137);
    // The last two arguments are the slot and the card type; type 3 is the network card.
    auto dialog = MakeCardDialog(Ports(), GetProjectSetup()->GetNetPort(), 1, 3);
    ASSERT_NE(dynamic_cast<CDiaSetupPort*>(dialog.get()), nullptr);
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Network"));
    // The port is fixed by the card, so the choice of port is shown but cannot be changed.
    EXPECT_FALSE(Control<QComboBox>(*dialog, CDiaSetupPort::IDC_PORT)->isEnabled());
    // Card types without a settings dialog give null, among them 1, which is "Not used".
    for (int type : {1, 7, 11})
        EXPECT_EQ(MakeCardDialog(Ports(), GetProjectSetup()->GetNetPort(), 1, type), nullptr) << type;
}

TEST_F(ExpansionSlotsDialogTest, TheKeyboardCardOfJ910AndJ710MapsNoKeys)
{
    NewProject(137);
    // The lower-case "j710" has to be treated like J710. J900 is the counter-example that keeps
    // the mapping.
    for (const char* family : {"J910", "j710", "J900"}) {
        SCOPED_TRACE(family);
        FamilyTerminal model(family);
        // The terminal is made current before the dialog is built and stays so until the dialog is
        // gone, since locals are destroyed in reverse order.
        ScopedCurrentTerminal current(&model);
        DSetupCardVR128J card;
        // The card starts with the mapping on, so an unchecked box must come from the family and
        // not from the card's value.
        card.m_allKeysOnExp.SetValue(true);
        DiaSetupCardVR128J dialog(card);
        dialog.show();
        auto* box = Control<QCheckBox>(dialog, DiaSetupCardVR128J::IDC_ALL_KEYS);
        const bool mapsNone = std::string(family) != "J900";
        EXPECT_EQ(box->isChecked(), !mapsNone);
        // For J900 just the checked state is tested; whether the box is enabled is left open
        // there.
        if (mapsNone) {
            EXPECT_FALSE(box->isEnabled());
        }
    }
    // OK on a J710 model stores 0 over the 1 the card held.
    J710Model model;
    ScopedCurrentTerminal current(&model);
    DSetupCardVR128J card;
    card.m_allKeysOnExp.SetValue(true);
    DiaSetupCardVR128J dialog(card);
    dialog.show();
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(card.m_allKeysOnExp.GetValue(), 0u);
}

TEST_F(ExpansionSlotsDialogTest, ABadLedAddressStoresNothing)
{
    NewProject(137);
    // Refers to the project's own card, so a value stored by mistake would show in the comparisons
    // below.
    DSetupCardVR64J& card = Ports().m_ioCard;
    // The texts are copied beforehand, because the card's fields are what the dialog would change.
    const std::string keys = card.m_startIO.GetText();
    const std::string leds = card.m_startIOLed.GetText();
    DiaSetupCardVR64J dialog(card);
    dialog.show();
    Control<QLineEdit>(dialog, DiaSetupCardVR64J::IDC_START_IO)->setText(QStringLiteral("D5"));
    // The start address for the keys is changed too, so the test shows that neither address is
    // stored when the one for the LEDs is refused. Both have to be checked before the first is
    // written.
    Control<QLineEdit>(dialog, DiaSetupCardVR64J::IDC_START_LED)->setText(QStringLiteral("Q?x"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // A refused OK leaves the dialog open with a message, so the entry can be corrected.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(card.m_startIO.GetText(), keys);
    EXPECT_EQ(card.m_startIOLed.GetText(), leds);
}

TEST_F(ExpansionSlotsDialogTest, TheMemoryCardStoresItsUse)
{
    NewProject(137);
    DSetupCardMemory& card = Ports().m_memoryCard;
    for (const int radio : {DiaSetupCardMemory::IDC_BACKUP, DiaSetupCardMemory::IDC_MEMORY}) {
        // A new dialog per choice reads the card as the previous pass left it.
        DiaSetupCardMemory dialog(card);
        dialog.show();
        auto* button = Control<QAbstractButton>(dialog, radio);
        // A use that the dialog does not offer for this model is passed over instead of failing
        // the test.
        if (!button->isEnabled())
            continue;
        button->click();
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        // Backup is stored as 2 and memory as 1.
        EXPECT_EQ(card.m_use.GetValue(), radio == DiaSetupCardMemory::IDC_BACKUP ? 2u : 1u);
    }
}

} // namespace
