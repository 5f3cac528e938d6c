// Where each printed item starts and ends, an item kept together on a page, and a job's two passes.
#include "core/PrintContext.h"

#include "core/Printable.h"

namespace {

// The page decides first, then the top edge alone; equal tops are not before. Page 2 at top 300 is
// before page 3 at top 0.
bool IsBefore(const PrintPosition& position, std::int32_t page, const PrintRect& rect)
{
    return position.page < page || (position.page == page && position.rect.top < rect.top);
}

} // namespace

CPageData::CPageData(const CPageData& other)
{
    *this = other;
}

// Copies the whole tree of records, since each child is cloned through the copy constructor, which
// comes back here.
CPageData& CPageData::operator=(const CPageData& other)
{
    if (this == &other)
        return *this;
    m_startPage = other.m_startPage;
    m_startRect = other.m_startRect;
    m_endPage = other.m_endPage;
    m_endRect = other.m_endRect;
    m_empty = other.m_empty;
    // The clones are finished before the old children are released by the move below.
    std::vector<std::unique_ptr<CPageData>> children;
    children.reserve(other.m_children.size());
    for (const auto& child : other.m_children)
        children.push_back(std::make_unique<CPageData>(*child));
    m_children = std::move(children);
    return *this;
}

CPageData::~CPageData() = default;

// Start page 0 means not recorded yet. Only the first call records, so the drawing pass keeps the
// positions found while paginating.
bool CPageData::MarkStart(PrintContext& context)
{
    if (m_startPage != 0)
        return false;
    m_startPage = context.GetPage();
    m_startRect = context.GetCursor();
    context.HoldStart(*this);
    return true;
}

void CPageData::MarkEnd(PrintContext& context)
{
    if (m_endPage != 0)
        return;
    m_endPage = context.GetPage();
    m_endRect = context.GetCursor();
    // Empty means the item ended on its starting page with the cursor still at the top; an item
    // without output further down the page is not marked.
    m_empty = m_startPage == m_endPage && context.IsAtPageTop();
}

// Tells Print whether the body has to run. An item without a start has not been laid out and
// always runs; otherwise the cursor only ever moves forward, to the recorded start or, when the
// item is skipped, to its recorded end.
bool CPageData::EnterItem(PrintContext& context)
{
    if (m_startPage == 0)
        return true;
    if (IsBefore(context.GetPosition(), m_startPage, m_startRect))
        context.SetPosition({m_startPage, m_startRect});
    const std::int32_t page = context.GetPage();
    // Without a recorded end the item counts as reaching over all later pages.
    const bool open = m_endPage == 0;
    const bool withinItem = page >= m_startPage && (open || page <= m_endPage);
    const std::int32_t target = context.GetTargetPage();
    const bool targetWithin = target >= m_startPage && (open || target <= m_endPage);
    // While drawing, an item recorded on pages 2 to 4 runs for target page 3; for target page 5 it
    // is skipped and the cursor jumps to its end on page 4.
    if (withinItem && (context.IsPaginating() || targetWithin))
        return true;
    if (!open && IsBefore(context.GetPosition(), m_endPage, m_endRect))
        context.SetPosition({m_endPage, m_endRect});
    return false;
}

// Records are created in order: with two children, index 2 appends a third and index 3 gives null.
// A child's address survives later appends, but not an assignment to its parent.
CPageData* CPageData::GetChild(std::size_t index)
{
    if (index == m_children.size())
        m_children.push_back(std::make_unique<CPageData>());
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

bool Printable::Print(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    // An unlisted item leaves its record untouched and lets the caller go on with the next item.
    if (!IsListed(context, selection))
        return true;
    if (pageData.EnterItem(context)) {
        const bool newPage = StartsOnNewPage(context, selection);
        if (newPage && !context.IsAtPageTop())
            context.NewPage();
        const PrintPosition saved = context.GetPosition();
        // The heading and the like standing right before the item go along when it moves.
        const std::optional<PrintLead> lead = context.GetLead();
        // Only an item that may move to the next page keeps a copy of its records to start again.
        std::optional<CPageData> savedData;
        if (!newPage && context.IsPaginating() && KeepTogether(context, selection))
            savedData = pageData;
        const PrintTabStops* const tabStops = context.GetTabStops();
        pageData.MarkStart(context);
        PrintBody(context, pageData, selection);
        // An item begun on page 3 that ends on page 4 is laid out again from the top of page 4.
        // The second run is not checked, so an item longer than a page simply runs on.
        if (savedData && context.GetPage() != saved.page) {
            // The item moves whole to the next page.
            context.SetPosition(saved);
            context.SetLead(lead);
            context.NewPage();
            // The first run's records must go, because MarkStart would otherwise keep the old
            // start.
            pageData = *savedData;
            pageData.MarkStart(context);
            PrintBody(context, pageData, selection);
        }
        pageData.MarkEnd(context);
        // Tab stops set by the body must not reach the next item.
        context.SetTabStops(tabStops);
    }
    return context.ShouldContinue();
}

// The first pass fills the root record and counts the pages; then the whole item is walked once
// per page, using the same records to skip what lies elsewhere. Returns the number of pages drawn.
std::int32_t PrintDocument(PrintDevice& device, Printable& item, const PrintSelection& selection,
                           std::int32_t displayWidth, std::int32_t displayHeight)
{
    PrintContext context(device, displayWidth, displayHeight);
    context.SetPaginating(true);
    context.BeginPage(0);
    item.Print(context, context.GetRootPageData(), selection);
    std::int32_t pages = context.GetPage();
    if (pages > 1 && context.IsAtPageTop())
        --pages;  // the layout ended at the top of a page it did not use
    context.SetPaginating(false);
    for (std::int32_t page = 1; page <= pages; ++page) {
        device.StartPage();
        context.BeginPage(page);
        item.Print(context, context.GetRootPageData(), selection);
        device.EndPage();
    }
    return pages;
}
