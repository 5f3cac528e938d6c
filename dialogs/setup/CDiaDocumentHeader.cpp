#include "dialogs/setup/CDiaDocumentHeader.h"

#include "core/StringTable.h"
#include "model/DDocHeader.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/COstFileDialog.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Field indexes of the header.
enum : int { kText1 = 0, kDrawNo = 12, kSign = 16, kPLCProgram = 17, kLogo = 22 };
// A header cell holds at most 16 characters.
constexpr int kCellLength = 16;
constexpr unsigned kStringSign = 14254;
constexpr unsigned kStringProjNo = 14255;
constexpr unsigned kStringBitmapFilter = 10072;

} // namespace

std::unique_ptr<CDiaDocumentHeader> CDiaDocumentHeader::Create(const std::string& documentPath)
{
    DProject* project = GetProject();
    return project && project->Get<DDocHeader>(DProject::kDocHeader)
               ? std::make_unique<CDiaDocumentHeader>(*project, documentPath)
               : nullptr;
}

CDiaDocumentHeader::CDiaDocumentHeader(DProject& project, const std::string& documentPath)
    : m_project(project), m_header(*project.Get<DDocHeader>(DProject::kDocHeader)), m_documentPath(documentPath)
{
    setWindowTitle(QStringLiteral("Document Header"));
    DialogBuilder b(*this);
    for (int i = 0; i < 12; ++i)
        m_cells[std::size_t(i)] = {kText1 + i, b.Edit(kTextEdits[i]), {}};
    m_cells[12] = {kDrawNo, b.Edit(IDC_DRAW_NO), {}};
    m_cells[13] = {kSign, b.Edit(IDC_SIGN), {}};
    m_cells[14] = {kPLCProgram, b.Edit(IDC_PLC_PROGRAM, "Controller Program:"), {}};
    for (const auto& [id, label] : {std::pair{IDC_PROJECT, "Project:"}, std::pair{IDC_MODEL, ""},
                                    std::pair{IDC_DRIVER, ""}, std::pair{IDC_PAGE, "Page:"}})
        b.Edit(id, label)->setEnabled(false);
    m_cells[15] = {kLogo, b.Edit(IDC_LOGO, "Logo graphics file:"), {}};
    QPushButton* browse = b.Button(IDC_BROWSE, "...");
    b.OkCancel();
    connect(browse, &QPushButton::clicked, this, [this] { BrowseLogo(); });
}

void CDiaDocumentHeader::PreInitDialog()
{
    CDiaGeneral::PreInitDialog();
    for (Cell& cell : m_cells)
        cell.text = m_header.m_fields[std::size_t(cell.field)].GetText();
    for (Cell& cell : m_cells)
        if (cell.text.empty() && (cell.field == kSign || cell.field == kDrawNo))
            cell.text = LoadResString(cell.field == kSign ? kStringSign : kStringProjNo);
    m_shown[0] = m_documentPath;
    m_project.GetDriverVersionText(m_shown[1], m_shown[2], int(m_project.GetDefaultController()));
    m_shown[3] = "1";
}

void CDiaDocumentHeader::OnPostInit()
{
    for (const Cell& cell : m_cells)
        if (cell.field != kLogo) {
            const std::size_t fieldLength = m_header.m_fields[std::size_t(cell.field)].GetMaxLength();
            const bool cellLimited = cell.field != kSign && cell.field != kDrawNo;
            int limit = int(fieldLength);
            if (cellLimited && (limit == 0 || limit > kCellLength))
                limit = kCellLength;
            if (limit > 0)
                cell.edit->setMaxLength(limit);
        }
}

void CDiaDocumentHeader::DoDataExchange(DataExchange& dx)
{
    for (Cell& cell : m_cells)
        dx.Text(cell.edit, cell.text);
    const int shownIds[] = {IDC_PROJECT, IDC_MODEL, IDC_DRIVER, IDC_PAGE};
    if (!dx.IsSaving())
        for (std::size_t i = 0; i < m_shown.size(); ++i)
            dx.Text(FindControl(*this, shownIds[i]), m_shown[i]);
}

void CDiaDocumentHeader::BrowseLogo()
{
    auto* logo = Control<QLineEdit>(*this, IDC_LOGO);
    COstFileDialog dialog(true, QStringLiteral("bmp"), logo->text(), this);
    // The filter string lists description and pattern pairs separated by '|'.
    const QStringList parts = ToQt(LoadResString(kStringBitmapFilter)).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        dialog.AddFilter(parts[i], parts[i + 1], i == 0);
    if (dialog.exec() == QDialog::Accepted)
        logo->setText(dialog.GetFileName());
}

void CDiaDocumentHeader::StoreData()
{
    // A Sign or Proj No cell still showing its caption stores the caption.
    for (const Cell& cell : m_cells)
        m_header.m_fields[std::size_t(cell.field)].SetText(cell.text);
}
