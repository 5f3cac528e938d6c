#include "dialogs/setup/ColorSchemeFiles.h"

#include "terminals/Terminal.h"
#include "terminals/TerminalCatalogue.h"
#include "terminals/TerminalModelRegistry.h"

#include <gtest/gtest.h>

#include <QComboBox>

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

// The family's scheme files are offered by name after the built-in scheme; folders, hidden files and
// other files are not.
TEST(ListColorSchemeFiles, OffersTheBuiltInSchemeAndTheFamilysFilesByName)
{
    std::unique_ptr<Terminal> model = ModelWithColors();
    ASSERT_NE(model, nullptr);
    const fs::path folder = ColorSchemeFolder(*model);
    const bool existed = fs::exists(folder);
    fs::create_directories(folder / "Folder.clr");
    const char* files[] = {"Night.clr", "aqua.CLR", ".hidden.clr", "notes.txt", "Day.old.clr"};
    for (const char* name : files)
        std::ofstream(folder / name) << "[ColorScheme]\n";

    QComboBox combo;
    combo.addItem(QStringLiteral("stale"));
    EXPECT_EQ(ListColorSchemeFiles(combo, *model), 1);
    QStringList names;
    for (int i = 0; i < combo.count(); ++i)
        names.append(combo.itemText(i));
    EXPECT_EQ(names, (QStringList{QStringLiteral("[Current default]"), QStringLiteral("aqua"),
                                  QStringLiteral("Day.old"), QStringLiteral("Night")}));
    EXPECT_EQ(combo.currentIndex(), -1);

    for (const char* name : files)
        fs::remove(folder / name);
    fs::remove(folder / "Folder.clr");
    // The folders go again when the test made them (a folder with other files in it stays).
    std::error_code error;
    if (!existed)
        for (const fs::path& path : {folder, folder.parent_path(), folder.parent_path().parent_path()})
            fs::remove(path, error);
}

// Without a colour folder only the built-in scheme is offered.
TEST(ListColorSchemeFiles, WithoutAFolderOffersTheBuiltInSchemeOnly)
{
    std::unique_ptr<Terminal> model = ModelWithColors();
    ASSERT_NE(model, nullptr);
    if (fs::exists(ColorSchemeFolder(*model)))
        GTEST_SKIP() << "the family has a colour folder";
    QComboBox combo;
    EXPECT_EQ(ListColorSchemeFiles(combo, *model), 1);
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("[Current default]"));
}

} // namespace
