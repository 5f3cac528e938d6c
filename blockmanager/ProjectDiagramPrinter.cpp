/*
 * Builds a printable that owns both the project's block view and the diagram made from it.
 * Construction loads the display settings and two strings and applies the settings through a
 * measuring device, so Print only passes its arguments on. The view holds a reference to the
 * project, which must outlive the printable.
 */
#include "blockmanager/ProjectDiagramPrinter.h"

#include "blockmanager/ProjectBlockSource.h"
#include "blockmanager/QtBlockDiagramDevice.h"
#include "core/StringTable.h"
#include "model/DBlockDiagramSettings.h"
#include "project/DProject.h"

namespace {

constexpr unsigned kIdsGlobal = 599, kIdsUnref = 871;

BlockDiagramOptions OptionsOf(DProject& project)
{
    BlockDiagramOptions options;
    // Without a settings part the options stay default-constructed.
    if (auto* settings = dynamic_cast<DBlockDiagramSettings*>(project.GetPart(ProjectContents::kBlockDiagramSettings)))
        options.Load(*settings);
    return options;
}

// The diagram together with the project view it is built from.
class PrintedDiagram final : public Printable
{
public:
    explicit PrintedDiagram(DProject& project)
        : m_source(project), m_diagram(m_source, OptionsOf(project), LoadResString(kIdsGlobal), LoadResString(kIdsUnref))
    {
        QtBlockDiagramDevice device(nullptr);
        m_diagram.ApplySettings(device);
    }

    bool Print(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override
    {
        return m_diagram.Print(context, pageData, selection);
    }

private:
    // Must stay declared before m_diagram: members are constructed in this order, and the diagram
    // is handed m_source.
    ProjectBlockSource m_source;
    BlockDiagram m_diagram;
};

} // namespace

std::unique_ptr<Printable> ProjectDiagramPrinter::MakeDiagram(DProject& project, PrintContext&)
{
    return std::make_unique<PrintedDiagram>(project);
}
