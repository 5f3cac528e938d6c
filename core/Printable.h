#pragma once

class CPageData;
class PrintContext;
class PrintSelection;

// Something the printed project documentation lists: a data object, the cross reference, the test
// list. Print lays the item out through its page record: it skips what lies before the page being
// printed, starts a new page when the item asks for one and, while the pages are counted, moves an
// item that must stay on one page whole to the next page when it would straddle a page break.
class Printable
{
public:
    virtual ~Printable() = default;

    // Whether printing goes on: false once the layout has passed the page being printed.
    virtual bool Print(PrintContext& context, CPageData& pageData, const PrintSelection& selection);
    // The item's own lines; children get their records from pageData.GetChild.
    virtual bool PrintBody(PrintContext&, CPageData&, const PrintSelection&) { return true; }
    virtual bool StartsOnNewPage(PrintContext&, const PrintSelection&) { return false; }
    virtual bool KeepTogether(PrintContext&, const PrintSelection&) { return false; }
    virtual bool IsSelectedForPrint(PrintContext&, const PrintSelection&) { return true; }
    // Whether Print lists the item at all: the current terminal holds it and the selection takes it.
    bool IsListed(PrintContext& context, const PrintSelection& selection)
    {
        return IsPrintedForTerminal() && IsSelectedForPrint(context, selection);
    }

protected:
    // Items the current terminal cannot hold are not listed.
    virtual bool IsPrintedForTerminal() const { return true; }
};
