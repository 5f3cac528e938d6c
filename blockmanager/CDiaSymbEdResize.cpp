/*
 * Asks for an image size in two number fields and checks it against the current terminal's
 * display. The public members carry the size both ways: the caller sets them, showing the dialog
 * copies them into the fields, and OK reads them back.
 */
#include "blockmanager/CDiaSymbEdResize.h"

#include "core/StringTable.h"
#include "platform/UserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace {

constexpr int IDC_NEW_WIDTH = 528;
constexpr int IDC_NEW_HEIGHT = 529;
constexpr unsigned kStringResize = 682;
constexpr unsigned kStringInvalidSize = 683;

// The value limited to 1 .. limit.
std::uint32_t Limited(std::uint32_t value, int limit)
{
    // The limit is raised to 1 before the cast, so a negative one cannot turn into a huge unsigned
    // bound. With a limit of 240, 300 gives 240, 0 gives 1 and 100 stays.
    return value > std::uint32_t(std::max(limit, 1)) ? std::uint32_t(std::max(limit, 1)) : std::max<std::uint32_t>(value, 1);
}

} // namespace

CDiaSymbEdResize::CDiaSymbEdResize(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ToQt(LoadResString(kStringResize)));
    DialogBuilder b(*this);
    for (QLineEdit* edit : {b.Edit(IDC_NEW_WIDTH, "New width:"), b.Edit(IDC_NEW_HEIGHT, "New height:")})
        edit->setValidator(new QIntValidator(0, 99999, edit));
    b.OkCancel();
}

void CDiaSymbEdResize::showEvent(QShowEvent* event)
{
    Control<QLineEdit>(*this, IDC_NEW_WIDTH)->setText(QString::number(m_newWidth));
    Control<QLineEdit>(*this, IDC_NEW_HEIGHT)->setText(QString::number(m_newHeight));
    QDialog::showEvent(event);
}

void CDiaSymbEdResize::accept()
{
    auto* widthEdit = Control<QLineEdit>(*this, IDC_NEW_WIDTH);
    auto* heightEdit = Control<QLineEdit>(*this, IDC_NEW_HEIGHT);
    m_newWidth = widthEdit->text().toUInt();
    m_newHeight = heightEdit->text().toUInt();
    const std::uint32_t width = Limited(m_newWidth, GetDisplayPixelWidth());
    const std::uint32_t height = Limited(m_newHeight, GetDisplayPixelHeight());
    // An empty field reads as 0, which Limited raises to 1, so it is corrected like any other size
    // out of range.
    if (width == m_newWidth && height == m_newHeight) {
        QDialog::accept();
        return;
    }
    ShowMessage(LoadResString(kStringInvalidSize), LoadResString(kStringResize), MessageIcon::None);
    m_newWidth = width;
    m_newHeight = height;
    widthEdit->setText(QString::number(width));
    heightEdit->setText(QString::number(height));
}
