/*
 * Decodes pictures from a device or a file under fixed limits on side length and memory. The file
 * variant opens the file and hands it to the device variant, which checks the size the reader
 * announces, decodes, then cuts the result to the kept part. Each failure returns a null image and
 * sets the reason; on success the reason is left as it was.
 */
#include "raster/bitmap/PictureFile.h"

#include "core/StringTable.h"
#include "platform/FilePathText.h"
#include "platform/TextConversion.h"

#include <QFile>
#include <QImageReader>
#include <QSize>

#include <cstdint>
#include <cstdio>

namespace {

enum : unsigned { kStringTooLarge = 31300, kStringTooMuchMemory = 31301, kStringNamedReason = 31302 };

std::string Format(unsigned id, const std::string& name, unsigned a = 0, unsigned b = 0, unsigned c = 0)
{
    // A message longer than 1023 characters is cut by snprintf, so a long name cannot overrun the
    // buffer.
    char text[1024];
    std::snprintf(text, sizeof text, LoadResFormat(id).c_str(), name.c_str(), a, b, c);
    return text;
}

std::string Named(const std::string& name, const QString& reason)
{
    char text[1024];
    std::snprintf(text, sizeof text, LoadResFormat(kStringNamedReason).c_str(), name.c_str(),
                  Utf16ToAnsi(reason.toStdU16String()).c_str());
    return text;
}

} // namespace

QImage ReadPicture(QIODevice& device, const QSize& keep, const std::string& sourceName, std::string& reason)
{
    QImageReader reader(&device);
    reader.setAllocationLimit(kMaxPictureMiB);
    const QSize size = reader.size();
    // Without an announced size these checks are skipped, and only the allocation limit and the
    // cut after decoding apply.
    if (size.isValid()) {
        if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
            reason = Format(kStringTooLarge, sourceName, unsigned(size.width()), unsigned(size.height()),
                            unsigned(kMaxPictureSide));
            return {};
        }
        // Counted at 4 bytes a pixel in 64 bits: 4096 x 4096 is exactly 64 MiB and passes, 8192 x
        // 8192 needs 256 MiB and is refused. The whole picture counts, even when keep is small.
        if (std::uint64_t(size.width()) * std::uint64_t(size.height()) * 4 > std::uint64_t(kMaxPictureMiB) << 20) {
            reason = Format(kStringTooMuchMemory, sourceName, unsigned(kMaxPictureMiB));
            return {};
        }
        if (keep.isValid() && (size.width() > keep.width() || size.height() > keep.height()))
            reader.setClipRect(QRect(0, 0, std::min(size.width(), keep.width()), std::min(size.height(), keep.height())));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        reason = Named(sourceName, reader.errorString());
        return {};
    }
    // A decoder that could not tell the size beforehand still gives only the kept part.
    if (keep.isValid() && (image.width() > keep.width() || image.height() > keep.height()))
        image = image.copy(0, 0, std::min(image.width(), keep.width()), std::min(image.height(), keep.height()));
    return image;
}

QImage ReadPictureFile(const std::string& path, const QSize& keep, std::string& reason)
{
    QFile file(FilePathToQt(path));
    // The reasons are messages: they name the file in ANSI.
    const std::string name = FilePathToAnsi(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = Named(name, file.errorString());
        return {};
    }
    return ReadPicture(file, keep, name, reason);
}
