/*
 * Prints a project onto a given device and returns what was printed in a form tests can compare.
 * PrintProject puts a PrintoutRecorder in front of the device, runs the project's print body once
 * to count pages and once more for each page, then gathers section starts, contents lines, texts
 * and pictures. The recorder forwards each call, so the wrapped device still produces its own
 * output.
 */
#pragma once

#include "core/PrintContext.h"
#include "core/PrintDevice.h"
#include "core/PrintSelection.h"
#include "project/DProject.h"

#include <cstdint>
#include <regex>
#include <string>
#include <utility>
#include <vector>

// A print device that passes everything on to another and keeps, page by page, the texts and the
// pictures drawn.
class PrintoutRecorder final : public PrintDevice
{
public:
    struct Image
    {
        std::size_t page;  // from 1
        PrintRect target;
        std::int32_t width;
        std::int32_t height;
        std::uint32_t corner;  // the top-left pixel
    };

    explicit PrintoutRecorder(PrintDevice& inner) : m_inner(inner) {}

    PrintRect GetPageRect() const override { return m_inner.GetPageRect(); }
    std::int32_t GetVerticalDpi() const override { return m_inner.GetVerticalDpi(); }
    PrintFontMetrics GetFontMetrics(const PrintFont& font) override { return m_inner.GetFontMetrics(font); }
    std::int32_t GetTextWidth(const PrintFont& font, std::string_view text) override
    {
        return m_inner.GetTextWidth(font, text);
    }
    bool CanTransferBitmaps() const override { return m_inner.CanTransferBitmaps(); }
    void StartPage() override
    {
        // Opens the list for the new page; DrawText writes to the last list and so needs a page
        // started first.
        texts.emplace_back();
        m_inner.StartPage();
    }
    void EndPage() override { m_inner.EndPage(); }
    void DrawText(const PrintFont& font, std::int32_t x, std::int32_t y, std::string_view text,
                  std::span<const std::int32_t> tabStops) override
    {
        // Copied, because the view need not outlive the call. Tabs stay in the text, and the
        // search for contents lines depends on them.
        texts.back().emplace_back(text);
        m_inner.DrawText(font, x, y, text, tabStops);
    }
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t pen) override
    {
        m_inner.DrawLine(x1, y1, x2, y2, pen);
    }
    void DrawImage(const PrintRect& target, const PrintImage& image) override
    {
        // The number of lists is the current page number, counted from 1. A picture without pixels
        // gets 0 as its corner.
        images.push_back({texts.size(), target, image.width, image.height, image.pixels.empty() ? 0u : image.pixels[0]});
        m_inner.DrawImage(target, image);
    }

    std::vector<std::vector<std::string>> texts;  // per page
    std::vector<Image> images;

private:
    // Only referred to, so the device must outlive the recorder.
    PrintDevice& m_inner;
};

// A project printed as the print job prints it (one counting pass, then one pass per page), with
// what the listing answered, where each section's record starts and the contents page's lines.
struct ProjectPrintout
{
    bool printed = false;  // the counting pass's answer
    std::int32_t pages = 0;
    std::vector<std::int32_t> sectionStarts;
    std::vector<std::pair<std::string, std::int32_t>> contents;
    std::vector<PrintoutRecorder::Image> images;
    std::vector<std::vector<std::string>> texts;
};

inline ProjectPrintout PrintProject(DProject& project, PrintDevice& device, const PrintSelection& selection,
                                    std::int32_t displayWidth = 320, std::int32_t displayHeight = 240)
{
    ProjectPrintout out;
    PrintoutRecorder recorder(device);
    PrintContext context(recorder, displayWidth, displayHeight);
    CPageData& root = context.GetRootPageData();
    // The counting pass: no page has been started on the recorder, so nothing may be drawn in it.
    context.SetPaginating(true);
    context.BeginPage(0);
    out.printed = project.PrintBody(context, root, selection);
    // If the body ends exactly at the bottom of page 4, the context already stands at the top of
    // page 5, and the empty page is taken off again. The result never falls below 1 through this.
    out.pages = context.GetPage();
    if (out.pages > 1 && context.IsAtPageTop())
        --out.pages;
    context.SetPaginating(false);
    for (std::int32_t page = 1; page <= out.pages; ++page) {
        recorder.StartPage();
        context.BeginPage(page);
        // The whole body runs again for each page, with the same root page data that the counting
        // pass used.
        project.PrintBody(context, root, selection);
        recorder.EndPage();
    }
    for (std::size_t i = 0; i < root.GetChildCount(); ++i)
        out.sectionStarts.push_back(root.GetChild(i)->GetStartPage());
    // Matches a tab, a title without tabs, a tab and a page number: "\tAlarms\t12" becomes the
    // pair "Alarms" and 12.
    const std::regex line("\t([^\t]+)\t([0-9]+)");
    for (const std::vector<std::string>& page : recorder.texts) {
        // Reset for each page, so lines of this shape count only after a "Contents" text on the
        // same page.
        bool contentsPage = false;
        for (const std::string& text : page) {
            std::smatch match;
            if (text == "Contents")
                contentsPage = true;
            else if (contentsPage && std::regex_match(text, match, line))
                out.contents.emplace_back(match[1].str(), std::stoi(match[2].str()));
        }
    }
    out.images = recorder.images;
    out.texts = recorder.texts;
    return out;
}
