#pragma once

#include "core/DFuncContainer.h"
#include "core/ObjectTypeTable.h"
#include "model/DBlock.h"
#include "model/DTextBlock.h"
#include "model/DTxObject.h"
#include "model/DFunc.h"
#include "model/DGrGroup.h"
#include "model/DGrStaticText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// The types of the object-type table whose new objects are of the given kind and that the block takes.
template <class Kind>
inline std::vector<std::uint32_t> TypesOfKind(const DBlock& block)
{
    std::vector<std::uint32_t> types;
    for (const ObjectTypeRow& row : ObjectTypeRows()) {
        const std::unique_ptr<DBase> object = CreateObjectOfType(row.typeId);
        if (dynamic_cast<Kind*>(object.get()) && row.typeId != kTypeGrGroup && block.AcceptsChildType(row.typeId))
            types.push_back(row.typeId);
    }
    return types;
}

// A graphic block with one default object of every graphic kind the model has, placed apart;
// the first two go into a group and the first one carries a digital property.
inline void FillGraphicBlock(DBlock& block)
{
    auto group = std::make_unique<DGrGroup>(0, 0, 10, 10);
    std::int32_t place = 0;
    for (std::uint32_t type : TypesOfKind<DGrObject>(block)) {
        std::unique_ptr<DBase> made = CreateObjectOfType(type);
        auto object = std::unique_ptr<DGrObject>(static_cast<DGrObject*>(made.release()));
        object->SetX(4 * place);  // along the top, so that the tallest kinds fit the smaller displays
        if (auto* label = dynamic_cast<DGrStaticText*>(object.get()))
            label->GetTextField().SetText("Label");  // an empty static text is dropped
        object->SetRect(object->GetRect());  // placed as the editor places it: fitted, on the display
        if (place == 0) {
            auto functions = std::make_unique<DFuncContainer>();
            auto property = std::make_unique<DDigProp>();
            property->GetPropertyName().SetText("VISIBLE");
            functions->AddTail(std::move(property));
            object->SetFuncContainer(std::move(functions));
        }
        object->RecalcSize();  // with its dynamics, which count too
        if (place++ < 2)
            group->AddObject(std::move(object));
        else
            block.AddTail(std::move(object));
    }
    block.AddTail(std::move(group));
}

// A text block with one default object of every text kind the model has, each on its own row.
inline void FillTextBlock(DTextBlock& block)
{
    std::uint32_t row = 0;
    TxCell typed{0, 0};
    EXPECT_TRUE(block.InsertString(typed, "Tank"));
    for (std::uint32_t type : TypesOfKind<DTxObject>(block)) {
        if (type == kTypeTxEndOfBlock || type == kTypeTxStaticChar || type == kTypeTxStaticString)
            continue;  // the block keeps its own end; static texts are typed
        std::unique_ptr<DBase> made = CreateObjectOfType(type);
        auto object = std::unique_ptr<DTxObject>(static_cast<DTxObject*>(made.release()));
        // As the editor measures a new object at its cell after its properties (the J models
        // count a row other than the first).
        TxCell cell{row++, 0};
        object->SetCell(cell);
        object->RecalcSize();
        EXPECT_TRUE(block.InsertObjectAt(cell, std::move(object))) << type;
    }
}

