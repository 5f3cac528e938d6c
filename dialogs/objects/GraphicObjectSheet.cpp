#include "dialogs/objects/GraphicObjectSheet.h"

#include "core/DBase.h"
#include "core/DDataField.h"
#include "core/DIOValue.h"
#include "core/DMultiLangString.h"
#include "core/ObjectAdapter.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "dialogs/objects/GraphicSheetKinds.h"
#include "dialogs/objects/ObjectFields.h"
#include "model/CopyModeGuard.h"
#include "model/DGrObject.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"

#include <QTabWidget>

#include <stdexcept>
#include <string>
#include <utility>

namespace {

constexpr unsigned kCaptionOfRole[] = {21155, 21161, 579, 901, 21165, 21163, 21164};

std::vector<std::pair<std::string, GraphicPageFactory>>& PageFactories()
{
    static std::vector<std::pair<std::string, GraphicPageFactory>> factories;
    return factories;
}

std::vector<std::pair<std::uint32_t, const GraphicSheetSteps*>>& KindSteps()
{
    static std::vector<std::pair<std::uint32_t, const GraphicSheetSteps*>> steps;
    return steps;
}

// The page conditions of a working copy on the current terminal.
class CopyFacts final : public SheetPageFacts
{
public:
    explicit CopyFacts(DBlockObject& copy) : m_copy(copy) {}
    bool IsFieldAvailable(std::string_view key) const override
    {
        const DDataField* field = FindFieldOfKey(m_copy, key, 0);
        return field && field->IsAvailable();
    }
    bool SupportsDynamics() const override
    {
        return m_copy.SupportsAnalogDynamics() || m_copy.SupportsDigitalDynamics() || m_copy.SupportsEvents();
    }

private:
    DBlockObject& m_copy;
};

} // namespace

struct GraphicObjectSheet::Binder
{
    const SheetBinderEntry* entry;
    IOFieldBinder binder;
};

// ---- the page ----

GraphicSheetPage::GraphicSheetPage(GraphicObjectSheet& sheet, unsigned captionId)
    : CPropertyPageGeneral(ToQt(LoadResString(captionId))), m_owner(sheet)
{
}

void GraphicSheetPage::PreInitDialog()
{
    DialogBuilder builder(*this);
    BuildControls(builder);
    // Controls made on a page already shown appear now, not at the next turn of the event loop, so
    // that a failed check can focus one at once.
    for (QWidget* child : findChildren<QWidget*>())
        if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    CPropertyPageGeneral::PreInitDialog();
}

// ---- the registries ----

GraphicPageFactory SetGraphicPageFactory(std::string_view pageClass, GraphicPageFactory factory)
{
    for (auto& [name, made] : PageFactories())
        if (name == pageClass)
            return std::exchange(made, factory);
    PageFactories().emplace_back(std::string(pageClass), factory);
    return nullptr;
}

GraphicPageFactory FindGraphicPageFactory(std::string_view pageClass)
{
    for (const auto& [name, made] : PageFactories())
        if (name == pageClass)
            return made;
    return nullptr;
}

const GraphicSheetSteps* SetGraphicSheetSteps(std::uint32_t typeId, const GraphicSheetSteps* steps)
{
    for (auto& [type, entered] : KindSteps())
        if (type == typeId)
            return std::exchange(entered, steps);
    KindSteps().emplace_back(typeId, steps);
    return nullptr;
}

// ---- the sheet ----

GraphicObjectSheet::GraphicObjectSheet(AnyObject, const GraphicSheetKind& kind, DBlockObject& object,
                                       QWidget* parent)
    : CPropertySheetGeneral(kind.captionId, &object, parent), m_kind(kind), m_steps(nullptr), m_object(object)
{
    static const GraphicSheetSteps kNoSteps;
    m_steps = &kNoSteps;
    for (const auto& [type, steps] : KindSteps())
        if (type == kind.typeId && steps)
            m_steps = steps;
    std::unique_ptr<DBase> made = object.CreateNew();
    m_copy.reset(dynamic_cast<DBlockObject*>(made.get()));
    if (m_copy)
        made.release();
    else
        throw std::logic_error("block object without a class of its own");
    CopyBetween(*m_copy, object);
    // The pages edit the texts of the current language; the library takes them on OK.
    MakeWorkingCopies(*m_copy);
    // Parent-dependent checks see the copy in place.
    m_copy->SetParent(object.GetParent());
    AddPages();
    MakeBinders();
}

