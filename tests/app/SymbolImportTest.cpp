#include "tests/blockmanager/SymbolTestSupport.h"

#include "dialogs/items/SymbolDialogs.h"
#include "dialogs/items/SymbolImport.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Hears the hints as a view does and notes whether the symbol was still in the library then.
class LibraryWatchingHost final : public FrameworkHost
{
public:
    struct Heard
    {
        int hint;
        bool inLibrary;
    };

    // Installs itself on construction and puts the previous host back on destruction, so hints are
    // heard exactly while the object is in scope. Nested hosts must end in reverse order.
    LibraryWatchingHost() : m_previous(SetFrameworkHost(this)) {}
    ~LibraryWatchingHost() override { SetFrameworkHost(m_previous); }

    void HideFloatingPalettes() override {}
    void RestoreFloatingPalettes() override {}
    void SetActiveDocumentModified(bool) override {}
    bool HasViewOfKind(int) override { return false; }
    void UpdateActiveDocumentViews(QWidget*, int hint, DBase* object) override
    {
        // The library is searched at the moment of the hint, since a later look could not tell
        // which came first, the hint or the removal. Addresses are compared and the object is
        // never dereferenced; a missing library counts as not found.
        const DSymbolContainer* library = GetSymbolContainer();
        bool inLibrary = false;
        for (std::size_t i = 0; library && i < library->GetCount(); ++i)
            inLibrary = inLibrary || library->GetAt(i) == object;
        heard.push_back({hint, inLibrary});
    }
    bool IsPrintPreviewShown() override { return false; }
    bool UsesOemFont() override { return false; }

    std::vector<Heard> heard;

private:
    FrameworkHost* m_previous;
};

class SymbolImportTest : public SymbolProjectTest
{
protected:
    // Looked up on each call, so it follows the current project. A test has to create that project
    // before using it.
    DSymbolContainer& Library() const { return *GetSymbolContainer(); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < Library().GetCount(); ++i)
            names.push_back(Library().GetAt(i)->m_name.GetString());
        return names;
    }

    // The messages shown, in order, each cut at its first line.
    std::vector<std::string> MessageLines() const
    {
        std::vector<std::string> lines;
        // A text without a line break is kept whole: find then returns npos, and substr takes that
        // as up to the end.
        for (const MessageRequest& message : m_user.Messages())
            lines.push_back(message.text.substr(0, message.text.find('\n')));
        return lines;
    }

    QWidget m_owner;
};

TEST_F(SymbolImportTest, ShortNamesComeFromTheFileNameInUpperCaseAndAreAskedForWhenTooLong)
{
    struct Case
    {
        const char* file;
        bool asked;          // "too long"
        const char* answer;  // the name entered (empty: the offered one); null: Cancel
        std::vector<std::string> names;
    };
    // The name is the file name without its extension, in upper case, with spaces as underscores
    // and at most 8 characters. "my long picture" is cut to MY_LONG_, which is exactly 8, and
    // offered for editing; "my pic" fits and raises no dialog.
    const Case cases[] = {
        {"my pic.png", false, "", {"MY_PIC"}},
        {"my long picture.png", true, "", {"MY_LONG_"}},
        {"my long picture.png", true, "MINE", {"MINE"}},
        {"my long picture.png", true, nullptr, {}},
    };
    NewProject(kShortNameModel);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " / " + (c.answer ? c.answer : "cancel"));
        // Emptied for each case, so a name left by the one before, such as MY_LONG_, cannot clash
        // with the next.
        while (Library().GetCount())
            Library().RemoveAt(0);
        std::string offered;
        ModalScript script;
        // A step is scripted only where a dialog is expected. Without one, offered stays empty,
        // which the check after the import relies on.
        if (c.asked)
            script.Then([&offered, answer = c.answer](QDialog& dialog) {
                EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Symbol filename too long."));
                auto* edit = Control<QLineEdit>(dialog, CSymbolNameDlg::IDC_NAME);
                offered = edit->text().toStdString();
                if (!answer)
                    return dialog.reject();
                if (*answer)
                    edit->setText(QString::fromLatin1(answer));
                dialog.accept();
            });
        // True is expected even when the name dialog is cancelled: that skips the picture but does
        // not count as a failed import.
        EXPECT_TRUE(SymbolImport(m_owner).ImportFiles({WritePicture(c.file, 4, 4)}, 0, {}));
        EXPECT_TRUE(script.AllDone());
        EXPECT_EQ(offered, c.asked ? "MY_LONG_" : "");
        EXPECT_EQ(Names(), c.names);
    }
}

