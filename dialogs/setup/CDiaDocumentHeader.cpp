/*
 * Edits the texts and logo name of the project's title block in place. The constructor builds the
 * controls and ties the text edits to field indexes of the header in m_cells. PreInitDialog then
 * loads the header's fields into members, DoDataExchange moves these members to and from the
 * controls, and StoreData writes them back to the header. The project path, model, driver and page
 * travel one way, from members to disabled edits. Nothing here works on a copy, so the header must
 * outlive the dialog.
 */
#include "dialogs/setup/CDiaDocumentHeader.h"

#include "core/StringTable.h"
#include "model/DDocHeader.h"
#include "platform/FilePathText.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/COstFileDialog.h"
#include "uikit/CZAVEdit.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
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

// Checks for the header object before constructing, because the constructor dereferences the
// result of Get without a test. Callers have to handle null, which means there is no project or it
// has no header.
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
    DialogBuilder builder(*this);
    // The title block as printed: two columns of text cells over the drawing number and signature,
    // the project's information on the right. The cells hold their texts in the OEM set, as the
    // title block prints them; the logo is a file's name.
    auto* grid = new QGridLayout;
    const auto cellEdit = [this](int id) { return DialogBuilder::Make<CZAVEditOem>(*this, id); };
    const auto shownEdit = [this](int id) { return DialogBuilder::Make<QLineEdit>(*this, id); };
    // Cells 0 to 6 fill column 0 from row 0 down, and cells 7 to 11 restart at row 0 in column 1.
    // For example, i = 9 lands in row 2, column 1. Row 7 stays free for the drawing number and
    // signature.
    for (int i = 0; i < 12; ++i) {
        m_cells[std::size_t(i)] = {kText1 + i, cellEdit(kTextEdits[i]), {}};
        grid->addWidget(m_cells[std::size_t(i)].edit, i < 7 ? i : i - 7, i < 7 ? 0 : 1);
    }
    m_cells[12] = {kDrawNo, cellEdit(IDC_DRAW_NO), {}};
    m_cells[13] = {kSign, cellEdit(IDC_SIGN), {}};
    grid->addWidget(m_cells[12].edit, 7, 0);
    grid->addWidget(m_cells[13].edit, 7, 1);
    // The controller program and logo edits are created ahead of the information loop. The loop
    // finds them by id and only places them, so the program edit keeps its OEM type and its entry
    // in m_cells.
    m_cells[14] = {kPLCProgram, cellEdit(IDC_PLC_PROGRAM), {}};
    shownEdit(IDC_LOGO);
    const std::pair<int, const char*> information[] = {{IDC_PLC_PROGRAM, "Controller Program:"},
                                                       {IDC_PROJECT, "Project:"},
                                                       {IDC_MODEL, ""},
                                                       {IDC_DRIVER, ""},
                                                       {IDC_PAGE, "Page:"},
                                                       {IDC_LOGO, "Logo graphics file:"}};
    int row = 0;
    for (const auto& [id, caption] : information) {
        QWidget* edit = FindControl(*this, id);
        if (!edit)
            edit = shownEdit(id);
        // The controller program and logo stay editable; the other four are information about the
        // project and are greyed.
        edit->setEnabled(id == IDC_PLC_PROGRAM || id == IDC_LOGO);
        edit->setMinimumWidth(240);
        auto* label = new QLabel(ToQt(caption), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 2);
        grid->addWidget(edit, row++, 3);
    }
    QPushButton* browse = DialogBuilder::MakeButton(*this, IDC_BROWSE, "...");
    grid->addWidget(browse, row, 3);
    static_cast<QBoxLayout*>(layout())->addLayout(grid);
    builder.OkCancel();
    connect(browse, &QPushButton::clicked, this, [this] { BrowseLogo(); });
}

void CDiaDocumentHeader::PreInitDialog()
{
    CDiaGeneral::PreInitDialog();
    for (Cell& cell : m_cells) {
        // An empty signature or drawing number is replaced by a caption from the string table, so
        // the user sees what the cell is for. Other empty cells stay empty.
        const std::string& text = m_header.m_fields[std::size_t(cell.field)].GetString();
        cell.text = OemToControlText(cell.edit, text);
        if (text.empty() && (cell.field == kSign || cell.field == kDrawNo))
            cell.text = LoadResString(cell.field == kSign ? kStringSign : kStringProjNo);
    }
    m_logo = FilePathToUtf16(m_header.m_fields[kLogo].GetString());
    m_shownPath = FilePathToQt(m_documentPath).toStdU16String();
    m_project.GetDriverVersionText(m_shown[0], m_shown[1], int(m_project.GetDefaultController()));
    m_shown[2].assign(1, '1');  // the header is shown for the first page
}

void CDiaDocumentHeader::OnPostInit()
{
    // The limit is the field's own length, cut to 16 for cells other than the signature and
    // drawing number. A field length of 40 or 0 gives 16, and a length of 10 stays 10. For the two
    // exempt cells a length of 0 means that no limit is set on the edit.
    for (const Cell& cell : m_cells) {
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
    dx.Text(FindControl(*this, IDC_LOGO), m_logo);
    // The remaining controls are display only, so a saving pass must not read them back into the
    // members.
    if (dx.IsSaving())
        return;
    dx.Text(FindControl(*this, IDC_PROJECT), m_shownPath);
    const int shownIds[] = {IDC_MODEL, IDC_DRIVER, IDC_PAGE};
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        dx.Text(FindControl(*this, shownIds[i]), m_shown[i]);
}

void CDiaDocumentHeader::BrowseLogo()
{
    auto* logo = Control<QLineEdit>(*this, IDC_LOGO);
    COstFileDialog dialog(true, QStringLiteral("bmp"), logo->text(), this);
    // The filter string lists description and pattern pairs separated by '|'.
    const QStringList parts = ToQt(LoadResString(kStringBitmapFilter)).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // Stepping by two with i + 1 in range drops a last description that has no pattern. The first
    // pair is marked by the third argument: four parts give two filters, with true for i = 0 and
    // false for i = 2.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        dialog.AddFilter(parts[i], parts[i + 1], i == 0);
    if (dialog.exec() == QDialog::Accepted)
        logo->setText(dialog.GetFileName());
}

// Reads the members, not the edits, so a saving pass of DoDataExchange has to come first. The cell
// texts go back to the OEM set and the logo to the form used for file paths, reversing the
// conversions of PreInitDialog.
void CDiaDocumentHeader::StoreData()
{
    // A Sign or Proj No cell still showing its caption stores the caption.
    for (const Cell& cell : m_cells)
        m_header.m_fields[std::size_t(cell.field)].SetText(ControlTextToOem(cell.edit, cell.text));
    m_header.m_fields[kLogo].SetText(FilePathFromQt(QString::fromStdU16String(m_logo)));
}
