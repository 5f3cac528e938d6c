/*
 * Lays out a project's printed documentation, first to find its page range and then once more for
 * each page drawn. Both passes go through Run and share one print context, whose page records
 * carry over from the count. Count must come before DrawPage, because the title block shows the
 * last page it found.
 */
#include "project/ProjectPages.h"

#include "model/DDocHeader.h"
#include "platform/FilePathText.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <utility>

namespace {

// The listing's columns at 9, 35, 48, 50, 52, 53, 55, 60, 65, 70 and 80 average characters,
// given as the widths between them.
constexpr std::int32_t kBaseTabWidths[] = {9, 26, 13, 2, 2, 1, 2, 5, 5, 5, 10};

// Without a terminal or display the context gets a size of 0 by 0.
std::unique_ptr<PrintContext> MakeContext(PrintDevice& device, const DProject& project)
{
    const Terminal* terminal = project.GetTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return std::make_unique<PrintContext>(device, display ? display->GetPixelWidth() : 0,
                                          display ? display->GetPixelHeight() : 0);
}

} // namespace

// The project is held by reference and must outlive this object.
ProjectPages::ProjectPages(PrintDevice& device, DProject& project, const PrintSelection& selection,
                           std::string documentPath)
    : m_project(project), m_selection(selection), m_documentPath(std::move(documentPath)),
      m_context(MakeContext(device, project))
{
}

ProjectPages::~ProjectPages() = default;

void ProjectPages::Count()
{
    m_context->SetPaginating(true);
    m_context->BeginPage(0);
    Run();
    m_context->SetPaginating(false);
    const CPageData& root = m_context->GetRootPageData();
    m_firstPage = std::max(1, root.GetStartPage());
    // If the root record has no end page, the context's current page stands in. With pages 1 to 5
    // and a layout ending at the top of page 5, the last page becomes 4; a range of 1 to 1 stays
    // 1.
    m_lastPage = root.GetEndPage() > 0 ? root.GetEndPage() : m_context->GetPage();
    // A layout that ended at the very top of a page did not use that page.
    if (m_context->IsAtPageTop())
        m_lastPage = std::max(m_firstPage, m_lastPage - 1);
}

void ProjectPages::DrawPage(std::int32_t page)
{
    m_context->BeginPage(page);
    Run();
}

void ProjectPages::Run()
{
    // The project is made current before layout, so code that asks for the current project during
    // printing gets this one.
    ScopedCurrentProject current(&m_project);
    m_context->Restart();
    PrintTabStops stops;
    stops.Set(kBaseTabWidths);
    ScopedTabStops tabs(*m_context, stops);
    m_project.Print(*m_context, m_context->GetRootPageData(), m_selection);
    if (auto* header = m_project.Get<DDocHeader>(DProject::kDocHeader)) {
        TitleBlockTexts texts;
        texts.projectPath = FilePathToUtf16(m_documentPath);
        texts.lastPage = m_lastPage;
        std::string model;
        m_project.GetDriverVersionText(model, texts.driverText, 1);
        // The catalogue's text, or the model's own name for a model the catalogue does not list.
        const Terminal* terminal = m_project.GetTerminal();
        // With neither a catalogue text nor a terminal, the text stays empty.
        texts.terminalText = !model.empty() || !terminal ? model : terminal->GetDisplayName();
        header->DrawPageHeader(*m_context, texts);
    }
}