GraphicObjectSheet::GraphicObjectSheet(const GraphicSheetKind& kind, DGrObject& object, QWidget* parent)
    : GraphicObjectSheet(AnyObject(), kind, object, parent)
{
}

std::unique_ptr<GraphicObjectSheet> GraphicObjectSheet::OnObject(const GraphicSheetKind& kind, DBlockObject& object)
{
    return std::unique_ptr<GraphicObjectSheet>(new GraphicObjectSheet(AnyObject(), kind, object, nullptr));
}

GraphicObjectSheet::~GraphicObjectSheet()
{
    // The binders and pages point into the working copy: they go first.
    m_binders.clear();
    // A page taken out of the tabs must not make the next one active (and built) on a sheet going away.
    for (QTabWidget* tabs : findChildren<QTabWidget*>())
        tabs->blockSignals(true);
    for (auto& [entry, page] : m_pages)
        delete page;
}

DGrObject& GraphicObjectSheet::GetWorkingCopy() const
{
    return dynamic_cast<DGrObject&>(*m_copy);
}

DGrObject& GraphicObjectSheet::GetObjectEdited() const
{
    return dynamic_cast<DGrObject&>(m_object);
}

void GraphicObjectSheet::CopyBetween(DBlockObject& target, const DBlockObject& source) const
{
    if (m_kind.copiesLanguageTexts) {
        CopyModeGuard guard(GetProjectLangTool());
        target.CopyFrom(source);
    } else {
        target.CopyFrom(source);
    }
}

void GraphicObjectSheet::AddPages()
{
    const CopyFacts facts(*m_copy);
    for (const SheetPageEntry* entry : SelectSheetPages(m_kind, facts)) {
        // A page class not built into the program is left out.
        GraphicPageFactory factory = FindGraphicPageFactory(entry->pageClass);
        GraphicSheetPage* page = factory ? factory(*this, kCaptionOfRole[int(entry->role)]) : nullptr;
        if (!page)
            continue;
        m_pages.emplace_back(entry, page);
        AddPage(page);
        // Unseen pages are checked from these values.
        page->DataToControls(page);
    }
}

void GraphicObjectSheet::MakeBinders()
{
    for (const SheetBinderEntry& entry : m_kind.binders) {
        if (!entry.key)
            break;
        if (entry.onlyWithPage && !FindPage(entry.onlyWithPage))
            continue;
        auto* field = dynamic_cast<DIOValue*>(FindFieldOfKey(*m_copy, entry.key, entry.entry));
        if (!field)
            continue;
        auto binder = std::make_unique<Binder>();
        binder->entry = &entry;
        // Attached without controls; the page that shows the signal attaches its controls.
        binder->binder.Attach(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, field);
        m_binders.push_back(std::move(binder));
    }
}

GraphicSheetPage* GraphicObjectSheet::FindPage(std::string_view pageClass) const
{
    for (const auto& [entry, page] : m_pages)
        if (pageClass == entry->pageClass)
            return page;
    return nullptr;
}

IOFieldBinder* GraphicObjectSheet::GetBinder(std::string_view key, int entry) const
{
    for (const auto& binder : m_binders)
        if (key == binder->entry->key && binder->entry->entry == entry)
            return &binder->binder;
    return nullptr;
}

IOFieldBinder* GraphicObjectSheet::GetIOFieldBinder()
{
    // The sheet's own signal is its kind's first: "IO", or the numeric table's "StartIO".
    return m_kind.ioBinderIsSheets && m_kind.binders[0].key ? GetBinder(m_kind.binders[0].key) : nullptr;
}

