#pragma once

#include "dialogs/objects/GraphicObjectSheet.h"
#include "dialogs/objects/GraphicSheetKinds.h"
#include "dialogs/objects/ObjectDialogs.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrObject.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The first model whose terminal answers yes; 0 when none does.
inline std::uint32_t ModelWhere(const std::function<bool(const Terminal&)>& wanted)
{
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (auto terminal = CreateTerminal(row.id); terminal && wanted(*terminal))
            return row.id;
    return 0;
}

inline std::uint32_t ModelNamed(const char* name)
{
    return GetTerminalModelRegistry().FindModelId(name);
}

// A project of a model made through the program's own document, with one graphic block, and the
// object dialogs entered as the program enters them at start.
class ObjectSheetFixture : public testing::Test
{
protected:
    ObjectSheetFixture()
    {
        UseShippedDrivers();
        RegisterObjectDialogs();
    }
    ~ObjectSheetFixture() override
    {
        sheet.reset();
        m_main.SetCurrentProject(nullptr);
        ResetTestSettings();
    }

    // A new project of the model with one graphic block; false when the model cannot be made.
    bool Open(std::uint32_t model)
    {
        const std::unique_ptr<Terminal> terminal = model ? CreateTerminal(model) : nullptr;
        if (!terminal)
            return false;
        const DriverSelectionTexts driver = terminal->GetDefaultDriver();
        if (!m_main.NewProjectFor(model, DriverSelection(driver.driverId, driver.protocol, driver.model)) &&
            !m_main.NewProjectFor(model, {}))
            return false;
        // A special block number may already stand for a text block on some models.
        DBlockContainer* blocks = GetBlockContainer();
        DBlock* made = blocks ? blocks->CreateBlock(7, true) : nullptr;
        block = made && made->IsGraphicBlock() ? static_cast<DGraphicBlock*>(made) : nullptr;
        if (block)
            Project().SetModified(false);
        return block != nullptr;
    }

    DProject& Project() const { return *m_main.GetCurrentProject(); }

    // A default object of the kind, added to the block.
    template <class Kind>
    Kind& Add()
    {
        auto made = std::make_unique<Kind>();
        Kind& object = *made;
        block->AddTail(std::move(made));
        return object;
    }

    // The sheet on the object, with the page of the class shown.
    template <class Page>
    Page& Show(DGrObject& object, const char* pageClass)
    {
        sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(object.GetType()), object);
        auto* page = dynamic_cast<Page*>(sheet->FindPage(pageClass));
        EXPECT_NE(page, nullptr) << pageClass;
        sheet->show();
        if (page)
            sheet->SetActivePage(page);
        return *page;
    }

    DGraphicBlock* block = nullptr;
    std::unique_ptr<GraphicObjectSheet> sheet;

private:
    DMain m_main;
};
