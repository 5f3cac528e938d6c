/*
 * Saves one block as a small project in text form and reads such a file back into a new block.
 * Write and Read each work on a scratch DProject that ScopedCurrentProject makes current for a
 * while, so accessors such as GetBlockContainer and GetSymbolContainer reach the scratch inside
 * the scope and the user's project outside it; which side of the scope a call stands on matters.
 * The two dialogs pick mode, path and folder, call Write or Read from DoModal, and hold a loaded
 * block until TakeLoadedBlock moves it out.
 */
#include "editors/BlockTemplates.h"

#include "core/BrandTexts.h"
#include "core/ObjectTypeIds.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverSelection.h"
#include "editors/CarriedSymbols.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGrGroup.h"
#include "model/DGraphicBlock.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/DTextLibraryTable.h"
#include "model/ForeignConfiguration.h"
#include "model/LanguageTextValues.h"
#include "model/ProjectAccessors.h"
#include "model/ProjectTextIndex.h"
#include "platform/Exceptions.h"
#include "platform/FilePathText.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/QtText.h"
#include "uikit/WaitCursor.h"

#include <QCoreApplication>
#include <QStringList>

#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>

namespace {

enum : unsigned {
    kStringNotReadable = 699,
    kStringNotValid = 17492,
    kStringNotSaved = 27135,
};

constexpr std::size_t kHeaderProbe = 254;

// The folders offered next, held for the run of the program only.
QString& TemplateFolder()
{
    static QString folder;
    return folder;
}

QString& GroupTemplateFolder()
{
    // Kept apart from TemplateFolder, so each dialog returns to its own last folder.
    static QString folder;
    return folder;
}

TerminalBrand CurrentBrand()
{
    const Terminal* terminal = GetCurrentTerminal();
    // Without a terminal a fixed brand is used, so the product texts can still be looked up.
    return terminal ? terminal->GetBrand() : TerminalBrand::Tarvik;
}

// A library symbol of that name joins the target library unless the name is empty, a built-in
// symbol of the terminal, or already in the target.
void CopySymbolIfMissing(const std::string& name, const DSymbolContainer* from, DSymbolContainer* to)
{
    // Checking the target first also covers a symbol shown by several objects: the first one
    // copies it, the later ones find it there.
    if (name.empty() || !from || !to || to->FindByName(name))
        return;
    if (const Terminal* terminal = GetCurrentTerminal(); terminal && terminal->FindSymbolByName(name))
        return;
    if (const DSymbol* symbol = from->FindByName(name))
        to->AddSymbolCopy(*symbol);
}

void CopySymbolsOf(DGraphicBlock& block, const DSymbolContainer* from, DSymbolContainer* to)
{
    for (DGrObject* leaf : LeafObjectsOf(block))
        for (const DDataField* field : SymbolNameFields(*leaf))
            CopySymbolIfMissing(field->GetText(), from, to);
}

// Whether the file starts with the edition's import/export header line, in any letter case.
bool StartsWithHeader(std::ifstream& file)
{
    const std::string header = GetProductText(CurrentBrand(), kProductImportExportHeader);
    std::string start(kHeaderProbe, '\0');
    file.read(start.data(), std::streamsize(start.size()));
    // A file shorter than the probe ends the read early; gcount gives the bytes really read, so a
    // 100-byte file leaves 100 characters to compare.
    start.resize(std::size_t(file.gcount()));
    if (start.size() < header.size())
        return false;
    // The casts keep bytes from 0x80 up non-negative, which std::tolower requires.
    for (std::size_t i = 0; i < header.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(start[i])) != std::tolower(static_cast<unsigned char>(header[i])))
            return false;
    return true;
}

std::unique_ptr<DProject> MakeScratchProject()
{
    DProject* current = GetProject();
    std::uint32_t model = 0;
    DriverSelection first;
    // The first driver slot is required, as the scratch project is built from its model and
    // driver; the second one is optional.
    if (!current || !current->GetModelAndDriverInfo(model, first, 1))
        return nullptr;
    auto scratch = std::make_unique<DProject>(model, first);
    ScopedCurrentProject scope(scratch.get());
    if (!scratch->IsValidFlagSet() || !scratch->CreateSubObjects(false))
        return nullptr;
    std::uint32_t secondModel = 0;
    DriverSelection second;
    if (current->GetModelAndDriverInfo(secondModel, second, 2))
        scratch->SelectDriver(second, 2);
    return scratch;
}

