// The name list's exchange with name files and with the project's objects: Import, Export,
// Undefined and the rebinding of objects to the list.
#include "views/CViewNameList.h"

#include "core/ProgramVersion.h"
#include "dialogs/items/CRebind.h"
#include "drivers/CRefIOCollector.h"
#include "drivers/DriverDll.h"
#include "model/CTextTableFile.h"
#include "model/DIONaming.h"
#include "model/DIONamingContainer.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/CDiaNamefileSeparator.h"
#include "uikit/WaitCursor.h"
#include "views/NameListDialogs.h"

#include <filesystem>

namespace {

constexpr const char* kCaption = "Name list";
constexpr const char* kCouldNotOpen = "Could not open file.";

// Leaves out the dot, so that the result compares with plain letters: "names.CSV" gives "CSV", a
// path without an extension an empty string.
std::string Extension(const std::string& path)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    return extension.empty() ? extension : extension.substr(1);
}

// I/O names and addresses match as the project's letters do, whatever their case.
bool SameText(const std::string& a, const std::string& b)
{
    return EqualsNoCase(a, b, CodePage::Oem);
}

// The objects' references to controller addresses, one field once.
void CollectReferences(DProject& project, CRefIOCollector& collector)
{
    collector.SetExpandRegisterRuns(false);
    project.CollectIOReferences(collector);
}

template <class Visit>
void ForEachReference(CRefIOCollector& collector, Visit visit)
{
    for (CRefIOEntry* entry = collector.GetFirstEntry(); entry; entry = collector.GetNextEntry())
        for (const auto& group : entry->GetGroups())
            for (DIOValue* field : group->GetFields())
                visit(*entry, *field);
}

// Keeps only the first of the four parts SplitAddress hands out. Its result is not tested here;
// Undefined skips an entry whose base comes out empty.
std::string BaseAddress(const DIOValue& value)
{
    std::string base, name;
    std::uint32_t dataType = 0;
    std::uint16_t index = 0;
    value.SplitAddress(base, dataType, index, name);
    return base;
}

} // namespace

void CViewNameList::Import()
{
    DriverDll* driver = GetProject() ? GetProject()->GetControllerDriver(GetControllerCode()) : nullptr;
    const std::string driverName = driver ? driver->GetName() : std::string();
    const bool nodeCondition = AnsiEqualsNoCase(driverName, "GIDD32") || AnsiEqualsNoCase(driverName, "GIDD_ETH32");
    const bool csvCondition = driver && driver->SupportsTewIONaming();

    NameFileChoice choice;
    choice.types.push_back({QStringLiteral("Text File"), QStringLiteral("*.txt")});
    choice.defaultExtension = QStringLiteral("txt");
    if (nodeCondition) {
        choice.types.push_back({QStringLiteral("OID File"), QStringLiteral("*.oid")});
        choice.defaultExtension = QStringLiteral("oid");
        choice.selectedType = 1;
    }
    if (csvCondition) {
        choice.types.push_back({QStringLiteral("DRWIN Pro CSV"), QStringLiteral("*.csv")});
        choice.defaultExtension = QStringLiteral("csv");
        choice.selectedType = 1;
    }
    choice.types.push_back({QStringLiteral("All Files"), QStringLiteral("*.*")});
    const std::string path = GetNameListDialogs().ChooseFile(this, choice);
    if (path.empty())
        return;
    // With a node driver the chosen file counts as a node file whatever its extension. The
    // declaration layout needs both the driver's support and the extension CSV in any case, so a
    // .txt file picked with the same driver is read as a plain name list.
    ImportFile(path, nodeCondition, csvCondition && AnsiEqualsNoCase(Extension(path), "CSV"));
}