DBase* GraphicObjectSheet::GetEditedObject()
{
    return m_copy.get();
}

bool GraphicObjectSheet::GetBinding(int index, ControlBinding& binding)
{
    if (!m_kind.storesOwnBindings || index < 0)
        return false;
    for (const auto& [entry, page] : m_pages)
        for (int i = 0; page->GetPageBinding(i, binding); ++i)
            if (index-- == 0) {
                binding.SetDialog(page);
                return true;
            }
    return false;
}

bool GraphicObjectSheet::ValidatePages()
{
    // A page never shown is checked from the values loaded when it was made. A refusal stops the
    // commit there: the page is shown, the message told and the value's control focused.
    ControlBinding binding;
    for (int i = 0; GetBinding(i, binding); ++i) {
        auto* page = qobject_cast<CPropertyPageGeneral*>(binding.GetDialog());
        if (!page || page->IsCreated() || binding.IsValid())
            continue;
        const std::string pending = GetPendingMessage();
        const void* variable = binding.GetVariable();
        SetActivePage(page);
        SetPendingMessage(pending);
        ControlBinding shown;
        QWidget* control = FindBindingByVariable(*this, variable, shown) ? shown.GetControl() : nullptr;
        if (control)
            control->setFocus();
        ShowValidationError();
        if (control)
            control->setFocus();
        return false;
    }
    return CPropertySheetGeneral::ValidatePages();
}

void GraphicObjectSheet::PreparePage(CPropertyPageGeneral* page)
{
    if (m_steps->pageActivate && page)
        m_steps->pageActivate(*this, *page);
}

void GraphicObjectSheet::PrepareNewObject()
{
    if (!m_kind.preparesNewObject || !IsNewObject())
        return;
    Terminal* terminal = GetCurrentTerminal();
    ObjectAdapter* handler = terminal ? terminal->GetObjectHandler(m_copy->GetType()) : nullptr;
    auto* graphic = dynamic_cast<DGrObject*>(m_copy.get());
    if (auto* adapter = dynamic_cast<TGrKindAdapter*>(handler); adapter && graphic)
        adapter->InitNewObject(*graphic);
}

void GraphicObjectSheet::PreInitDialog()
{
    PrepareNewObject();
    if (m_steps->preInit)
        m_steps->preInit(*this);
}

void GraphicObjectSheet::OnPostInit()
{
    if (m_steps->postInit)
        m_steps->postInit(*this);
}

void GraphicObjectSheet::StoreData()
{
    if (m_steps->beforeStore)
        m_steps->beforeStore(*this);
    for (const auto& [entry, page] : m_pages)
        if (page->IsCreated())
            page->BeforeWriteBack();
    for (const auto& binder : m_binders)
        binder->binder.UpdateData(true);
    PrepareNewObject();
    // The object keeps its own place in its block.
    DBase* parent = m_object.GetParent();
    CopyBetween(m_object, *m_copy);
    CommitWorkingCopies(m_object, false);
    // The sheet stays open after Apply: its next store changes the entries this one made.
    FollowCommittedTexts(*m_copy, m_object);
    m_object.SetParent(parent);
    if (m_steps->afterCopy)
        m_steps->afterCopy(*this);
    for (const auto& [entry, page] : m_pages)
        if (page->IsCreated())
            page->AfterWriteBack();
    m_object.SetModified(true);
}

std::unique_ptr<QDialog> GraphicObjectSheet::Create(DBase& object, int page)
{
    auto* graphic = dynamic_cast<DGrObject*>(&object);
    const GraphicSheetKind* kind = FindGraphicSheetKind(object.GetType());
    if (!graphic || !kind)
        return nullptr;
    auto sheet = std::make_unique<GraphicObjectSheet>(*kind, *graphic);
    if (page > 0 && page < sheet->GetPageCount())
        sheet->SetActivePage(sheet->GetPage(page));
    return sheet;
}