// The languages of the project in the scratch project, by name and kind of text, so that a template
// keeps the texts of every language.
void TakeLanguagesOf(DProject& project, DProject& scratch)
{
    const ProjectServices::LanguageStates states = project.GetLanguageStates();
    if (!states.library || states.index)
        return;
    for (const auto& [number, table] : project.BuiltTextIndex().UserTables()) {
        const int index = scratch.AddTextTable(nullptr, OemToAnsi(table->m_descr.GetText()));
        // A negative index means no table was added, and the language is skipped. Only tables that
        // are wide in the project are converted, so the encodings agree.
        if (DTextLibraryTable* added = index >= 0 ? scratch.FindTextTable(index) : nullptr; added && table->IsUniCode())
            ProjectTextIndex::ConvertTableEncoding(*added, true);
    }
}

// The file types, extension and folder of a template dialog.
void SetUpTemplateDialog(COstFileDialog& dialog, bool save, ProductTextId filterId, ProductTextId extensionId,
                         QString& folder)
{
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const TerminalBrand brand = CurrentBrand();
    const QString extension = ToQt(GetProductText(brand, extensionId));
    // The filter text holds a label and a pattern parted by '|'; with fewer than two parts no
    // filter is added.
    const QStringList filter = ToQt(GetProductText(brand, filterId)).split(QLatin1Char('|'));
    if (filter.size() >= 2)
        dialog.AddFilter(filter[0], filter[1], true);
    dialog.AddExtension(extension);
    dialog.setDefaultSuffix(extension.mid(1));
    // folder refers to the caller's static, so the program's own folder is stored for later
    // dialogs too, even when this one is cancelled.
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    dialog.SetInitialDir(folder);
}

} // namespace

bool BlockTemplateFile::Write(const DBlock& block, const std::string& path)
{
    WaitCursor wait;
    // Taken before the scratch becomes current; inside the scope GetSymbolContainer gives the
    // scratch's library, the target of the copy.
    const DSymbolContainer* library = GetSymbolContainer();
    // Every language's letters of the block's texts: the template holds them by value.
    const LanguageTextValues texts = LanguageTextValues::Of(const_cast<DBlock&>(block));
    std::unique_ptr<DProject> scratch = MakeScratchProject();
    if (!scratch)
        return false;
    try {
        // Must come before the scope, while GetProject still gives the source project. That is not
        // null here, as MakeScratchProject would have failed without it.
        TakeLanguagesOf(*GetProject(), *scratch);
        ScopedCurrentProject scope(scratch.get());
        DBlockContainer* blocks = GetBlockContainer();
        if (!blocks)
            return false;
        // The template holds this one block only.
        blocks->DeleteAll();
        DBlock* copy = blocks->CreateBlockFrom(block.GetNumber(), block.IsGraphicBlock(), block);
        if (!copy)
            return false;
        copy->CopyFrom(block);
        // Entered once CopyFrom has filled the copy and before PurgeUnusedTexts, so that the purge
        // sees these texts in use.
        texts.EnterInto(*copy, LanguageTextValues::Landing::Foreign);
        scratch->PurgeUnusedTexts();
        if (auto* graphic = dynamic_cast<DGraphicBlock*>(copy))
            CopySymbolsOf(*graphic, library, GetSymbolContainer());
        if (scratch->ExportTextForm(path) != DProject::ExportResult::Saved)
            return false;
    } catch (const std::exception& failure) {
        // The scope ended when the exception left the try block, so the user's project is current
        // again while the message shows.
        ShowMessage(AnsiToUtf16(LoadResString(kStringNotSaved) + "\n") + ErrorMessage(failure), {},
                    MessageIcon::Exclamation);
        return false;
    }
    return true;
}

