#pragma once

#include "uikit/CDiaGeneral.h"

#include <array>
#include <memory>
#include <string>

class DDocHeader;
class DProject;
class CZAVEditOem;

// "Document Header": the texts printed in the title block of the project documentation and its
// logo file, edited on the project's own header. The project's file, model, driver and page are
// shown beside them.
class CDiaDocumentHeader final : public CDiaGeneral
{
public:
    enum : int { IDC_DRAW_NO = 516, IDC_SIGN = 519, IDC_PLC_PROGRAM = 517, IDC_PROJECT = 495, IDC_MODEL = 518,
                 IDC_DRIVER = 520, IDC_PAGE = 521, IDC_LOGO = 522, IDC_BROWSE = 1063 };
    // The twelve text cells: the left column top to bottom, then the second column.
    static constexpr int kTextEdits[12] = {344, 398, 400, 402, 404, 406, 408, 510, 511, 512, 513, 514};

    // Null without a project; documentPath is the open document's file.
    static std::unique_ptr<CDiaDocumentHeader> Create(const std::string& documentPath);
    CDiaDocumentHeader(DProject& project, const std::string& documentPath);

protected:
    void DoDataExchange(DataExchange& dx) override;
    void PreInitDialog() override;
    void OnPostInit() override;
    void StoreData() override;

private:
    void BrowseLogo();

    DProject& m_project;
    DDocHeader& m_header;
    std::string m_documentPath;
    // The edited text cells by field index of the header, with their texts as the edits show them.
    struct Cell
    {
        int field;
        CZAVEditOem* edit;
        std::string text;
    };
    std::array<Cell, 15> m_cells{};
    std::u16string m_logo;               // the logo file, as the file system names it
    std::u16string m_shownPath;          // the project file, as the file system names it
    std::array<std::string, 3> m_shown;  // model, driver, page
};