TEST_F(SymbolImportTest, OverwritingALongNameKeepsTheOldNameAndTellsTheViewsBeforeTheOldOneGoes)
{
    NewProject(kLongNameModel);
    ASSERT_TRUE(SymbolImport(m_owner).ImportFiles({WritePicture("Valve open.png", 6, 4)}, 0, {}));
    ASSERT_EQ(Library().GetCount(), 1u);
    // Copied as text, because the overwrite below removes the symbol it comes from.
    const std::string oldName = Library().GetAt(0)->m_name.GetString();

    // Created after the first import, so it hears only the hints of the overwrite.
    LibraryWatchingHost views;
    int afterImport = 0;
    ModalScript script;
    script.Then([](QDialog& dialog) { Control<QPushButton>(dialog, CSymbolAlreadyExistDlg::IDC_OVERWRITE)->click(); });
    // The clash comes from the shared name "Valve open", although the extensions differ. The width
    // of 8 instead of 6 shows later which picture the library holds.
    EXPECT_TRUE(SymbolImport(m_owner).ImportFiles({WritePicture("Valve open.bmp", 8, 4, "BMP")}, 0,
                                                  [&afterImport] { ++afterImport; }));
    EXPECT_TRUE(script.AllDone());
    EXPECT_EQ(afterImport, 1);
    ASSERT_EQ(Library().GetCount(), 1u);
    const DSymbol& symbol = *Library().GetAt(0);
    EXPECT_EQ(symbol.m_longName.GetString(), "Valve open");
    EXPECT_EQ(symbol.m_name.GetString(), oldName) << "objects showing the old symbol show the new picture";
    EXPECT_EQ(symbol.m_xSize.GetValue(), 8u);
    // Two hints in a fixed order: 7 for the old symbol while it is still in the library, then 5
    // for the new one once it is there. Views can thus still use the old symbol when they hear of
    // its removal.
    ASSERT_EQ(views.heard.size(), 2u);
    EXPECT_EQ(views.heard[0].hint, 7);
    EXPECT_TRUE(views.heard[0].inLibrary) << "the old symbol is still there when the views hear it go";
    EXPECT_EQ(views.heard[1].hint, 5);
    EXPECT_TRUE(views.heard[1].inLibrary);
}

TEST_F(SymbolImportTest, AFailingFileStopsTheImportAndCancelKeepsWhatWasRead)
{
    NewProject(kShortNameModel);
    const QString broken = Path("broken.png");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const QString a = WritePicture("a.png", 4, 4);
    const QString b = WritePicture("b.png", 4, 4);
    struct Case
    {
        const char* name;
        QStringList files;
        int cancelAt;
        bool result;
        std::vector<std::string> names;
        std::vector<std::string> messages;
    };
    // A broken file ends the import with false, so b is never reached, while a cancel ends it with
    // true. Either way the symbol already read stays. A cancelAt of 1 stops after the first file,
    // and -1 never cancels.
    const Case cases[] = {
        {"broken in the middle", {a, broken, b}, -1, false, {"A"}, {"Failed to load symbol", "Could not open file."}},
        {"progress cancelled", {a, b}, 1, true, {"A"}, {}},
        {"all read", {a, b}, -1, true, {"A", "B"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (Library().GetCount())
            Library().RemoveAt(0);
        m_user.Clear();
        m_user.CancelProgressAt(c.cancelAt);
        int afterImport = 0;
        EXPECT_EQ(SymbolImport(m_owner).ImportFiles(c.files, 0, [&afterImport] { ++afterImport; }), c.result);
        // The callback runs once per import, not once per file, and also after a failure or a
        // cancel.
        EXPECT_EQ(afterImport, 1);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(MessageLines(), c.messages);
        ASSERT_FALSE(m_user.ProgressWindows().empty());
        EXPECT_EQ(m_user.ProgressWindows().back().title, "Reading...");
    }
}

TEST_F(SymbolImportTest, TheFileFiltersOfferWhatThePictureReaderDecodes)
{
    const QStringList filters = SymbolImport::NameFilters();
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("Graphic files (")));
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.png")));
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.bmp")));
    EXPECT_FALSE(filters[0].contains(QStringLiteral("*.pcx"))) << "no format the reader lacks";
    EXPECT_EQ(filters[1], QStringLiteral("All Files (*)"));
}

} // namespace
