/*
 * Keeps a project's symbols as a list searched by name and works out which of them the project
 * uses. CollectSymbolReferences walks the blocks for fields that name a symbol, MarkUsedSymbols
 * turns them into a flag on each symbol, and comparison and download refresh these flags before
 * they pick symbols by them. An upload arrives frame by frame, with the name of the unfinished
 * symbol remembered between calls. Whether case counts is asked of the current symbol adapter at
 * each lookup, so a change of terminal can change what a name finds; PurgeUnsupported then makes
 * the names unique again.
 */
#include "model/DSymbolContainer.h"

#include "core/DFuncContainer.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/VerifyList.h"
#include "model/DBlockContainer.h"
#include "model/DSymbol.h"
#include "model/ProjectContents.h"
#include "model/TSymbolRules.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <set>

const RuntimeClass DSymbolContainer::kRuntimeClass = {"DSymbolContainer", 0, &DContainer::kRuntimeClass,
                                                      &DSymbolContainer::Create};

namespace {

constexpr unsigned kIdsSymbolCountDiffers = 28200;
constexpr unsigned kIdsSymbolsHeading = 15200;
constexpr std::int32_t kListingTabStops[] = {9, 26, 13, 2, 2, 1, 2, 5, 5, 5, 10};

// Null when there is no symbol adapter or it is not a TSymbolRules, so callers test the result
// before use.
TSymbolRules* CurrentSymbolAdapter()
{
    return dynamic_cast<TSymbolRules*>(GetCurrentAdapter(AdapterKind::Symbol));
}

bool SameName(std::string_view a, std::string_view b, bool ignoreCase)
{
    return ignoreCase ? EqualsNoCase(a, b, CodePage::Oem) : a == b;
}

bool NamesIgnoreCase()
{
    const TSymbolRules* adapter = CurrentSymbolAdapter();
    return adapter && adapter->HasCaseFreeNames();
}

DSymbol& AsSymbol(const std::unique_ptr<DBase>& child)
{
    // The cast is unchecked: it relies on AcceptsChildType admitting nothing but kTypeSymbol.
    return static_cast<DSymbol&>(*child);
}

// Calls visit for every field of every level of the object.
template <class Visit>
void ForEachField(DBase& object, Visit&& visit)
{
    // The inner loop ends at the first index without a field, the outer one at the first level
    // without an enumerator.
    for (int level = 0; FieldEnumerator enumerator = object.GetFieldEnumerator(level); ++level) {
        FieldRef ref;
        for (int i = 0; DBase::GetFieldRef(object, enumerator, i, ref); ++i)
            visit(*ref.field);
    }
}

DDataField* FindField(DBase& object, std::string_view key)
{
    // The walk cannot be broken off, so the first match is kept while the remaining fields pass
    // by; a key present on two levels gives the field of the lower level number.
    DDataField* found = nullptr;
    ForEachField(object, [&](DDataField& field) {
        if (!found && field.GetKeyName() == key)
            found = &field;
    });
    return found;
}

bool IsSymbolObject(std::uint32_t type)
{
    // An object type missing from this list has its symbol names left out of the collected
    // references.
    return type == kTypeGrDigSymbol || type == kTypeGrMultiSymbol || type == kTypeGrStaticSymbol
           || type == kTypeGrTouchKey;
}

bool IsSymbolProperty(DBase& function)
{
    // Only the first six characters are compared, so longer names that begin with SYMBOL match
    // too; a function without the field does not.
    const DDataField* name = FindField(function, "PropertyName");
    return name && name->GetText().starts_with("SYMBOL");
}

// The names after upper-casing on a model whose names ignore case: a name that equals an earlier
// one but for case takes a numbered suffix, cut to stay within maxLength, until it is unique.
std::vector<std::string> UpperUniqueNames(std::vector<std::string> names, std::size_t maxLength)
{
    // Searches the whole list, settled names and those still to come, so a new name cannot clash
    // with a later entry either.
    const auto taken = [&names](const std::string& candidate) {
        for (const std::string& name : names)
            if (SameName(name, candidate, true))
                return true;
        return false;
    };
    // A limit no longer than the suffix gives an empty start instead of wrapping below zero.
    const auto cut = [maxLength](const std::string& text, std::size_t suffixLength) {
        return text.substr(0, maxLength > suffixLength ? maxLength - suffixLength : 0);
    };
    // Each pass settles names[s] and splits off at most one later duplicate. With maxLength 8,
    // "ab", "AB", "Ab" become "AB", "AB1", "AB1" in the first pass; the second makes the last one
    // "AB11".
    for (std::size_t s = 0; s < names.size(); ++s) {
        const std::string original = names[s];
        std::string candidate = OemToUpper(original);
        int counter = 1;
        // The free characters after the original name. With maxLength 4, "PUMP" leaves 0, so its
        // duplicate is cut to "PUM" before the number is added and becomes "PUM1".
        const std::size_t room = maxLength > original.size() ? maxLength - original.size() : 0;
        for (std::size_t t = s + 1; t < names.size(); ++t) {
            if (!SameName(names[t], original, true))
                continue;
            std::string suffix = std::to_string(counter++);
            if (suffix.size() > room)
                candidate = cut(candidate, suffix.size());
            candidate += suffix;
            // The next number is added to the candidate just refused: with maxLength 8, a taken
            // "AB1" is followed by "AB12". At full length the cut drops the old number instead, so
            // with maxLength 4 "PUM1" is followed by "PUM2".
            while (taken(candidate)) {
                suffix = std::to_string(counter++);
                candidate = cut(candidate, suffix.size()) + suffix;
            }
            // The remaining duplicates all receive the same new name, so none matches original any
            // longer; the pass that reaches t tells them apart.
            for (std::size_t u = t + 1; u < names.size(); ++u)
                if (SameName(names[u], original, true))
                    names[u] = candidate;
            names[t] = candidate;
        }
        // The first of a group changes in case only and is not cut to maxLength here.
        names[s] = OemToUpper(original);
    }
    return names;
}

} // namespace

