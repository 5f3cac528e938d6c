#pragma once

#include "uikit/CPropertySheetGeneral.h"

#include <memory>
#include <string_view>
#include <vector>

class DBlockObject;
class DGrObject;
class DialogBuilder;
class GraphicObjectSheet;
struct GraphicSheetKind;
struct SheetPageEntry;

// A page of a graphic object's sheet. Its controls are built when it is first shown; until then its
// bindings have no control and are checked from the variables loaded when the page was made.
class GraphicSheetPage : public CPropertyPageGeneral
{
    Q_OBJECT
public:
    GraphicSheetPage(GraphicObjectSheet& sheet, unsigned captionId);

    GraphicObjectSheet& Sheet() const { return m_owner; }
    // The page's rows of the sheet's binding sequence, numbered from 0 (dialog: this page).
    virtual bool GetPageBinding(int, ControlBinding&) { return false; }
    // Around the write-back of the working copy on OK and Apply, for pages shown so far, whichever
    // page is active: a page that keeps state of its own in the copy commits it before and takes
    // it up again after.
    virtual void BeforeWriteBack() {}
    virtual void AfterWriteBack() {}

protected:
    virtual void BuildControls(DialogBuilder& builder) = 0;
    void PreInitDialog() override;

private:
    GraphicObjectSheet& m_owner;
};

// Makes one page class of the sheets; the sheet adds it.
using GraphicPageFactory = GraphicSheetPage* (*)(GraphicObjectSheet& sheet, unsigned captionId);
// Enters the factory of a page class; the previous one is handed back.
GraphicPageFactory SetGraphicPageFactory(std::string_view pageClass, GraphicPageFactory factory);
GraphicPageFactory FindGraphicPageFactory(std::string_view pageClass);

// What one kind's sheet does beyond the common steps; any entry may be null.
struct GraphicSheetSteps
{
    void (*preInit)(GraphicObjectSheet& sheet) = nullptr;     // before the first page is set up
    void (*postInit)(GraphicObjectSheet& sheet) = nullptr;    // after it
    void (*beforeStore)(GraphicObjectSheet& sheet) = nullptr; // first step of a write-back
    void (*afterCopy)(GraphicObjectSheet& sheet) = nullptr;   // once the copy is in the object
    void (*pageActivate)(GraphicObjectSheet& sheet, CPropertyPageGeneral& page) = nullptr;
};
// Enters the steps of a kind; the previous ones are handed back.
const GraphicSheetSteps* SetGraphicSheetSteps(std::uint32_t typeId, const GraphicSheetSteps* steps);

// The property sheet of a block object, graphic or text: edits a working copy of the object with the
// pages and signal binders its kind's table names, and writes the copy back on OK and Apply.
class GraphicObjectSheet : public CPropertySheetGeneral
{
    Q_OBJECT
public:
    GraphicObjectSheet(const GraphicSheetKind& kind, DGrObject& object, QWidget* parent = nullptr);
    // The sheet of a kind on any block object (the text objects' sheets).
    static std::unique_ptr<GraphicObjectSheet> OnObject(const GraphicSheetKind& kind, DBlockObject& object);
    ~GraphicObjectSheet() override;

    const GraphicSheetKind& GetKind() const { return m_kind; }
    // The working copy and the edited object of any kind.
    DBlockObject& GetCopy() const { return *m_copy; }
    DBlockObject& GetOriginal() const { return m_object; }
    // The same of a graphic kind (std::bad_cast on a text kind's sheet).
    DGrObject& GetWorkingCopy() const;
    DGrObject& GetObjectEdited() const;
    // The page of a class; null when the sheet has none.
    GraphicSheetPage* FindPage(std::string_view pageClass) const;
    // The binder of a signal field (entry of a repeated key); null when the sheet does not use one.
    IOFieldBinder* GetBinder(std::string_view key, int entry = 0) const;

    IOFieldBinder* GetIOFieldBinder() override;
    DBase* GetEditedObject() override;
    bool GetBinding(int index, ControlBinding& binding) override;
    bool ValidatePages() override;
    void PreparePage(CPropertyPageGeneral* page) override;

    // The sheet of the object's kind, for the launcher; null for kinds without one.
    static std::unique_ptr<QDialog> Create(DBase& object, int page);

protected:
    void PreInitDialog() override;
    void OnPostInit() override;
    void StoreData() override;

private:
    struct Binder;
    struct AnyObject {};

    GraphicObjectSheet(AnyObject, const GraphicSheetKind& kind, DBlockObject& object, QWidget* parent);

    void CopyBetween(DBlockObject& target, const DBlockObject& source) const;
    void PrepareNewObject();
    void AddPages();
    void MakeBinders();

    const GraphicSheetKind& m_kind;
    const GraphicSheetSteps* m_steps;
    DBlockObject& m_object;
    std::unique_ptr<DBlockObject> m_copy;
    std::vector<std::unique_ptr<Binder>> m_binders;
    std::vector<std::pair<const SheetPageEntry*, GraphicSheetPage*>> m_pages;
};
