#pragma once

#include "core/PrintContext.h"
#include "core/PrintSelection.h"

#include <cstdint>
#include <memory>
#include <string>

class DProject;
class PrintDevice;

// The printed documentation of a project on one device, page by page. A counting pass lays the
// whole project out once and gives the page range; each page is then laid out again and drawn
// with the page's title block. The page records of the counting pass make each page cheap.
class ProjectPages
{
public:
    // The selection is copied; documentPath is the path the title block names.
    ProjectPages(PrintDevice& device, DProject& project, const PrintSelection& selection, std::string documentPath);
    ~ProjectPages();
    ProjectPages(const ProjectPages&) = delete;
    ProjectPages& operator=(const ProjectPages&) = delete;

    // The counting pass; sets the first and last page.
    void Count();
    std::int32_t GetFirstPage() const { return m_firstPage; }
    std::int32_t GetLastPage() const { return m_lastPage; }
    // Lays out and draws one page; the caller starts and ends it on the device.
    void DrawPage(std::int32_t page);

private:
    // One layout run: the base tab stops, the project's listing, the title block.
    void Run();

    DProject& m_project;
    PrintSelection m_selection;
    std::string m_documentPath;
    std::unique_ptr<PrintContext> m_context;
    std::int32_t m_firstPage = 1;
    std::int32_t m_lastPage = 1;
};
