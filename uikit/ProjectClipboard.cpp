/*
 * Turns a project object into bytes and back, and moves those bytes through the clipboard. A copy
 * serializes the object behind a header naming the current configuration and hands the result to a
 * replaceable placement function. A paste checks the type first, installs the source's terminal
 * and drivers in the project when they differ from the current ones, reads the object and its
 * texts, then gives the project its own configuration back and converts the object. The copy and
 * paste functions catch exceptions and report them through the active view's document; the
 * byte-level functions let them pass to the caller.
 */
#include "uikit/ProjectClipboard.h"

#include "core/Archive.h"
#include "core/DBase.h"
#include "core/DMultiLangString.h"
#include "core/MultiLangText.h"
#include "core/ProgramVersion.h"
#include "core/ProjectServices.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/ForeignConfiguration.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/LanguageTextValues.h"
#include "model/ProjectTextIndex.h"
#include "platform/Exceptions.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DataClasses.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/ProjectDocument.h"
#include "uikit/QtText.h"
#include "uikit/ViewHelpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <set>
#include <span>

namespace {

constexpr const char* kClipboardPathText = "ClipBoard";

ClipboardPlacement& Placement()
{
    static ClipboardPlacement placement;
    return placement;
}

bool PlaceOnSystemClipboard(std::unique_ptr<QMimeData> data)
{
    // The formats are noted before release, because the clipboard owns the data from then on.
    const QStringList formats = data->formats();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data.release());
    // setMimeData returns nothing, so reading the clipboard back is how a refusal shows.
    const QMimeData* held = clipboard->mimeData();
    return held && std::all_of(formats.begin(), formats.end(), [held](const QString& format) { return held->hasFormat(format); });
}

// The project's terminal model and the drivers of controllers 1 and 2.
struct Configuration
{
    std::uint32_t model = 0;
    std::array<DriverSelection, 2> controllers;

    bool operator==(const Configuration&) const = default;
};

Configuration CurrentConfiguration()
{
    // Without a project this stays at model 0 and default driver selections. Controllers are
    // numbered from 1 in the project but from 0 in the array.
    Configuration configuration;
    if (const DProject* project = GetProject()) {
        project->GetModelAndDriverInfo(configuration.model, configuration.controllers[0], 1);
        project->GetModelAndDriverInfo(configuration.model, configuration.controllers[1], 2);
    }
    return configuration;
}

DriverSelection ReadSelection(Archive& archive)
{
    // Separate statements fix the reading order; as arguments of one call the three reads could
    // run in any order.
    std::string driver = archive.ReadString();
    std::string protocol = archive.ReadString();
    std::string model = archive.ReadString();
    return DriverSelection(std::move(driver), std::move(protocol), std::move(model));
}

// While it is installed the current project runs with the model and drivers an object was copied
// under, so that the object reads itself as it was written. Finish gives the project its own
// configuration back and brings the object into it: its I/O addresses in the project's driver's
// notation, without what the project's model does not support; the destructor restores the
// project in any case. When the source driver or terminal cannot be made,
// nothing is installed and the object is read in the current configuration.
class SourceConfiguration
{
public:
    explicit SourceConfiguration(const Configuration& source)
    {
        DProject* project = GetProject();
        if (!project)
            return;
        // What can be missing is made before the project is touched: an early return leaves
        // m_project null, which turns Finish and the destructor into no-ops.
        std::unique_ptr<DriverDll> driver1 = OpenDriverForSelection(source.controllers[0], int(source.model));
        if (!driver1)
            return;
        std::unique_ptr<Terminal> terminal = CreateTerminal(source.model);
        if (!terminal)
            return;
        std::unique_ptr<DriverDll> driver2;
        // Controller 2 is optional: with an empty selection it gets no driver while the source
        // configuration is installed.
        if (!source.controllers[1].IsEmpty())
            driver2 = OpenDriverForSelection(source.controllers[1], int(source.model));
        m_project = project;
        // Each setter hands back what it replaces, so m_other ends up owning the project's own
        // terminal and drivers.
        m_other.terminal = project->SetTerminal(std::move(terminal), false);
        m_other.driver1 = project->SetControllerDriver(std::move(driver1), false, 1);
        m_other.driver2 = project->SetControllerDriver(std::move(driver2), false, 2);
        m_previousDriver.emplace(m_other.driver1.get());
        m_previousTerminal.emplace(m_other.terminal.get());
    }

    // Has an effect only when Finish was not reached, for example because reading the object
    // threw.
    ~SourceConfiguration() { Swap(); }
    SourceConfiguration(const SourceConfiguration&) = delete;
    SourceConfiguration& operator=(const SourceConfiguration&) = delete;

