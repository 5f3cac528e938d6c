#include "tests/app/AppTestSupport.h"
#include "tests/app/KeptPrinter.h"

#include "app/AppGlobals.h"
#include "app/COstWinDoc.h"
#include "app/PrintJob.h"
#include "core/PrintSelection.h"
#include "dialogs/items/CDiaPrint.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "tests/support/TestFiles.h"
#include "uikit/CommandIds.h"
#include "uikit/DialogBuilder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>

// The print dialog of the running program on its projects: the file a print to a file is
// proposed, and the parts offered for the terminal model.
namespace {

namespace fs = std::filesystem;

class PrintDialogInProgram : public AppTest
{
protected:
    // Opens a copy of the TARVIK 60 fixture at copy, below the test's settings folder; the
    // listing is kept short (no blocks, no test result). The copy's path, empty when it did not open.
    fs::path OpenCopy(const fs::path& copy)
    {
        if (!m_app)
            StartApp();
        const fs::path path = TestSettingsDir() / copy;
        fs::create_directories(path.parent_path());
        fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva", path, fs::copy_options::overwrite_existing);
        const bool opened = m_app->OpenDocumentFile(path.string()) != nullptr;
        QCoreApplication::processEvents();
        GetMain()->GetPrintSelection().printAll = 0;
        GetMain()->GetPrintSelection().testList = 0;
        return opened ? path : fs::path();
    }

    // File/Print: the file the dialog proposes. Printed into when print is set, the file typed
    // over it first when one is given; else the dialog is cancelled.
    std::string ProposedInDialog(bool print, const fs::path& typed = {})
    {
        QString proposed;
        QTimer::singleShot(0, [&proposed, print, &typed] {
            auto* dialog = dynamic_cast<CDiaPrint*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(file, nullptr);
            proposed = file->text();
            if (!typed.empty()) {
                file->selectAll();
                QTest::keyClicks(file, QString::fromStdString(typed.string()));
            }
            if (print)
                dialog->accept();
            else
                dialog->reject();
        });
        Run(ID_FILE_PRINT);
        return proposed.toStdString();
    }

    KeptPrinter m_kept;
};

// A print to a file is proposed beside the project, under its name.
TEST_F(PrintDialogInProgram, APrintToAFileIsProposedBesideTheProject)
{
    const fs::path project = OpenCopy(fs::path("Anlage S\u00fcd") / "Kesselhaus.tva");
    ASSERT_FALSE(project.empty());
    ApplicationPrinter().setOutputFileName({});
    EXPECT_EQ(ProposedInDialog(false), (project.parent_path() / "Kesselhaus.pdf").string());
}

// Each project's print is proposed beside it, also after another project's print to the file
// proposed for it.
TEST_F(PrintDialogInProgram, APrintInASecondProjectIsProposedBesideThatProject)
{
    const fs::path first = OpenCopy(fs::path("first") / "p2.tva");
    ASSERT_FALSE(first.empty());
    ApplicationPrinter().setOutputFileName({});
    EXPECT_EQ(ProposedInDialog(true), (first.parent_path() / "p2.pdf").string());
    const fs::path second = OpenCopy(fs::path("second") / "p4.tva");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(ProposedInDialog(false), (second.parent_path() / "p4.pdf").string());
}

// A file typed in one project's print dialog is that project's printout: the next project is
// proposed its own file beside it, and neither its dialog nor its Print direct writes over the
// other project's printout; the first project is proposed its typed file again.
TEST_F(PrintDialogInProgram, AFileTypedForOneProjectIsNeverProposedForAnother)
{
    const fs::path first = OpenCopy(fs::path("first") / "p2.tva");
    ASSERT_FALSE(first.empty());
    ApplicationPrinter().setOutputFileName({});
    const fs::path typed = TestSettingsDir() / "elsewhere" / "mine.pdf";
    fs::create_directories(typed.parent_path());
    EXPECT_EQ(ProposedInDialog(true, typed), (first.parent_path() / "p2.pdf").string());
    ASSERT_TRUE(fs::exists(typed));
    const std::string printout = ReadFile(typed);

    const fs::path second = OpenCopy(fs::path("second") / "p4.tva");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(ProposedInDialog(false), (second.parent_path() / "p4.pdf").string());
    Run(ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(fs::exists(second.parent_path() / "p4.pdf"));
    EXPECT_TRUE(ReadFile(typed) == printout) << "the first project's printout is kept";

    ASSERT_NE(m_app->OpenDocumentFile(first.string()), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(ProposedInDialog(false), typed.string());
}

// "Text strips" follows the key label strips of the terminal's front: a model with keys but no
// strip offers no strips to print, whatever the stored choice says, and the dialog stores it
// unchecked.
TEST_F(PrintDialogInProgram, TextStripsAreOfferedWhereTheTerminalHasStrips)
{
    StartApp();
    const struct
    {
        std::uint32_t model;
        const char* name;
        bool strips;
    } models[] = {{110, "TARVIK20_400", true}, {108, "TARVIK10_400", false}};
    for (const auto& model : models) {
        SCOPED_TRACE(model.name);
        ASSERT_NE(NewProjectOf(model.model), nullptr);
        ASSERT_NE(GetProject()->GetTerminal()->GetFunctionKeys(), nullptr) << "a model with keys";
        PrintSelection& selection = GetMain()->GetPrintSelection();
        selection.textStrips = 1;
        selection.fillTextStripPage = 1;
        bool offered = false, checked = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CDiaPrint*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* strips = Control<QAbstractButton>(dialog->Parts(), CDiaPrint::IDC_TEXT_STRIPS);
            offered = strips->isEnabled();
            checked = strips->isChecked();
            ASSERT_TRUE(dialog->SaveSettings());
            dialog->reject();
        });
        Run(ID_FILE_PRINT);
        EXPECT_EQ(offered, model.strips);
        EXPECT_EQ(checked, model.strips);
        EXPECT_EQ(selection.textStrips, model.strips ? 1 : 0);
        EXPECT_EQ(selection.fillTextStripPage, model.strips ? 1 : 0);
    }
}

} // namespace
