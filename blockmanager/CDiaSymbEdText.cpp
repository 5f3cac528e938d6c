/*
 * Lets the user type a text and pick the font it is drawn with. The font is kept as a family name
 * and a pixel height, which start the font dialog and are replaced only when that dialog is
 * confirmed.
 */
#include "blockmanager/CDiaSymbEdText.h"

#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int IDC_TEXT = 296;
constexpr int IDC_FONT = 781;

} // namespace

CDiaSymbEdText::CDiaSymbEdText(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Text"));
    DialogBuilder b(*this);
    b.Group("Text", 304);
    b.Edit(IDC_TEXT);
    b.EndGroup();
    QPushButton* font = b.Button(IDC_FONT, "Font");
    connect(font, &QPushButton::clicked, this, [this] { ChooseFont(); });
    b.OkCancel();
}

void CDiaSymbEdText::SetFont(const std::string& family, int pixelHeight)
{
    m_fontFamily = family;
    m_fontHeight = pixelHeight;
}

std::string CDiaSymbEdText::GetText() const
{
    return FromQt(Control<QLineEdit>(*this, IDC_TEXT)->text());
}

void CDiaSymbEdText::ChooseFont()
{
    QFont initial(ToQt(m_fontFamily));
    initial.setPixelSize(m_fontHeight);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, this, {}, QFontDialog::DontUseNativeDialog);
    if (!ok)
        return;
    m_fontFamily = FromQt(chosen.family());
    // pixelSize() is -1 for a font sized in points, which is then converted at 96 dpi and rounded:
    // 10 points give 13.33, stored as 13.
    m_fontHeight = chosen.pixelSize() > 0 ? chosen.pixelSize() : int(chosen.pointSizeF() * 96 / 72 + 0.5);
}