void CViewNameList::ImportFile(const std::string& path, bool nodeFile, bool declarationFile)
{
    DIONamingContainer* list = GetNameContainer();
    int columns[3] = {1, 2, 3};
    int layout = CTextTableFile::kColumnList;
    if (declarationFile) {
        columns[0] = 2, columns[1] = 4, columns[2] = 5;
        layout = CTextTableFile::kDeclarationList;
    }
    if (nodeFile)
        layout = CTextTableFile::kNodeList;

    std::size_t read = 0, rejected = 0, invalid = 0;
    bool kept = false;
    CTextTableFile file;
    if (file.OpenRead(path)) {
        // What DetectSeparator finds is only the dialog's proposal; the file is read with the
        // separator and columns the user leaves in the dialog.
        char separator = '\t';
        if (!file.DetectSeparator(separator)) {
            ShowMessage(kCouldNotOpen, kCaption, MessageIcon::Exclamation);
        } else {
            CDiaNamefileSeparator dialog(this);
            dialog.SetSeparator(separator);
            dialog.SetColumns(columns[0], columns[1], columns[2]);
            if (GetNameListDialogs().RunSeparator(dialog) && list) {
                file.SetSeparator(dialog.GetSeparator());
                file.SetColumns(dialog.GetNameColumn(), dialog.GetAddressColumn(), dialog.GetCommentColumn());
                if (dialog.IsAnsi())
                    file.SetOemConversion();
                WaitCursor wait;
                // Has to come before the first change: the rows make their texts when they are
                // shown, and DeleteAll takes away the entries behind them. RebuildList below fills
                // the rows again.
                ForgetRows();
                // A node file goes straight into the list, so kept stays false on this branch, and
                // the list is tidied and the project marked as changed whatever the file gave.
                if (layout == CTextTableFile::kNodeList) {
                    file.ImportNameFile(list, layout);
                } else {
                    // The file replaces the list only when it gives at least one name. The old
                    // records go before the new ones are made, which then take up their memory.
                    IONameTexts names;
                    names.Reserve(file.GetFileBytes());
                    file.ReadNameFile(list, layout, names);
                    // True when no line was accepted: 12 lines read and 12 rejected leave the list
                    // alone, 12 read and 11 rejected replace it with what the one line gave. An
                    // empty file, 0 and 0, leaves it alone too.
                    kept = file.GetLineCount() == file.GetRejectedCount();
                    if (!kept) {
                        list->DeleteAll();
                        list->AppendNew(names);
                    }
                }
                read = file.GetLineCount();
                rejected = file.GetRejectedCount();
                if (!kept) {
                    list->MakeNamesUnique();
                    list->NormalizeAddresses();
                    MarkDocumentModified();
                }
                // Counted for a kept list as well, so the question below can also concern entries
                // that were there before the import.
                invalid = list->CountInvalidAddresses();
                // The list is sorted by name; the refill below does so itself when that is its order.
                if (m_sortMode != kSortByName || !IsProjectList())
                    list->Sort(DIONamingContainer::kByName);
            }
        }
    }
    file.Close();
    RebuildList();
    OfferRebind();

    std::string report = "Lines read:\t" + std::to_string(read) + "\nLines rejected:\t" + std::to_string(rejected) + "\n";
    if (kept)
        report += "\nNo line was taken: the I/O name list is unchanged.\n";
    if (invalid > 0) {
        report += "\nI/O name list contains " + std::to_string(invalid) + " invalid I/O.\n\nRemove invalid I/O?\n";
        // The default answer is No, so that confirming the report without reading it deletes
        // nothing.
        if (ShowMessage(report, kCaption, MessageIcon::Question, MessageButtons::YesNo, MessageResult::No) ==
                MessageResult::Yes &&
            list) {
            list->DeleteInvalidAddresses();
            MarkDocumentModified();
            RebuildList();
        }
    } else {
        ShowMessage(report, kCaption, MessageIcon::Information);
    }
    // The import changes the list directly, so the form's own edits hold nothing to apply. The
    // project's change is marked separately, by MarkDocumentModified.
    SetModified(false);
}