std::unique_ptr<DBlock> BlockTemplateFile::Read(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    WaitCursor wait;
    {
        // The stream lives in a block of its own, so the file is closed before ImportTextForm
        // reads the path.
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            ShowMessage(LoadResString(kStringNotReadable), {}, MessageIcon::Exclamation);
            return nullptr;
        }
        if (!StartsWithHeader(file))
            return nullptr;
    }
    auto scratch = std::make_unique<DProject>(DProject::ForReading());
    // This and texts are declared outside the scope, as they are filled while the scratch is
    // current and used afterwards.
    std::unique_ptr<DBlock> loaded;
    LanguageTextValues texts;
    try {
        ScopedCurrentProject scope(scratch.get());
        if (!scratch->CreateSubObjects(false))
            return nullptr;
        if (DBlockContainer* blocks = GetBlockContainer())
            blocks->DeleteAll();
        if (!scratch->ImportTextForm(path))
            return nullptr;
        // Just the first block is used; further blocks in the file are ignored.
        const DBlockContainer* blocks = GetBlockContainer();
        DBlock* first = blocks && !blocks->Children().empty()
                            ? dynamic_cast<DBlock*>(blocks->Children().front().get())
                            : nullptr;
        if (first) {
            texts = LanguageTextValues::Of(*first);
            // CreateNew makes a new object for loaded to own, so the result outlives the scratch
            // project and its blocks.
            loaded.reset(static_cast<DBlock*>(first->CreateNew().release()));
            loaded->CopyBlock(*first);
            loaded->CopyFrom(*first);
        }
    } catch (const std::exception&) {
        return nullptr;
    }
    // Reached when the import went through but its first entry is no block, or there is none.
    if (!loaded) {
        ShowMessage(LoadResString(kStringNotValid), {}, MessageIcon::Exclamation);
        return nullptr;
    }
    // Done outside the scope, so the texts are entered with the user's project current.
    texts.EnterInto(*loaded, LanguageTextValues::Landing::Foreign);

    DProject* current = GetProject();
    std::uint32_t model = 0, templateModel = 0;
    DriverSelection driver, templateDriver;
    const bool hasDriver = current && current->GetModelAndDriverInfo(model, driver, 1);
    const bool templateHasDriver = scratch->GetModelAndDriverInfo(templateModel, templateDriver, 1);
    // Only the first driver slot is compared: the same model with another first driver already
    // counts as foreign, a different second driver alone doesn't.
    if (!hasDriver || !templateHasDriver || model != templateModel || !(driver == templateDriver)) {
        // Addresses and objects are judged against what the template was made for.
        AdoptForeignObject(*loaded, scratch->GetTerminal(), scratch->GetSlotDriver(1));
    }
    if (auto* graphic = dynamic_cast<DGraphicBlock*>(loaded.get())) {
        Terminal* terminal = GetCurrentTerminal();
        if (!terminal || !terminal->GetObjectHandler(kTypeGraphicBlock)) {
            ShowMessage(LoadResString(kStringNotValid), {}, MessageIcon::Exclamation);
            return nullptr;
        }
        // The pointer is fetched in a short scope but stays valid after it, since the scratch
        // lives until Read returns.
        DSymbolContainer* templateLibrary = nullptr;
        {
            ScopedCurrentProject scope(scratch.get());
            templateLibrary = GetSymbolContainer();
        }
        // Runs after AdoptForeignObject, so symbols are copied just for the objects still in the
        // block.
        CopySymbolsOf(*graphic, templateLibrary, GetSymbolContainer());
    }
    return loaded;
}

CDlgBlockTemplates::CDlgBlockTemplates(DBlock* block, QWidget* parent)
    : COstFileDialog(true, {}, {}, parent), m_block(block)
{
    const DBlockContainer* blocks = GetBlockContainer();
    // The pointers are compared, not just the numbers: a new block 5 opens a template even when
    // the project has another block 5. The dialog doesn't own m_block, which must live until
    // DoModal has written it.
    m_saveMode = block && blocks && blocks->FindBlock(block->GetNumber()) == block;
    SetUpTemplateDialog(*this, m_saveMode, kProductTemplateFilter, kProductTemplateExtension, TemplateFolder());
    if (m_saveMode) {
        const std::string proposal = ProposeFileName(block->GetNameField().GetText());
        if (!proposal.empty())
            SetFileName(ToQt(proposal));
    }
}

