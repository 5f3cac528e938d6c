#include "tests/app/AppTestSupport.h"

#include "core/PrintSelection.h"
#include "project/DProject.h"
#include "tests/project/ProjectPrintout.h"
#include "tests/support/ScopedTempFolder.h"
#include "uikit/QPainterPrintDevice.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

class BlockDiagramPrintoutInProgram : public AppTest
{
};

// The program installs the block manager as the listing's diagram: the printed project has a
// "Block Manager" section, listed on the contents page, with the diagram drawn on its page.
TEST_F(BlockDiagramPrintoutInProgram, TheListingHasTheBlockManagerSection)
{
    ASSERT_NE(OpenBlockFromList("TARVIK70_410", 1), nullptr);
    auto* project = dynamic_cast<DProject*>(GetProjectContents());
    ASSERT_NE(project, nullptr);
    PrintSelection selection;
    selection.printAll = 1;

    ScopedTempFolder folder("diagram-printout");
    QPdfWriter writer(QString::fromStdString((folder.Path() / "printout.pdf").string()));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QPainterPrintDevice device(painter, writer);
    const ProjectPrintout out = PrintProject(*project, device, selection);
    painter.end();

    const auto line = std::ranges::find_if(out.contents, [](const auto& entry) { return entry.first == "Block Manager"; });
    ASSERT_NE(line, out.contents.end());
    const std::size_t page = std::size_t(line->second);
    ASSERT_LE(page, out.texts.size());
    EXPECT_NE(std::ranges::find(out.texts[page - 1], "Block Manager"), out.texts[page - 1].end());
    EXPECT_TRUE(std::ranges::any_of(out.images, [&](const PrintoutRecorder::Image& image) { return image.page == page; }));
}

} // namespace
