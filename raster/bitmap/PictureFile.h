#pragma once

#include <QImage>

#include <string>

class QIODevice;
class QSize;

// The one road by which pictures from outside (import, preview, paste) are decoded. The size is
// read from the picture's header first: a picture wider or higher than kMaxPictureSide, or one that
// would take more than kMaxPictureMiB, is refused before anything is decoded, and the decoder's own
// allocation limit backs that up. Only the top-left part of at most keep pixels is converted (an
// invalid keep converts the whole picture).
inline constexpr int kMaxPictureSide = 8192;
inline constexpr int kMaxPictureMiB = 64;

// The picture, or a null image with reason set to a message that names the source and says why.
QImage ReadPicture(QIODevice& device, const QSize& keep, const std::string& sourceName, std::string& reason);
QImage ReadPictureFile(const std::string& path, const QSize& keep, std::string& reason);