DSymbol* DSymbolContainer::FindByName(std::string_view name) const
{
    const bool ignoreCase = NamesIgnoreCase();
    for (const auto& child : Children())
        if (SameName(AsSymbol(child).m_name.GetString(), name, ignoreCase))
            return &AsSymbol(child);
    return nullptr;
}

DSymbol* DSymbolContainer::FindByLongName(std::string_view text) const
{
    // The first symbol answers for the whole list, because long names depend on the model and not
    // on the single symbol. The empty test has to come first, as front() needs an element.
    if (Children().empty() || !AsSymbol(Children().front()).m_longName.IsAvailable())
        return nullptr;
    const bool ignoreCase = NamesIgnoreCase();
    for (const auto& child : Children())
        if (SameName(AsSymbol(child).m_longName.GetString(), text, ignoreCase))
            return &AsSymbol(child);
    return nullptr;
}

DSymbol* DSymbolContainer::GetAt(std::size_t index) const
{
    if (index >= Children().size())
        return nullptr;
    auto it = Children().begin();
    std::advance(it, index);
    return &AsSymbol(*it);
}

bool DSymbolContainer::RemoveAt(std::size_t index)
{
    DSymbol* symbol = GetAt(index);
    return symbol && RemoveSymbol(*symbol);
}

bool DSymbolContainer::RemoveSymbol(const DSymbol& symbol)
{
    // A symbol that is not in this library has no position; the result is then false and the list
    // stays as it is.
    Position position = Find(&symbol);
    return position && DeleteAt(position);
}

DSymbol* DSymbolContainer::AddSymbolCopy(const DSymbol& source)
{
    if (FindByName(source.m_name.GetString()))
        return nullptr;
    auto copy = std::make_unique<DSymbol>();
    copy->CopyFrom(source);
    // Taken before the move, after which copy is null and the list has the symbol.
    DSymbol* added = copy.get();
    return AddTail(std::move(copy)) ? added : nullptr;
}

bool DSymbolContainer::IsKnownSymbolName(std::string_view name) const
{
    const Terminal* terminal = GetCurrentTerminal();
    return (terminal && terminal->FindSymbolByName(name)) || FindByName(name);
}

std::unique_ptr<DSymbol> DSymbolContainer::CreateSymbol() const
{
    auto symbol = std::make_unique<DSymbol>();
    if (const TSymbolRules* adapter = CurrentSymbolAdapter())
        adapter->SetDefaults(*symbol);
    return symbol;
}

std::string DSymbolContainer::GetLongName(std::string_view name) const
{
    const Terminal* terminal = GetCurrentTerminal();
    // Built-in symbols are asked first, so a library symbol of the same name is not reached.
    if (const BuiltInSymbol* builtIn = terminal ? terminal->FindSymbolByName(name) : nullptr)
        return builtIn->name;
    const DSymbol* symbol = FindByName(name);
    return symbol ? symbol->m_longName.GetString() : std::string();
}

std::string DSymbolContainer::GetShortName(std::string_view text) const
{
    const Terminal* terminal = GetCurrentTerminal();
    if (const BuiltInSymbol* builtIn = terminal ? terminal->FindSymbolByName(text) : nullptr)
        return builtIn->name;
    const TSymbolRules* adapter = CurrentSymbolAdapter();
    // A maximum of 0 means the model has no long names; the text is then looked up as a plain
    // name, as it is without an adapter.
    const bool longNames = adapter && adapter->GetMaxLongNameLength(false) > 0;
    const DSymbol* symbol = longNames ? FindByLongName(text) : FindByName(text);
    return symbol ? symbol->m_name.GetString() : std::string();
}

