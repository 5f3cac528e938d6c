#pragma once

#include "model/DItemClass.h"
#include "model/DNumberedContainer.h"
#include "model/DTextStrip.h"

// Text strips in ascending strip number, one per number: the terminal's or an expansion
// keyboard's.
class DTextStripContainer final
    : public DItemClass<DTextStripContainer, DNumberedContainer<DTextStrip>, kTypeTextStripContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    DTextStrip* FindStrip(std::uint32_t number) { return FindNumber(number); }
    DTextStrip* CreateStrip(std::uint32_t number) { return AddNumber(number); }
    bool RemoveStrip(std::uint32_t number) { return RemoveNumber(number); }
    bool SetStrip(std::uint32_t number, const DTextStrip& source) { return SetNumbered(number, source); }

    // The heading of the strips on paper: under a line naming the keyboard for a keyboard's strips.
    // The strips themselves are drawn at their real size by the installed StripSheetPrinter.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext&, const PrintSelection&) override { return true; }
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;
};
