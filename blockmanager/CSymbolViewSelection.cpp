/*
 * Moves the selected part of a symbol between the image, a floating state and the clipboard.
 * m_selectionRect says where the selection lies and m_selection holds its pixels; while it floats,
 * the image beneath stays as it is until CommitSelection writes the pixels in. Paste brings its
 * picture in as such a floating selection, so the mouse handlers can drag it at once.
 */
#include "blockmanager/CSymbolView.h"

#include "blockmanager/SymbolViewCommon.h"
#include "core/StringTable.h"
#include "model/DSymbol.h"
#include "platform/DibImage.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "raster/bitmap/DibToolkit.h"
#include "raster/bitmap/PictureFile.h"
#include "terminals/TDisplay.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QImageReader>
#include <QMimeData>

#include <algorithm>

using namespace SymbolViewCommon;

namespace {

constexpr unsigned kStringClipboard = 31329;

} // namespace

// ---- Selection and clipboard

void CSymbolView::FillSelectionWhite()
{
    ImageSink sink(m_image);
    const QRect& r = m_selectionRect;
    // QRect::right() is the last column inside, so the far corner is passed one beyond it: left 2
    // and width 3 give 5.
    SymbolRaster::Rectangle(sink, {r.left(), r.top()}, {r.right() + 1, r.bottom() + 1}, 1, White(), White());
}

void CSymbolView::LiftSelectionAt(QPoint pixel, bool copy)
{
    // The offset keeps the grabbed pixel under the pointer during the drag. The old place is
    // whitened on the first lift alone; a selection that already floats lies over pixels that are
    // not its own.
    m_grabOffset = pixel - m_selectionRect.topLeft();
    if (!m_selectionFloating && !copy)
        FillSelectionWhite();
    m_selectionFloating = true;
    InvalidatePixels(m_selectionRect);
}

void CSymbolView::CommitSelection()
{
    if (!m_selectionExists)
        return;
    PackedDib image = m_image.Dib();
    CopyDibRect(image, m_selectionRect.left(), m_selectionRect.top(), m_selectionRect.width(),
                m_selectionRect.height(), m_selection.Dib(), 0, 0, 256);
    m_image = SymbolImage(std::span<const std::uint8_t>(image));
    InvalidatePixels(m_selectionRect);
    ForgetSelection();
}

void CSymbolView::ForgetSelection()
{
    // m_selectionRect is left as it is, because Cut and the Delete key whiten that area after this
    // call.
    m_selectionExists = m_selectionFloating = m_selectingRect = false;
    m_selection = SymbolImage();
    InvalidateAll();
}

void CSymbolView::Copy()
{
    if (!m_selectionExists || m_selection.IsEmpty())
        return;
    auto* data = new QMimeData;
    data->setImageData(DibToImage(m_selection.Dib()));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
}

void CSymbolView::Cut()
{
    PushUndo();
    if (!m_selectionExists)
        return;
    // The copy has to come first, since ForgetSelection empties m_selection.
    Copy();
    ForgetSelection();
    FillSelectionWhite();
}

void CSymbolView::Paste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    // A picture in an encoded form is decoded by the bounded reader; only a clipboard without one
    // (a picture this program put there itself) is taken as it stands.
    const TDisplay* screen = DisplayOf(m_project);
    const QSize keep = screen ? QSize(screen->GetPixelWidth(), screen->GetPixelHeight()) : QSize();
    QImage picture;
    std::string reason;
    // The first type that has data decides, even if decoding it fails. In that case a reason is
    // set, the plain image below is not tried and the message is shown.
    for (const QByteArray& type : QImageReader::supportedMimeTypes()) {
        QByteArray bytes = data->data(QString::fromLatin1(type));
        if (bytes.isEmpty())
            continue;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        picture = ReadPicture(buffer, keep, LoadResString(kStringClipboard), reason);
        break;
    }
    if (picture.isNull() && reason.empty())
        picture = qvariant_cast<QImage>(data->imageData());
    if (picture.isNull()) {
        if (!reason.empty())
            ShowMessage(reason, OemToAnsi(GetTitleText()), MessageIcon::Exclamation);
        return;
    }
    // Reached once a picture is there, so a useless clipboard leaves the old selection floating.
    // That selection is written into the image before the undo step is pushed.
    CommitSelection();
    PushUndo();
    // Through a symbol of its own, which cuts the picture to the screen and reduces its colours.
    DSymbol temporary;
    if (!temporary.SetBitmap(DibFromImage(picture)))
        return;
    if (m_workingSymbol->GetColorCount() == 16 && temporary.GetColorCount() != 16) {
        const TDisplay* display = DisplayOf(m_project);
        if (display && display->GetColorCount() == 256)
            temporary.SetColorCountByNumber(16);
    }
    m_selection = SymbolImage(std::span<const std::uint8_t>(temporary.GetBitmap()));
    if (m_selection.IsEmpty())
        return;
    // Placed at the top left and limited to the image: a picture of 100 by 20 in an image of 32 by
    // 32 gets a rectangle of 32 by 20.
    m_selectionRect = QRect(0, 0, std::min(m_selection.Width(), m_image.Width()),
                            std::min(m_selection.Height(), m_image.Height()));
    m_selectionExists = m_selectionFloating = true;
    m_tool = kToolSelect;
    InvalidateAll();
}
