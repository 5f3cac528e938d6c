#pragma once

#include "platform/DibLayout.h"

#include <QFileDialog>
#include <QRect>

#include <string>

class QCheckBox;
class QPainter;

// The open-file dialog of the symbol import: the program's own (non-native) file dialog with a
// "Preview" check box and a square below it that shows the selected picture as the terminal will
// show it (cut to its screen, reduced to its colours with error diffusion), with its width and
// height underneath. Pictures pass the program's bounded picture reader.
class CPreviewFileDialog : public QFileDialog
{
public:
    enum : int { IDC_PREVIEW = 6001 };
    // The square of the picture (its frame included) and the height of the two text lines.
    static constexpr int kPictureSide = 102;
    static constexpr int kTextHeight = 35;

    explicit CPreviewFileDialog(QWidget* parent = nullptr);
    ~CPreviewFileDialog() override;

    // The picture of path (the file system's name of the file) as the terminal shows it; empty for
    // an empty path or a file that cannot be read as a picture.
    virtual PackedDib LoadPreview(const std::string& path);
    // The picture fitted into box (or "-" for none), then its width and height below the box.
    virtual void DrawPreview(QPainter& painter, const QRect& box);
    // The rectangle of a picture of (width + 1) x (height + 1) pixels shrunk into a box of
    // boxWidth x boxHeight and centred in it, right and bottom edge inclusive (a small picture
    // keeps its own size).
    virtual QRect FitRect(int width, int height, int boxWidth, int boxHeight);

    // The two lines under the box: "Width: n" and "Height: n", with "-" for no picture.
    std::string GetWidthText() const;
    std::string GetHeightText() const;
    bool IsPreviewOn() const { return m_previewOn; }
    const PackedDib& GetPreviewDib() const { return m_previewDib; }
    // What the dialog's selection and folder notices do.
    void OnSelectionChanged(const QString& path);
    void OnFolderChanged();

private:
    class PreviewArea;

    void SetPreviewOn(bool on);

    QCheckBox* m_previewCheck;
    PreviewArea* m_area;
    bool m_previewOn = true;
    bool m_folderChanged = false;
    PackedDib m_previewDib;
};
