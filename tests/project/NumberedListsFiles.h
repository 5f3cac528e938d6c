#pragma once

#include "core/GlobalSwitches.h"
#include "model/DLED.h"
#include "model/DLEDContainer.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/DTextStrip.h"
#include "model/DTextStripContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The good project's file with numbered lists: LEDs 2 (D60) and 5 (D62), text strips 2 and 7 and
// message library tables 3 and 5, each with a text. inOrder is the file as the program saves it;
// outOfOrder gives the same lists as a hand-edited file may: LEDs 5, 2 and 5 again (D64), strips 7
// then 2, tables 5 then 3.
struct NumberedListsFiles
{
    std::string inOrder;
    std::string outOfOrder;
};

namespace numbered_lists {

// Where the child sections of the list whose section line is container start, and the sections.
struct ChildSections
{
    std::size_t start = 0;
    std::size_t end = 0;
    std::vector<std::string> children;  // each from its blank line before to its last line
};

inline ChildSections ChildSectionsOf(const std::string& text, std::string_view container, std::string_view childLine)
{
    const std::size_t list = text.find(container);
    const std::size_t end = std::min(text.find("\n\n    [[", list + container.size()), text.size());
    ChildSections sections;
    sections.start = text.find(childLine, list);
    sections.end = end;
    for (std::size_t at = sections.start; at < end;) {
        const std::size_t next = std::min(text.find(childLine, at + childLine.size()), end);
        sections.children.push_back(text.substr(at, next - at));
        at = next;
    }
    return sections;
}

inline std::string Replaced(std::string text, std::string_view from, std::string_view to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << from << " in:\n" << text;
        return text;
    }
    return text.replace(at, from.size(), to);
}

// text with the children of the list put in the order given (indices of the children as they are).
inline std::string Reordered(const std::string& text, std::string_view container, std::string_view childLine,
                             const std::vector<std::string>& order)
{
    const ChildSections sections = ChildSectionsOf(text, container, childLine);
    std::string children;
    for (const std::string& child : order)
        children += child;
    return text.substr(0, sections.start) + children + text.substr(sections.end);
}

// The number of the line on which the n-th (from 0) line reading line stands after container.
inline std::size_t LineOf(const std::string& text, std::string_view container, std::string_view line, int n = 0)
{
    std::size_t at = text.find(container);
    for (int i = 0; i <= n; ++i)
        at = text.find("\n" + std::string(line) + "\n", at + 1);
    return std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(at) + 1, '\n')) + 1;
}

inline std::vector<std::string> Children(const std::string& text, std::string_view container,
                                         std::string_view childLine)
{
    return ChildSectionsOf(text, container, childLine).children;
}

} // namespace numbered_lists

// Made from the good project and saved into folder.
inline NumberedListsFiles MakeNumberedListsFiles(const std::filesystem::path& folder)
{
    using namespace numbered_lists;
    DMain main;  // the program's settings object, which installs the models' adapters
    DProject project;
    ScopedCurrentProject current(&project);
    EXPECT_TRUE(project.CreateSubObjects(false));
    EXPECT_TRUE(project.ImportTextForm((std::filesystem::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva").string()));
    SetSizeAccounting(true);
    DLEDContainer& leds = *project.Get<DLEDContainer>(DProject::kLeds);
    for (const auto& [number, io] : {std::pair{2u, "D60"}, std::pair{5u, "D62"}}) {
        DLED led(number);
        led.m_io.SetText(io);
        EXPECT_TRUE(leds.SetLED(number, led));
    }
    DTextStripContainer& strips = *project.Get<DTextStripContainer>(DProject::kTextStrips);
    for (const auto& [number, text] : {std::pair{2u, "Pump two"}, std::pair{7u, "Fan seven"}}) {
        DTextStrip strip(number);
        strip.m_text.SetText(text);
        EXPECT_TRUE(strips.SetStrip(number, strip));
    }
    DTextLibrary& library = *project.Get<DTextLibrary>(DProject::kTextLibrary);
    for (const auto& [number, name] : {std::pair{3u, "Three"}, std::pair{5u, "Five"}}) {
        DTextLibraryTable table;
        table.SetNumber(number);
        table.m_descr.SetText(name);
        DTextLibraryTable* added = library.AddTable(table);
        EXPECT_NE(added, nullptr);
        DTextLibraryText text;
        text.m_no.SetValue(1);
        text.m_text.SetText(std::string("Message of table ") + name);
        EXPECT_NE(added->AddText(text), nullptr);
    }
    const std::filesystem::path path = folder / "numbered-lists.tva";
    project.ExportTextForm(path.string());
    NumberedListsFiles files{ReadFile(path), {}};

    const std::string& in = files.inOrder;
    const std::vector<std::string> led = Children(in, "\n    [[LEDContainer]]\n", "\n\n        [[[LED]]]\n");
    const std::vector<std::string> strip =
        Children(in, "\n    [[TextStripContainer]]\n", "\n\n        [[[TextStrip]]]\n");
    const std::vector<std::string> table =
        Children(in, "\n    [[Text library]]\n", "\n\n        [[[Text library table]]]\n");
    EXPECT_EQ(led.size(), 2u);
    EXPECT_EQ(strip.size(), 2u);
    EXPECT_EQ(table.size(), 2u);
    std::string out = Reordered(in, "\n    [[LEDContainer]]\n", "\n\n        [[[LED]]]\n",
                                {led[1], led[0], Replaced(led[1], "IO=D62", "IO=D64")});
    out = Reordered(out, "\n    [[TextStripContainer]]\n", "\n\n        [[[TextStrip]]]\n", {strip[1], strip[0]});
    files.outOfOrder =
        Reordered(out, "\n    [[Text library]]\n", "\n\n        [[[Text library table]]]\n", {table[1], table[0]});
    return files;
}