void CViewNameList::Export()
{
    NameFileChoice choice;
    choice.open = false;
    choice.types = {{QStringLiteral("Text File"), QStringLiteral("*.txt")},
                    {QStringLiteral("All Files"), QStringLiteral("*.*")}};
    choice.defaultExtension = QStringLiteral("txt");
    const std::string path = GetNameListDialogs().ChooseFile(this, choice);
    if (path.empty())
        return;
    CDiaNamefileSeparator dialog(this);
    // Asked before the file is opened for writing, so cancelling here leaves an existing file of
    // that name untouched.
    if (!GetNameListDialogs().RunSeparator(dialog))
        return;
    CTextTableFile file;
    if (!file.OpenWrite(path)) {
        ShowMessage(file.WriteFailureText(), kCaption, MessageIcon::Exclamation);
        return;
    }
    file.SetSeparator(dialog.GetSeparator());
    file.SetColumns(dialog.GetNameColumn(), dialog.GetAddressColumn(), dialog.GetCommentColumn());
    if (dialog.IsAnsi())
        file.SetOemConversion();
    WaitCursor wait;
    // Collects the result of all rows. WriteRow stands on the left of the && below, so the rows
    // after a failed one are still attempted; the other way round the first failure would skip
    // them.
    bool written = true;
    if (!IsProjectList()) {
        // The rows hold ANSI texts; the file takes them as the project's OEM texts.
        for (int row = 0; row < m_list->GetItemCount(); ++row)
            written = file.WriteRow(AnsiToOem(m_list->GetItemText(row, kColumnName)),
                                    AnsiToOem(m_list->GetItemText(row, kColumnAddress)),
                                    AnsiToOem(m_list->GetItemText(row, kColumnComment))) &&
                      written;
    } else if (DIONamingContainer* list = GetNameContainer()) {
        const ProgramVersion& version = GetProgramVersion();
        written = file.ExportNameFile(version.productName, version.productVersion, list);
    }
    // Close comes first in the condition, so the file is closed even when a row failed, and a
    // failure that shows only on closing is reported as well.
    if (!file.Close() || !written)
        ShowMessage(file.WriteFailureText(), kCaption, MessageIcon::Exclamation);
}

void CViewNameList::Undefined()
{
    DProject* project = GetProject();
    if (!project)
        return;
    if (ShowMessage("Add all I/O's without name to the name list?", kCaption, MessageIcon::Question,
                    MessageButtons::YesNo, MessageResult::Yes) != MessageResult::Yes)
        return;
    DIONamingContainer* list = GetNameContainer();
    if (!list)
        return;
    CRefIOCollector collector;
    CollectReferences(*project, collector);
    for (CRefIOEntry* entry = collector.GetFirstEntry(); entry; entry = collector.GetNextEntry()) {
        const std::string base = BaseAddress(entry->GetAddress());
        // Skips other controllers, addresses without a base and those the list already names. The
        // list grows during this loop, so a second entry with the same base finds the name just
        // inserted and is not entered again.
        if (entry->GetController() != GetControllerCode() || base.empty() || list->FindByAddress(base))
            continue;
        const std::string name = AnsiToOem("Name for " + base);
        DIONaming naming(GetControllerCode());
        naming.SetAddress(base);
        naming.SetName(name);
        InsertEntry(*list, naming);
        // The groups may hold fields of other addresses, so each field's own base is compared
        // before it takes the name.
        for (const auto& group : entry->GetGroups())
            for (DIOValue* field : group->GetFields())
                if (BaseAddress(*field) == base)
                    field->SetName(name);
    }
    UpdateControlStates();
}

