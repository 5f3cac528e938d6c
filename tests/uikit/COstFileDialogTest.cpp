/*
 * Checks how the save dialog turns a typed name into an accepted path or a refusal, and how its
 * name edit and file type filter keep in step. The first test runs a table of names, each with a
 * new dialog and message recorder, against a temporary folder that holds a single read-only file.
 * The second drives one dialog both ways, from name to type and from type to name. AcceptFileName
 * rewrites the path it is given, so the tests read the result from that same variable.
 */
#include "platform/RecordingUserInteraction.h"
#include "uikit/COstFileDialog.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    const char* typed;
    const char* accepted;  // the name as accepted; null: refused
    const char* message;   // the refusal
};

TEST(OstFileDialog, TheNameNeedsAnAllowedExtensionAndAPlaceToBeCreated)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Created writable, closed and then locked: a check that opened this existing file for writing
    // would be refused by the file system and the name would fail.
    QFile readOnly(folder.filePath(QStringLiteral("locked.tva")));
    ASSERT_TRUE(readOnly.open(QIODevice::WriteOnly));
    readOnly.close();
    ASSERT_TRUE(readOnly.setPermissions(QFileDevice::ReadOwner));

    const NameCase cases[] = {
        {"x.abc", nullptr, "Only extensions '.tva' are allowed"},
        {"x", "x.tva", nullptr},
        {"x.", "x.tva", nullptr},
        {"X.TVA", "X.TVA", nullptr},
        {"locked.tva", "locked.tva", nullptr},  // an existing file is not test-created
        {"*.tva", "*.tva", nullptr},            // wildcards are the framework's
        {"missing/x.tva", nullptr, "Invalid file name"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        RecordingUserInteraction user;
        COstFileDialog dialog(false, QStringLiteral("tva"));
        dialog.AddExtension(QStringLiteral(".tva"));
        dialog.AddFilter(QStringLiteral("Projects"), QStringLiteral("*.tva"), true);
        // In and out: for "x" the dialog gets the folder's path plus "x" and must leave it ending
        // in "x.tva".
        QString path = folder.filePath(QString::fromUtf8(c.typed));
        const bool accepted = dialog.AcceptFileName(path);
        EXPECT_EQ(accepted, c.accepted != nullptr);
        if (c.accepted) {
            EXPECT_EQ(path, folder.filePath(QString::fromUtf8(c.accepted)));
            EXPECT_TRUE(user.Messages().empty());
        } else {
            ASSERT_EQ(user.Messages().size(), 1u);
            EXPECT_EQ(user.Messages().front().text, c.message);
            EXPECT_EQ(user.Messages().front().caption, "Save as");
        }
        // Nothing is left behind by the check.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("locked.tva")});
    }
    // Windows does not delete read-only files, so the temporary folder could not remove itself
    // without this.
    readOnly.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

TEST(OstFileDialog, TheTypedNameAndTheFileTypeFollowEachOther)
{
    QTemporaryDir folder;
    COstFileDialog dialog(false, QStringLiteral("tva"));
    dialog.AddExtension(QStringLiteral(".tva"));
    dialog.AddExtension(QStringLiteral(".tvb"));
    dialog.AddFilter(QStringLiteral("Projects"), QStringLiteral("*.tva"), true);
    dialog.AddFilter(QStringLiteral("Backups"), QStringLiteral("*.tvb"));
    // Found by its object name, so renaming the edit in the dialog stops the test at the assertion
    // below.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    QString path = folder.filePath(QStringLiteral("plant"));
    ASSERT_TRUE(dialog.AcceptFileName(path));
    EXPECT_EQ(name->text(), QStringLiteral("plant.tva"));

    // The extension matches whatever its case, and the type is reported as it was registered,
    // ".tvb".
    path = folder.filePath(QStringLiteral("plant.TVB"));
    ASSERT_TRUE(dialog.AcceptFileName(path));
    EXPECT_EQ(dialog.SelectedTypeExtension(), QStringLiteral(".tvb"));
    name->setText(QStringLiteral("plant.tvb"));
    dialog.selectNameFilter(QStringLiteral("Projects (*.tva)"));
    // Qt emits this signal for a user's choice and not for selectNameFilter, so the test emits it
    // itself.
    Q_EMIT dialog.filterSelected(QStringLiteral("Projects (*.tva)"));
    EXPECT_EQ(name->text(), QStringLiteral("plant.tva"));
}