void DSymbolContainer::CollectSymbolReferences(std::vector<const DDataField*>& fields, std::vector<DBase*>* objects)
{
    // Cleared before the early returns, so that a value left by an earlier call cannot mark every
    // symbol when no blocks are found.
    m_allSymbolsInUse = false;
    // The library's own project comes first: a comparison runs this on two libraries, and each has
    // to be counted against its own blocks.
    auto* project = dynamic_cast<ProjectContents*>(GetParent());
    if (!project)
        project = GetProjectContents();
    auto* blocks = project ? project->Get<DContainer>(ProjectContents::kBlockList) : nullptr;
    if (!blocks)
        return;
    // Both vectors grow together, so equal indexes belong together if they start at equal length.
    // For a property's field the object is the graphic object, not the property. The pointers
    // refer to the project's own fields and are of use only while those exist.
    const auto add = [&](DBase& object, const DDataField& field) {
        fields.push_back(&field);
        if (objects)
            objects->push_back(&object);
    };
    for (const auto& block : blocks->Children()) {
        const auto* container = dynamic_cast<const DContainer*>(block.get());
        if (!container)
            continue;
        for (const auto& child : container->Children()) {
            DBase& object = *child;
            if (!IsSymbolObject(object.GetType()))
                continue;
            ForEachField(object, [&](DDataField& field) {
                if (field.IsKindOf(kKindSymbol))
                    add(object, field);
            });
            const DFuncContainer* functions = object.GetFuncContainer();
            if (!functions)
                continue;
            for (const auto& function : functions->Children()) {
                if (!IsSymbolProperty(*function))
                    continue;
                // No field is added for an analog property; the flag stays set for the rest of the
                // walk.
                if (function->GetType() == kTypeAnalogProperty)
                    m_allSymbolsInUse = true;
                if (function->GetType() != kTypeDigitalProperty)
                    continue;
                for (const char* key : {"OffValue", "OnValue"})
                    if (const DDataField* field = FindField(*function, key))
                        add(object, *field);
            }
        }
    }
}

int DSymbolContainer::MarkUsedSymbols()
{
    std::vector<const DDataField*> fields;
    CollectSymbolReferences(fields);
    std::set<std::string> names;
    for (const DDataField* field : fields)
        names.insert(field->GetText());
    int marked = 0;
    for (const auto& child : Children()) {
        DSymbol& symbol = AsSymbol(child);
        // Unused symbols are set as well, which clears marks from an earlier run.
        symbol.SetInUse(m_allSymbolsInUse || names.contains(symbol.m_name.GetString()));
        marked += symbol.IsInUse() ? 1 : 0;
    }
    return marked;
}

bool DSymbolContainer::Verify(std::uint32_t context)
{
    return ReportCheckResult(DContainer::Verify(context));
}

bool DSymbolContainer::IsEquivalent(const DBase& other) const
{
    const auto* library = dynamic_cast<const DSymbolContainer*>(&other);
    if (!library || !IsSameType(other))
        return false;
    // Which symbols count is worked out anew on both sides, as for a download.
    auto& mine = const_cast<DSymbolContainer&>(*this);
    // Marking writes to the symbols and to the library, which is why const is cast away on both
    // sides.
    auto& theirs = const_cast<DSymbolContainer&>(*library);
    bool equal = ReportIfFailed(mine.MarkUsedSymbols() == theirs.MarkUsedSymbols(),
                                LoadResString(kIdsSymbolCountDiffers));
    // In verify mode the walk goes on after a difference, so that the differing symbols are
    // reported too; otherwise the first difference settles the result.
    if (!equal && !GetVerifyMode())
        return false;
    for (const auto& child : Children()) {
        const DSymbol& symbol = AsSymbol(child);
        if (!symbol.IsInUse())
            continue;
        const DSymbol* namesake = theirs.FindByName(symbol.m_name.GetString());
        // A used symbol the other library lacks is a difference too.
        const bool same = namesake ? symbol.IsEquivalent(*namesake) : symbol.ReportIfFailed(false, {});
        if (!same) {
            equal = false;
            if (!GetVerifyMode())
                return false;
        }
    }
    return equal;
}

