/*
 * Extends Qt's file dialog by a column with a check box and a preview of the selected picture. A
 * selection notice runs OnSelectionChanged, which has LoadPreview turn the file into a packed DIB;
 * the repainted PreviewArea then calls DrawPreview, which places the picture with FitRect and
 * writes the two size lines. m_previewDib is the link between loading and drawing, so painting
 * never reads a file. Folder notices clear the picture and set m_folderChanged, which affects the
 * next selection notice.
 */
#include "dialogs/items/CPreviewFileDialog.h"

#include "core/StringTable.h"
#include "platform/DibImage.h"
#include "platform/FilePathText.h"
#include "raster/bitmap/DibPalette.h"
#include "raster/bitmap/DibToolkit.h"
#include "raster/bitmap/PictureFile.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"
#include "uikit/WaitCursor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum : unsigned { kStringHeight = 807, kStringWidth = 808, kStringPreview = 991 };

// The first text line lies this far below the box, the second 15 pixels further.
constexpr int kFirstLine = 7;
constexpr int kLineStep = 15;

} // namespace

// The framed square and the two text lines under it.
class CPreviewFileDialog::PreviewArea final : public QWidget
{
public:
    explicit PreviewArea(CPreviewFileDialog& dialog) : QWidget(&dialog), m_dialog(dialog)
    {
        // 122 by 137 pixels: the square of 102 with 20 more to its right, and 35 below it for the
        // text.
        setFixedSize(kPictureSide + 20, kPictureSide + kTextHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect picture(0, 0, kPictureSide, kPictureSide);
        // A sunken frame: top and left in the shadow colour, bottom and right in the highlight.
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(picture.topLeft(), picture.topRight());
        painter.drawLine(picture.topLeft(), picture.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(picture.bottomLeft(), picture.bottomRight());
        painter.drawLine(picture.topRight(), picture.bottomRight());
        // With the preview off the frame stays, but picture and text are left out. The box handed
        // on lies inside the frame: 102 less one pixel on each side, 100 by 100.
        if (m_dialog.IsPreviewOn())
            m_dialog.DrawPreview(painter, picture.adjusted(1, 1, -1, -1));
    }

private:
    CPreviewFileDialog& m_dialog;
};

CPreviewFileDialog::CPreviewFileDialog(QWidget* parent) : QFileDialog(parent)
{
    // Must come first: only Qt's own dialog has the widget layout that the panel is added to
    // below.
    setOption(QFileDialog::DontUseNativeDialog, true);
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    m_previewCheck = DialogBuilder::Make<QCheckBox>(*panel, IDC_PREVIEW);
    m_previewCheck->setText(ToQt(LoadResString(kStringPreview)));
    // Set before the signal is connected, since SetPreviewOn uses m_area, which does not exist
    // yet.
    m_previewCheck->setChecked(m_previewOn);
    m_area = new PreviewArea(*this);
    m_area->setParent(panel);
    column->addWidget(m_previewCheck);
    column->addWidget(m_area);
    column->addStretch();
    // A new column to the right of the existing ones, as high as all rows together.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(m_previewCheck, &QCheckBox::toggled, this, [this](bool on) { SetPreviewOn(on); });
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { OnSelectionChanged(path); });
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString&) { OnFolderChanged(); });
}

CPreviewFileDialog::~CPreviewFileDialog() = default;

void CPreviewFileDialog::SetPreviewOn(bool on)
{
    m_previewOn = on;
    m_area->update();
}

void CPreviewFileDialog::OnSelectionChanged(const QString& path)
{
    // The first notice after a folder change is skipped and only clears the flag. While the
    // preview is off no file is read.
    if (!m_folderChanged && m_previewOn) {
        m_previewDib = LoadPreview(FilePathFromQt(path));
        m_area->update();
    }
    m_folderChanged = false;
}

void CPreviewFileDialog::OnFolderChanged()
{
    m_folderChanged = true;
    // An empty path gives an empty DIB, so the size lines show "-".
    m_previewDib = LoadPreview({});
    m_area->update();
}

PackedDib CPreviewFileDialog::LoadPreview(const std::string& path)
{
    if (path.empty())
        return {};
    WaitCursor wait;
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // Only a display with both sizes above zero supplies a screen size; otherwise an invalid QSize
    // is passed.
    const QSize keep = display && display->GetPixelWidth() > 0 && display->GetPixelHeight() > 0
                           ? QSize(display->GetPixelWidth(), display->GetPixelHeight())
                           : QSize();
    std::string reason;
    PackedDib dib = DibFromImage(ReadPictureFile(path, keep, reason));
    // Without a palette to reduce to, the picture keeps the colours it was read with.
    if (dib.empty() || !display || display->GetPalette().empty())
        return dib;
    const int colors = display->GetColorCount();
    // The depth is 1, 4 or 8 bits: 2 colours give 1, 4 or 16 colours give 4, and 256 give 8.
    const unsigned bits = colors <= 2 ? 1 : colors <= 16 ? 4 : 8;
    return ReduceDibToPalette(dib, bits, display->GetPalette(), kReduceDithered);
}

// Caps the longer side and scales the other to match, which suits a square box such as the one
// PreviewArea passes. A 32 by 32 picture comes in as 31 and 31 and, in a box of 100, gives offset
// (100 - 31) / 2 = 34 and size 32 by 32. A 200 by 100 picture comes in as 199 and 99: width 100,
// height 99 * 100 / 199 = 49.
QRect CPreviewFileDialog::FitRect(int width, int height, int boxWidth, int boxHeight)
{
    int fittedWidth = 0;
    int fittedHeight = 0;
    if (height <= width) {
        fittedWidth = std::min(width, boxWidth);
        // The product is formed in 64 bits so that large pictures do not overflow. A 1 by 1
        // picture arrives as 0 and 0, hence the test before dividing.
        fittedHeight = width > 0 ? int(std::int64_t(height) * fittedWidth / width) : height;
    } else {
        fittedHeight = std::min(height, boxHeight);
        fittedWidth = int(std::int64_t(width) * fittedHeight / height);
    }
    return QRect((boxWidth - fittedWidth) / 2, (boxHeight - fittedHeight) / 2, fittedWidth + 1, fittedHeight + 1);
}

std::string CPreviewFileDialog::GetWidthText() const
{
    const std::uint32_t width = GetDibWidth(m_previewDib);
    return LoadResString(kStringWidth) + ": " + (width ? std::to_string(width) : std::string("-"));
}

std::string CPreviewFileDialog::GetHeightText() const
{
    const std::uint32_t height = GetDibHeight(m_previewDib);
    return LoadResString(kStringHeight) + ": " + (height ? std::to_string(height) : std::string("-"));
}

void CPreviewFileDialog::DrawPreview(QPainter& painter, const QRect& box)
{
    const QImage picture = m_previewDib.empty() ? QImage() : DibToImage(m_previewDib);
    if (!picture.isNull()) {
        // FitRect expects sizes less one and answers relative to the box, so the result is moved
        // to the box's corner.
        const QRect fitted = FitRect(picture.width() - 1, picture.height() - 1, box.width(), box.height());
        painter.drawImage(fitted.translated(box.topLeft()), picture);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(painter.font());
    const int left = box.left() + 1;
    // drawText takes the baseline, so the ascent is added to the wanted top. With box.bottom() at
    // 100 the lines start at 107 and 122.
    painter.drawText(left, box.bottom() + kFirstLine + metrics.ascent(), ToQt(GetWidthText()));
    painter.drawText(left, box.bottom() + kFirstLine + kLineStep + metrics.ascent(), ToQt(GetHeightText()));
}
