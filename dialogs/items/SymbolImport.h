#pragma once

#include <QStringList>

#include <functional>
#include <string>

class DSymbol;
class DSymbolContainer;
class QWidget;

// Brings picture files into the project's symbol library, each as a symbol named after its file:
// the symbol library view and the symbol selection dialog both import through it. A name the
// terminal cannot take is asked for again; a taken name is overwritten, renamed or skipped as the
// user answers. The views hear of each symbol added (hint 5) and of each one replaced (hint 7,
// before it is deleted).
class SymbolImport
{
public:
    // owner: the parent of the questions and the sender of the hints.
    explicit SymbolImport(QWidget& owner);

    // Called with a library symbol after the views heard it is going and before it is deleted: the
    // owner drops what it keeps of it (the hints do not come back to their sender).
    void SetRemovingHook(std::function<void(const DSymbol&)> hook) { m_removing = std::move(hook); }
    // The name (OEM) the user gave the new symbol: it names the file of an import of one file in
    // place of the file's own name. Empty: every symbol is named after its file.
    void SetNameOfOneFile(std::string name) { m_nameOfOneFile = std::move(name); }

    // The whole command: the file dialog (opened in the folder of the last import, which it then
    // remembers), the colour reduction question, then ImportFiles. False when the user cancelled
    // before a file was read.
    bool Run(const std::function<void()>& afterImport);
    // Imports the files one by one in their order, the colours reduced by the method (0 error
    // diffusion, 1 nearest colour), under a progress whose Cancel keeps what was imported. When a
    // file cannot be read the rest are skipped. afterImport runs after the loop, then "Could not
    // open file." follows a failure. False when a file stopped the import.
    bool ImportFiles(const QStringList& paths, int method, const std::function<void()>& afterImport);

    // The file dialog's filters: every picture format the reader decodes, then all files.
    static QStringList NameFilters();

private:
    enum class Step { GoOn, Stop };

    // given: the name the user gave (OEM), or empty for the file's own name.
    Step ImportFile(const QString& file, int method, const std::string& given);
    // Asks for a name; empty after Cancel.
    std::string AskName(unsigned captionId, const std::string& name);

    QWidget& m_owner;
    DSymbolContainer* m_library;
    std::function<void(const DSymbol&)> m_removing;
    std::string m_nameOfOneFile;
};
