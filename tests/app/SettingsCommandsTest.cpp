/*
 * Runs the settings commands and looks at the dialogs they open. Each dialog is modal and blocks
 * the command that opens it, so its answer is queued as a timer beforehand and runs inside the
 * dialog's own event loop. One test cancels the dialogs in turn on a model that offers the
 * adapters they need and expects an unmodified document; the other confirms a change with OK and
 * expects the document to be marked.
 */
#include "tests/app/NewDocumentTest.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "model/DSetupOnline.h"
#include "project/DProject.h"
#include "terminals/AdapterKind.h"
#include "terminals/Terminal.h"
#include "uikit/COstToolBar.h"
#include "uikit/CommandIds.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <set>

// The settings commands open their dialogs through the program's own registrations.
namespace {

// A model with every settings adapter, for the dialogs no catalogue model offers all at once.
class AllSettingsModel final : public Terminal
{
public:
    std::string GetFamilyName() const override { return "STANDIN"; }
    std::uint32_t GetModelId() const override { return 0; }
    std::uint32_t GetProjectMemorySize() const override { return 0; }
    std::uint32_t GetTypeForTag(std::string_view) const override { return 0; }
    int DecodeIOAddress(std::uint32_t, IOAddressParts&) const override { return 0; }
    std::uint32_t EncodeIOAddress(const IOAddressParts&) const override { return 0; }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        using K = AdapterKind;
        // A kind outside this set yields nullptr, so the model offers no adapter for it. A dialog
        // that needs another kind must have it added here.
        static const std::set<AdapterKind> kinds = {
            K::SetupClock, K::SetupOnline,  K::SetupUI,          K::SetupAlarm,   K::Password,
            K::SetupSystemSignals, K::SetupIndex, K::SetupCountry, K::SetupPrinter, K::SetupNoProt,
            K::SetupDataBuffert, K::SetupDisk, K::SetupModem};
        return kinds.count(kind) ? "StandIn" : nullptr;
    }
};

// Answers the next modal dialog: notes its caption and closes it with OK or Cancel.
void CloseNextDialog(QString& caption, bool ok)
{
    // The zero timer fires only once an event loop runs, so this must be called before the
    // command. The caption is held by reference and must outlive the dialog; without a modal
    // dialog it stays unchanged.
    QTimer::singleShot(0, [&caption, ok] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle();
            ok ? dialog->accept() : dialog->reject();
        }
    });
}

class SettingsCommands : public NewDocumentTest
{
};

TEST_F(SettingsCommands, EachCommandOpensItsDialog)
{
    m_ownModel = m_document->GetProject()->SetTerminal(std::make_unique<AllSettingsModel>(), false);
    // Clears the flag after the change of model, so that the last check sees only what the dialogs
    // did.
    m_document->SetModifiedFlag(false);
    const struct
    {
        int id;
        const char* caption;
    } commands[] = {
        {30011, "Date / Time Format"}, {30000, "Online Settings"},  {30002, "Terminal Options"},
        {30005, "Alarm Settings"},     {30079, "Password"},         {30060, "Document Header"},
        {30004, "System Signals"},     {30003, "Index Registers"},  {30001, "Country Settings"},
        {30008, "Printer Settings"},   {30018, "No protocol mode"}, {30059, "Databuffer Setting"},
        {30073, "Disk settings"},      {30155, "Modem Setting"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.id);
        CCmdUI ui(command.id);
        ASSERT_TRUE(m_document->OnUpdateCommand(ui));
        EXPECT_TRUE(ui.IsEnabled());
        // New and empty for each command, so a dialog that did not open fails the comparison
        // instead of matching an earlier caption.
        QString caption;
        CloseNextDialog(caption, false);
        EXPECT_TRUE(Frame().RouteCommand(command.id));
        EXPECT_EQ(caption.toStdString(), command.caption);
    }
    EXPECT_FALSE(m_document->IsModified());
}

TEST_F(SettingsCommands, OkMarksTheDocumentAndTheLanguageBarOpensTheCountry)
{
    DSetupOnline& online = *GetSetupOnline();
    // The OK part runs only on a model that has this setting.
    if (online.m_timeChannels.IsAvailable()) {
        const bool before = online.m_timeChannels.GetValue();
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // The click must come before accept, since the changed value is expected to be
                // stored by OK.
                Control<QAbstractButton>(*dialog, 101)->click();
                dialog->accept();
            }
        });
        Run(30000);
        EXPECT_NE(online.m_timeChannels.GetValue(), before);
        EXPECT_TRUE(m_document->IsModified());
    }
    QAction* language = nullptr;
    for (QAction* action : Frame().GetToolBar(kBarLanguage)->actions())
        if (action->property("commandId").toInt() == 30001)
            language = action;
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->toolTip(), QStringLiteral("Language"));
    QString caption;
    CloseNextDialog(caption, false);
    Run(30001);
    EXPECT_EQ(caption, QStringLiteral("Country Settings"));
}

} // namespace
