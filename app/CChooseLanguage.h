#pragma once

#include "core/StringTable.h"

#include <QDialog>

#include <map>
#include <string>

class QListWidget;

// "Choose menu language": the program's own texts ("EXE") or one of the language tables
// "lang*.txt" beside the program that were made for this program version and name their language
// (text 523). OK makes the chosen table the source of all texts at once and remembers it in
// "General"/"Language_DLL".
class CChooseLanguage final : public QDialog
{
public:
    enum : int { IDC_LANGUAGES = 1391 };

    explicit CChooseLanguage(QWidget* parent = nullptr);

    // The folder the language tables are looked for in: the program's own, unless another was set
    // (an empty folder goes back to the program's own).
    static std::string LanguageFolder();
    // Makes a language table the source of all texts, telling the user once which of its texts
    // were replaced by the built-in ones.
    static void MakeActive(StringTable table);
    static void SetLanguageFolder(std::string folder);
    // The offered tables: file name ("EXE" for the program's own texts) to language name.
    const std::map<std::string, std::string>& Offered() const { return m_nameOfFile; }
    QListWidget& List() const { return *m_list; }

    void accept() override;

private:
    void Fill();
    void Offer(const std::string& file, std::string name);

    std::map<std::string, std::string> m_nameOfFile;
    std::map<std::string, std::string> m_fileOfName;
    QListWidget* m_list;
};