bool DSymbolContainer::WriteToTerminal(TransferMessage& message)
{
    message.SetState(kStateSymbols);
    MarkUsedSymbols();
    std::uint32_t package = 0;
    // Sends the full frame and begins the next package of the record.
    const auto nextPackage = [&message, &package](const std::string& name) {
        // The full frame has to be confirmed before BeginMessage starts the next one.
        if (!message.SendAndConfirm(0, false))
            return false;
        message.BeginMessage(kCodeSymbol);
        message.SetSendSequence(++package);
        message.SetCurrentName(name + " package " + std::to_string(package));
        return true;
    };
    for (auto it = Children().rbegin(); it != Children().rend() && message.KeepRunning(); ++it) {
        DSymbol& symbol = AsSymbol(*it);
        if (!symbol.IsInUse())
            continue;
        const std::string name = symbol.m_name.GetString();
        // A symbol may need several frames: its WriteToTerminal gives false while it has not
        // finished, KeepRunning tells a full frame from a transfer that must end, and the next
        // call goes on where the last one stopped.
        message.BeginMessage(kCodeSymbol);
        message.SetCurrentName(name);
        // A record that cannot go on (state 38) or Stop ends the download.
        while (!symbol.WriteToTerminal(message))
            if (!message.KeepRunning() || !nextPackage(name))
                return false;
        // The closing character may itself find the frame full and then goes into one more
        // package.
        while (!message.PutBel())
            if (!nextPackage(name))
                return false;
        // Sends the last frame, the one nextPackage has not sent.
        if (!message.SendAndConfirm(0, false))
            return false;
        // Counted after the last frame is confirmed, so progress moves in whole symbols.
        message.AddBytesDone(symbol.GetSize());
    }
    message.SetCurrentName({});
    return true;
}

bool DSymbolContainer::ReadFromTerminal(TransferMessage& message)
{
    message.SetState(kStateSymbols);
    const std::uint32_t sequence = message.GetReceivedFrame().sequenceNumber;
    if (sequence != 0) {
        // Without a remembered name, or when that symbol has left the library, a later frame has
        // nothing to continue and is refused.
        DSymbol* symbol = m_receivingSymbol ? FindByName(*m_receivingSymbol) : nullptr;
        if (!symbol)
            return false;
        message.SetCurrentName(symbol->m_name.GetString() + " package " + std::to_string(sequence));
        return symbol->ReadFromTerminal(message);
    }
    // Forgotten before the new symbol is read: if its first frame fails, later frames are refused
    // instead of running on into the previous symbol.
    m_receivingSymbol.reset();
    std::unique_ptr<DSymbol> received = CreateSymbol();
    const bool read = received->ReadFromTerminal(message);
    // Copied out because received is null after the move below, and shown before the result is
    // tested, so that a failed read is reported under its name too.
    const std::string name = received->m_name.GetString();
    message.SetCurrentName(name);
    if (!read)
        return false;
    // The symbol itself joins the library, so that its record goes on where this frame ended.
    if (FindByName(name) || !AddTail(std::move(received))) {
        message.SetState(kStateMemoryAllocFailed);
        return false;
    }
    // Set only once the symbol is in the library, since the next frame finds it there by name.
    m_receivingSymbol = name;
    return true;
}

bool DSymbolContainer::PurgeUnsupported(bool apply)
{
    // Runs first, so that the names gathered below are the ones it leaves behind.
    const bool purged = DContainer::PurgeUnsupported(apply);
    const TSymbolRules* adapter = CurrentSymbolAdapter();
    if (!adapter || !adapter->HasCaseFreeNames())
        return purged;
    std::vector<std::string> names;
    for (const auto& child : Children())
        names.push_back(AsSymbol(child).m_name.GetString());
    const std::vector<std::string> renamed = UpperUniqueNames(names, adapter->GetMaxNameLength(false));
    // Without apply the new names only serve to answer whether something would change.
    if (!apply)
        return purged || renamed != names;
    // Only a symbol whose name changes is modified: opening a project is no edit of its symbols.
    bool changed = false;
    // Keeps step with the children: names was filled in their order, and UpperUniqueNames keeps
    // order and count.
    std::size_t i = 0;
    for (const auto& child : Children()) {
        DSymbol& symbol = AsSymbol(child);
        if (renamed[i] != names[i]) {
            symbol.m_name.SetText(renamed[i]);
            symbol.SetModified(true);
            changed = true;
        }
        ++i;
    }
    return purged || changed;
}

bool DSymbolContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    PrintTabStops stops;
    stops.Set(kListingTabStops);
    // Declared for the whole function, so the stops also serve the symbols that the base class
    // prints.
    ScopedTabStops installed(context, stops);
    // When the rule or the heading fails, the symbols are left out and the context decides whether
    // printing goes on.
    if (!context.PrintDoubleRule() || !context.PrintHeadingById(kIdsSymbolsHeading))
        return context.ShouldContinue();
    return DContainer::PrintBody(context, pageData, selection);
}

bool DSymbolContainer::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DSymbolContainer::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DSymbolContainer::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.symbols != 0;
}