    void Finish(DBase& object)
    {
        if (!m_project)
            return;
        // After this swap m_other holds the source's terminal and drivers, which the adoption
        // needs beside the project's own. Clearing m_project keeps the destructor from installing
        // them a second time.
        Swap();
        m_project = nullptr;
        AdoptForeignObject(object, m_other.terminal.get(), m_other.driver1.get());
    }

private:
    // Exchanges the project's configuration with the one held here.
    void Swap()
    {
        if (!m_project)
            return;
        // Both scopes were given raw pointers to objects m_other owns, so they end before those
        // objects move back into the project.
        m_previousDriver.reset();
        m_previousTerminal.reset();
        m_other.terminal = m_project->SetTerminal(std::move(m_other.terminal), false);
        m_other.driver1 = m_project->SetControllerDriver(std::move(m_other.driver1), false, 1);
        m_other.driver2 = m_project->SetControllerDriver(std::move(m_other.driver2), false, 2);
    }

    struct Held
    {
        std::unique_ptr<Terminal> terminal;
        std::unique_ptr<DriverDll> driver1;
        std::unique_ptr<DriverDll> driver2;
    };

    DProject* m_project = nullptr;  // set while the source configuration is installed
    Held m_other;                   // the configuration not installed in the project
    // Declared after m_other and therefore destroyed before it.
    std::optional<ScopedPreviousDriver> m_previousDriver;
    std::optional<ScopedPreviousTerminal> m_previousTerminal;
};

void Report(const std::exception& error, bool saving)
{
    // When the active view has no project document, the error is dropped without a message.
    if (ProjectDocument* document = GetViewDocument(GetActiveView()))
        document->ReportSaveLoadException(kClipboardPathText, error, saving);
}

const QMimeData* ClipboardData()
{
    return QGuiApplication::clipboard()->mimeData();
}

// The current project's library while it keeps its texts in languages; null otherwise.
ProjectTextIndex* LanguageLibrary()
{
    DProject* project = GetProject();
    if (!project)
        return nullptr;
    const ProjectServices::LanguageStates states = project->GetLanguageStates();
    return states.library && !states.index ? &project->BuiltTextIndex() : nullptr;
}

std::set<std::uint32_t> EntryNumbers(ProjectTextIndex& library)
{
    std::set<std::uint32_t> numbers;
    if (const DTextLibraryTable* table = library.GetCurrentTextTable())
        for (auto [key, entry] : table->EntriesInHashOrder())
            numbers.insert(static_cast<const DTextLibraryTextBase*>(entry)->GetNumber());
    return numbers;
}

// Drops the entries made since before that the object read does not hold: a text that reading
// enters anew (written under another language, or its entry changed since) takes an entry of its
// own before the values carried give it theirs.
void DropEntriesLeftByReading(DBase& object, ProjectTextIndex& library, const std::set<std::uint32_t>& before)
{
    // With entries 1 and 2 before and 1, 2, 7 and 8 now, an object that holds only 8 makes 7 go; 1
    // and 2 stay although the object does not use them.
    std::set<std::uint32_t> held;
    ForEachMultiLangText(object, [&](DBase&, DMultiLangString& text) { held.insert(text.GetValue().GetTextNumber()); });
    // EntryNumbers returns a set of its own, so removing entries does not disturb this loop.
    for (const std::uint32_t number : EntryNumbers(library))
        if (!before.count(number) && !held.count(number))
            library.RemoveFromAllTables(number);
}

} // namespace

QString ProjectClipboardMimeType()
{
    // Both version strings are part of the type, so a plain hasFormat test turns away data of
    // another version.
    const std::string version = GetProgramVersion().productVersion + GetVersionText();
    return QStringLiteral("application/x-tarvikdiva-object;version=") + ToQt(version);
}

void SetClipboardPlacement(ClipboardPlacement placement)
{
    Placement() = std::move(placement);
}