CDlgBlockTemplates::~CDlgBlockTemplates() = default;

QString CDlgBlockTemplates::GetTemplateFolder()
{
    return TemplateFolder();
}

void CDlgBlockTemplates::SetTemplateFolder(const QString& folder)
{
    TemplateFolder() = folder;
}

std::unique_ptr<DBlock> CDlgBlockTemplates::TakeLoadedBlock()
{
    // A second call gives null, while IsRead stays true.
    return std::move(m_loaded);
}

std::string CDlgBlockTemplates::ProposeFileName(const std::string& oemName)
{
    std::string proposal;
    // Keeps ASCII letters and digits, '_' and three codes above 0x80: "Pump 1_A" gives "Pump1_A".
    // The result can be empty, and the constructor then proposes no name.
    for (char c : OemToAnsi(oemName)) {
        const auto code = static_cast<unsigned char>(c);
        if (std::isalnum(code) && code < 0x80)
            proposal += c;
        else if (c == '_' || code == 0xC4 || code == 0xC5 || code == 0xD6)
            proposal += c;
    }
    return proposal;
}

int CDlgBlockTemplates::DoModal()
{
    const int result = exec();
    // The result tells only how the dialog was closed; whether a file was written or read is in
    // IsWritten and IsRead.
    if (result != QDialog::Accepted || GetFileName().isEmpty())
        return result;
    const std::string path = FilePathFromQt(GetFileName());
    if (m_saveMode) {
        m_written = BlockTemplateFile::Write(*m_block, path);
    } else {
        m_loaded = BlockTemplateFile::Read(path);
        m_read = m_loaded != nullptr;
    }
    // A failed write or read keeps the folder offered before.
    if (m_written || m_read)
        TemplateFolder() = GetFolder();
    return result;
}

CDlgGrGroupTemplates::CDlgGrGroupTemplates(const DGrGroup& group, QWidget* parent)
    : COstFileDialog(true, {}, {}, parent), m_scratch(std::make_unique<DGraphicBlock>(0)),
      m_saveMode(group.CountObjects() > 0)
{
    // The group is copied now, so DoModal writes it as it was when the dialog was built. It goes
    // into a graphic block because Write takes a block, not a group.
    if (m_saveMode) {
        std::unique_ptr<DBase> copy = group.CreateNew();
        copy->CopyFrom(group);
        m_scratch->AddTail(std::move(copy));
    }
    SetUpTemplateDialog(*this, m_saveMode, kProductLibraryFilter, kProductLibraryExtension, GroupTemplateFolder());
    if (!m_saveMode)
        SetFileName(QStringLiteral("*") + ToQt(GetProductText(CurrentBrand(), kProductLibraryExtension)));
}

CDlgGrGroupTemplates::~CDlgGrGroupTemplates() = default;

int CDlgGrGroupTemplates::DoModal()
{
    const int result = exec();
    if (result != QDialog::Accepted || GetFileName().isEmpty())
        return result;
    const std::string path = FilePathFromQt(GetFileName());
    if (m_saveMode) {
        m_written = BlockTemplateFile::Write(*m_scratch, path);
    } else {
        m_loaded = BlockTemplateFile::Read(path);
        // A template with no entries counts as not read, so the folder isn't remembered either.
        if (m_loaded && m_loaded->GetCount() == 0)
            m_loaded.reset();
        m_read = m_loaded != nullptr;
    }
    if (m_written || m_read)
        GroupTemplateFolder() = GetFolder();
    return result;
}

std::unique_ptr<DBlock> CDlgGrGroupTemplates::TakeLoadedBlock()
{
    return std::move(m_loaded);
}

QString CDlgGrGroupTemplates::GetGroupTemplateFolder()
{
    return GroupTemplateFolder();
}

void CDlgGrGroupTemplates::SetGroupTemplateFolder(const QString& folder)
{
    GroupTemplateFolder() = folder;
}
