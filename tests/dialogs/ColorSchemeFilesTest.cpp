#include "dialogs/setup/ColorSchemeFiles.h"

#include "terminals/Terminal.h"
#include "terminals/TerminalCatalogue.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedProgramFolder.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QStandardItemModel>

#include <fstream>

namespace {

namespace fs = std::filesystem;

std::unique_ptr<Terminal> ModelWithColors()
{
    for (int i = 0; std::optional<CatalogueEntry> entry = GetTerminalCatalogueEntry(i); ++i)
        if (std::unique_ptr<Terminal> model = CreateTerminal(entry->modelId); model && model->HasColors())
            return model;
    return nullptr;
}

// The family's scheme files of the user's folder and of the program's are offered by name after the
// built-in scheme, a name in both once; folders, hidden files and other files are not. A file whose
// name 8-bit project text cannot hold is shown whole at the end, and cannot be chosen.
TEST(ListColorSchemeFiles, OffersTheBuiltInSchemeAndTheFamilysFilesByName)
{
    std::unique_ptr<Terminal> model = ModelWithColors();
    ASSERT_NE(model, nullptr);
    const ScopedProgramFolder programFolder;
    const ScopedTempFolder data("user-data");
    const ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", data.Path().string());
    const fs::path folder = ColorSchemeFolder(*model);
    ASSERT_EQ(folder, data.Path() / "TARVIK" / "LIB" / model->GetFamilyName() / "COLOR");
    fs::create_directories(folder / "Folder.clr");
    for (const char* name : {"Night.clr", "aqua.CLR", ".hidden.clr", "notes.txt", "Grün.clr", "Ночь.clr"})
        std::ofstream(folder / name) << "[ColorScheme]\n";
    const fs::path shipped = programFolder.Path() / "LIB" / model->GetFamilyName() / "COLOR";
    fs::create_directories(shipped);
    for (const char* name : {"Night.clr", "Day.old.clr"})
        std::ofstream(shipped / name) << "[ColorScheme]\n";

    QComboBox combo;
    combo.addItem(QStringLiteral("stale"));
    EXPECT_EQ(ListColorSchemeFiles(combo, *model), 1);
    QStringList names;
    for (int i = 0; i < combo.count(); ++i)
        names.append(combo.itemText(i));
    EXPECT_EQ(names, (QStringList{QStringLiteral("[Current default]"), QStringLiteral("aqua"),
                                  QStringLiteral("Day.old"), QStringLiteral("Grün"), QStringLiteral("Night"),
                                  QStringLiteral("Ночь")}));
    EXPECT_EQ(combo.currentIndex(), -1);
    const auto* items = qobject_cast<const QStandardItemModel*>(combo.model());
    ASSERT_NE(items, nullptr);
    for (int i = 0; i < combo.count(); ++i)
        EXPECT_EQ(items->item(i)->isEnabled(), names[i] != QStringLiteral("Ночь")) << names[i].toStdString();
}

// Without a colour folder only the built-in scheme is offered.
TEST(ListColorSchemeFiles, WithoutAFolderOffersTheBuiltInSchemeOnly)
{
    std::unique_ptr<Terminal> model = ModelWithColors();
    ASSERT_NE(model, nullptr);
    const ScopedProgramFolder programFolder;
    const ScopedTempFolder data("user-data");
    const ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", data.Path().string());
    QComboBox combo;
    EXPECT_EQ(ListColorSchemeFiles(combo, *model), 1);
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("[Current default]"));
}

} // namespace