QByteArray WriteProjectClipboardData(DBase& object)
{
    const Configuration configuration = CurrentConfiguration();
    Archive archive;
    // Type and model are cut to 16 bits; the readers cut the type they expect in the same way
    // before comparing.
    archive.WriteWord(std::uint16_t(object.GetType()));
    archive.WriteWord(std::uint16_t(configuration.model));
    // The order of controllers and strings must match ReadSelection and its loop in
    // ReadProjectClipboardData.
    for (const DriverSelection& controller : configuration.controllers) {
        archive.WriteString(controller.GetDriver());
        archive.WriteString(controller.GetProtocol());
        archive.WriteString(controller.GetModel());
    }
    object.Serialize(archive);
    LanguageTextValues::Of(object).Write(archive);
    const std::vector<std::uint8_t>& bytes = archive.GetBytes();
    // QByteArray copies the bytes, so the result does not depend on the archive.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

bool ReadProjectClipboardData(const QByteArray& data, DBase& object)
{
    Archive archive(std::span(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())));
    // Tested before anything else, so a mismatch leaves both the object and the project untouched.
    if (archive.ReadWord() != std::uint16_t(object.GetType()))
        return false;
    Configuration source;
    source.model = archive.ReadWord();
    for (DriverSelection& controller : source.controllers)
        controller = ReadSelection(archive);

    std::optional<SourceConfiguration> foreign;
    // Equal configurations need no swap, which saves opening the drivers and making a terminal.
    if (!(source == CurrentConfiguration()))
        foreign.emplace(source);
    {
        // The block ends the life of links after both reads and the clean-up, but before Finish
        // converts the object.
        MultiLangText::KeepLinksOfThisRun links;
        ProjectTextIndex* library = LanguageLibrary();
        // Noted before reading, so that entries the paste adds can be told from those the library
        // already had.
        const std::set<std::uint32_t> before = library ? EntryNumbers(*library) : std::set<std::uint32_t>();
        object.Serialize(archive);
        // Every language's letters travel with the object: they land by value, whatever the
        // library holds by now.
        LanguageTextValues::Read(archive).EnterInto(object, LanguageTextValues::Landing::Paste);
        // Runs after the carried values are entered, since only then does the object hold its
        // final text numbers.
        if (library)
            DropEntriesLeftByReading(object, *library, before);
    }
    object.RecalcSize();
    if (foreign)
        foreign->Finish(object);
    return true;
}

bool ClipboardHasObject(std::uint32_t typeId)
{
    const QMimeData* data = ClipboardData();
    if (!data || !data->hasFormat(ProjectClipboardMimeType()))
        return false;
    const QByteArray bytes = data->data(ProjectClipboardMimeType());
    // Only the type word is read. Data that fails even there counts as no object, without a
    // message to the user.
    try {
        Archive archive(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
        return archive.ReadWord() == std::uint16_t(typeId);
    } catch (const std::exception&) {
        return false;
    }
}

bool CopyObjectToClipboardFor(DBase& object, bool emptyFirst)
{
    auto data = std::make_unique<QMimeData>();
    // The object is written before the clipboard is touched, so a failure here leaves the old
    // contents in place.
    try {
        data->setData(ProjectClipboardMimeType(), WriteProjectClipboardData(object));
    } catch (const std::exception& error) {
        Report(error, true);
        return false;
    }
    // New data replaces the clipboard's whole contents, so the other formats are copied over to
    // survive. The hasFormat test keeps an older object in the private format from overwriting the
    // one just written.
    if (!emptyFirst)
        if (const QMimeData* held = ClipboardData())
            for (const QString& format : held->formats())
                if (!data->hasFormat(format))
                    data->setData(format, held->data(format));
    return PlaceOnClipboard(std::move(data));
}

bool PlaceOnClipboard(std::unique_ptr<QMimeData> data)
{
    const ClipboardPlacement& placement = Placement();
    return placement ? placement(std::move(data)) : PlaceOnSystemClipboard(std::move(data));
}

bool PasteObjectsFromClipboard(DBase& object)
{
    const QMimeData* data = ClipboardData();
    if (!data || !data->hasFormat(ProjectClipboardMimeType()))
        return false;
    // A type mismatch returns false silently; only an exception is reported.
    try {
        return ReadProjectClipboardData(data->data(ProjectClipboardMimeType()), object);
    } catch (const std::exception& error) {
        Report(error, false);
        return false;
    }
}

std::unique_ptr<DBase> ReadProjectClipboardObject(const QByteArray& data)
{
    if (data.size() < 2)
        throw ArchiveError(0, "no object type");
    // The type must be known before an object can be made, so it is decoded here, low byte first:
    // 0x34, 0x12 gives 0x1234. The inner casts keep bytes from 0x80 up from being sign-extended.
    // ReadProjectClipboardData starts again at the first byte.
    const std::uint32_t typeId = std::uint8_t(data[0]) | std::uint32_t(std::uint8_t(data[1])) << 8;
    const CreateObjectFn create = FindTypeCreator(typeId);
    std::unique_ptr<DBase> object = create ? create() : nullptr;
    if (!object)
        return nullptr;
    // A new block list holds the model's reserved blocks: only the pasted ones may be in it.
    if (auto* blocks = dynamic_cast<DBlockContainer*>(object.get()))
        blocks->DeleteAll();
    if (!ReadProjectClipboardData(data, *object))
        return nullptr;
    // Counted again, because bringing a foreign object into the current configuration can change
    // it after the first count.
    object->RecalcSize();
    return object;
}

std::unique_ptr<DBase> PasteObjectFromClipboard(std::uint32_t typeId)
{
    // The new object's type comes from the data, so this check is what ties it to the type asked
    // for.
    if (!ClipboardHasObject(typeId))
        return nullptr;
    try {
        return ReadProjectClipboardObject(ClipboardData()->data(ProjectClipboardMimeType()));
    } catch (const std::exception& error) {
        Report(error, false);
        return nullptr;
    }
}
