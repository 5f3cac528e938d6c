#pragma once

#include "model/DBlock.h"
#include "model/GrRect.h"
#include "platform/DibLayout.h"

#include <vector>

class DGrObject;
class TGraphicBlockRules;
class Terminal;

// A screen drawn in pixels: a block whose objects are graphic objects at pixel positions, in
// drawing order (a later object lies above an earlier one). Group members belong to their group,
// not to the block; comparison, counting and printing walk the flattened list of leaf objects.
class DGraphicBlock : public DBlock
{
public:
    static const RuntimeClass kRuntimeClass;

    DGraphicBlock() = default;
    explicit DGraphicBlock(std::uint32_t number) : DBlock(number) {}

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    bool IsSupportedByTerminal() const override;
    // The adapter's check; in a project test also the size, the number of dynamic objects and the
    // block check with every object.
    bool Verify(std::uint32_t context) override;
    std::uint32_t GetType() const override { return kTypeGraphicBlock; }
    // The header, then the objects matched by position and kind, whatever their order.
    bool IsEquivalent(const DBase& other) const override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DGraphicBlock>(); }
    // After the block purge: empty groups go; on a model without groups of dynamic objects such
    // groups are dissolved in place and the dynamic objects put before the static ones.
    bool PurgeUnsupported(bool apply) override;
    // Static symbols named after a built-in symbol of the model (without regard to case) take its
    // name's case: upper on a colour display, lower on a two-colour one.
    void RecaseBuiltInSymbolNames(const Terminal& terminal);
    // Not for the terminal's alarm block and its reserved block 992.
    bool IsOrdinaryBlockMember() const override;
    bool IsOrdinaryBlock() const override;
    // Groups always; the graphic kinds the current terminal has an adapter for.
    bool AcceptsChildType(std::uint32_t type) const override;
    // Groups, carried symbols and every graphic kind, whatever the model: what the model lacks is
    // purged, not refused.
    bool HoldsChildType(std::uint32_t type) const override;
    bool IsGraphicBlock() const override { return true; }
    // The block reader; static texts without characters are dropped afterwards.
    bool ReadText(TextFormFile& file) override;
    // After a change of texts: the objects re-measure their texts.
    bool RefreshTexts() override { return RecomputeSizes(); }
    // After a change of language: fonts refitted to the new texts, then the texts re-measured.
    void AdjustLanguageTexts() override;
    // The block drawn on the whole display as the current terminal shows it; empty when it cannot be
    // made.
    PackedDib RenderPicture();
    // The block listing, the picture of the screen on a device that prints pictures, then the
    // objects' listings sorted by position.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    // Unless the listing is compact, a graphic block starts a page and stays on it.
    bool StartsOnNewPage(PrintContext& context, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext& context, const PrintSelection& selection) override;

    using DContainer::AppendChildrenTo;
    // The leaf objects in drawing order: a group gives its members (CollectObjects) instead of
    // itself; symbols are left out.
    void AppendChildrenTo(std::vector<DGrObject*>& list) const;

    // The editor's hit tests, from the topmost object down: the object whose painted area holds the
    // point, overlaps the rectangle, or whose rectangle lies wholly inside it; null when none. The
    // position is that of the object found; the Next forms go on below it.
    DGrObject* FindObjectAt(const GrPoint& point, Position& position, bool skipGrouped = true);
    DGrObject* FindNextObjectAt(const GrPoint& point, Position& position, bool skipGrouped = true);
    DGrObject* FindObjectInRect(const GrRect& rect, Position& position, bool skipGrouped = true);
    DGrObject* FindNextObjectInRect(const GrRect& rect, Position& position, bool skipGrouped = true);
    DGrObject* FindObjectInsideRect(const GrRect& rect, Position& position, bool skipGrouped = true);
    DGrObject* FindNextObjectInsideRect(const GrRect& rect, Position& position, bool skipGrouped = true);

    // Every object recomputes what follows from its texts; after a change of texts or language.
    bool RecomputeSizes();
    // After a change of language: every object with a font takes it again, which refits its size;
    // the modified marks stay as they were. Groups are refitted member by member and record their
    // new layout.
    void RefitFonts();
    // The block's trends, those in groups and nested groups too: each is an object of the block.
    int CountTrends() const;
    // The trends of every graphic block among blocks; what the model's limit of trends counts.
    static int CountTrendsIn(const DContainer& blocks);

    // The rules of the current terminal's graphic-block adapter; null when the model has none.
    static const TGraphicBlockRules* GetGraphicBlockRules();

private:
    // The screen picture in the flow, or with "DrawTerminal" in the terminal's front; whether
    // printing goes on. The picture is made once a job and kept by the context.
    bool PrintScreenPicture(PrintContext& context, const PrintSelection& selection);
    DGrObject* FindDownwards(Position& position, bool skipGrouped, bool (*match)(const DGrObject&, const GrRect&),
                             const GrRect& area);
    bool DissolveDynamicGroups();
    bool PutDynamicObjectsFirst();
};