void CViewNameList::RebindObjects(int mode)
{
    DProject* project = GetProject();
    if (!project)
        return;
    WaitCursor wait;
    CRefIOCollector collector;
    CollectReferences(*project, collector);
    // At most one of list and naming is set, and the rows come from that one. Their order matters
    // below, because the first row that matches a reference decides it.
    DIONamingContainer* list = IsProjectList() ? GetNameContainer() : nullptr;
    IONaming* naming = list ? nullptr : project->GetIONaming(GetControllerCode());

    // The rows' names and addresses in the list's order, as the project keeps them.
    struct Row
    {
        std::string name;
        std::string address;
    };
    std::vector<Row> rows;
    if (list) {
        for (const auto& child : list->Children()) {
            const auto& entry = static_cast<const DIONaming&>(*child);
            rows.push_back({entry.GetName(), entry.GetAddress()});
        }
    } else if (naming) {
        // The driver's names have only two walks, by address and by name; a list sorted by comment
        // uses the one by name.
        const bool byAddress = m_sortMode == kSortByAddress;
        std::string address, name;
        for (bool found = byAddress ? naming->IOFindFirst(address, name) : naming->NameFindFirst(address, name); found;
             found = byAddress ? naming->IOFindNext(address, name) : naming->NameFindNext(address, name))
            rows.push_back({name, address});
    }

    // Stands outside the visit so that the answer All holds for the remaining references of this
    // run.
    bool resetAll = false;
    bool changed = false;
    ForEachReference(collector, [&](CRefIOEntry&, DIOValue& reference) {
        const std::string base = BaseAddress(reference);
        const std::string oldName = reference.GetName();
        for (const Row& row : rows) {
            if (mode == CRebind::kKeepName) {
                if (!row.name.empty() && SameText(row.name, oldName)) {
                    // The old data type and index are taken before SetText replaces the address. A
                    // reference with base A, type t and index 3 whose name now belongs to base B
                    // thus becomes B with type t and index 3. If either address cannot be split,
                    // the row's address stays as SetText set it.
                    std::string oldBase, unused;
                    std::uint32_t dataType = 0;
                    std::uint16_t index = 0;
                    const bool split = reference.SplitAddress(oldBase, dataType, index, unused);
                    reference.SetText(row.address);
                    std::string newBase;
                    std::uint32_t newType = 0;
                    std::uint16_t newIndex = 0;
                    if (split && reference.SplitAddress(newBase, newType, newIndex, unused))
                        reference.SetFromParts(newBase, dataType, index);
                    // The match ignores case, so this gives the reference the list's own spelling
                    // of the name.
                    reference.SetName(row.name);
                    changed = true;
                    return;
                }
            } else if (SameText(row.address, reference.GetAddress()) || SameText(row.address, base)) {
                // A row matches by the whole address or by the base alone, so a reference that
                // carries an index or type still finds the name of its base.
                reference.SetName(row.name);
                changed = true;
                return;
            }
            // Stands inside the row loop, so a reference without a name is settled at the first
            // row that does not match it: IOToName looks up its address and the other rows are not
            // compared. In name mode such a reference therefore does not reach the question below
            // as long as there is a row.
            if (oldName.empty() && (list || naming)) {
                std::string name;
                if (!(list ? list->IOToName(reference.GetAddress(), name) : naming->IOToName(reference.GetAddress(), name)))
                    name.clear();
                reference.SetName(name);
                changed = true;
                return;
            }
        }
        // By address, a reference that matched no row keeps its name and address.
        if (mode != CRebind::kKeepName)
            return;
        if (!resetAll) {
            // Yes resets this reference and asks again at the next one, All resets this and the
            // later ones without asking, and the remaining answer leaves this reference as it is.
            const MessageResult answer = ShowMessage(
                "Reset address of object if name not in I/O list?: " + reference.GetAddress(), "Import",
                MessageIcon::Question, MessageButtons::YesAllNo, MessageResult::Yes);
            if (answer == MessageResult::All)
                resetAll = true;
            else if (answer != MessageResult::Yes)
                return;
        }
        reference.SetText("");
        changed = true;
    });
    if (changed)
        MarkDocumentModified();
}
