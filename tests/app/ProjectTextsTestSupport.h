#pragma once

#include "tests/app/AppTestSupport.h"
#include "tests/support/TestFiles.h"

#include "model/DTextLibraryTable.h"
#include "model/ProjectTextIndex.h"
#include "project/DProject.h"

#include <QApplication>
#include <QKeyEvent>

#include <string>
#include <vector>

// The pieces the round trips of a project's texts through the running program share: the
// languages of a kind of project, typing as a keyboard does, and the checks of the language tables.

struct Language
{
    const char* name;
    bool sixteenBit;
};

// Adds the user languages to the project, in order; false when one was refused.
inline bool AddLanguages(DProject& project, const std::vector<Language>& languages)
{
    for (const Language& language : languages) {
        const int index = project.AddTextTable(nullptr, language.name);
        if (index < 0)
            return false;
        if (language.sixteenBit)
            ProjectTextIndex::ConvertTableEncoding(*project.FindTextTable(index), true);
    }
    return true;
}

// Types the text into the widget key by key, as a keyboard does.
inline void TypeKeys(QWidget& widget, const std::u16string& text)
{
    widget.setFocus();
    for (char16_t unit : text) {
        const QString character(QChar{unit});
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(&widget, &release);
    }
    QCoreApplication::processEvents();
}

// Every library reference of the project has a text that is not empty in each of the first
// languageCount languages.
inline void ExpectEveryReferenceHasItsTexts(DProject& project, std::size_t languageCount)
{
    std::vector<DMultiLangString*> fields;
    project.CollectMultiLanguageTexts(fields);
    for (std::size_t index = 0; index < languageCount; ++index)
        for (DMultiLangString* field : fields) {
            const std::uint32_t number = field->GetValue().GetTextNumber();
            if (number == 0)
                continue;
            std::string text;
            std::u16string wide;
            EXPECT_TRUE(ProjectTextIndex::GetEntryText(*project.FindTextTable(int(index)), number, text, wide))
                << "language " << index << " lacks text " << number;
            EXPECT_FALSE(text.empty() && wide.empty()) << "language " << index << " text " << number;
        }
}

// Saves the active project under the name in the test settings folder: the bytes written.
inline std::string SaveActiveProjectAs(const std::string& fileName)
{
    const std::filesystem::path path = TestSettingsDir() / fileName;
    EXPECT_TRUE(GetActiveDocument()->DoSave(path.string(), true));
    return ReadFile(path);
}
