// Feeds arbitrary bytes to the bounded picture reader and to the symbol import, as a damaged or
// hostile picture file would arrive. The first byte picks the terminal's colour count (2, 16 or 256)
// and whether the rest is taken as it is or behind a BMP or PNG signature, so that the decoders of
// both formats see most inputs.
#include "adapters/graphics/AdapterFamilies.h"
#include "model/DSymbol.h"
#include "project/DataClasses.h"
#include "raster/bitmap/PictureFile.h"
#include "terminals/CurrentTerminal.h"
#include "tests/fuzz/SymbolTerminal.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>

#include <cstdint>
#include <string>

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

QByteArray PictureBytes(std::uint8_t choice, const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes;
    switch ((choice >> 2) % 3) {
    case 1: bytes.append("BM", 2); break;
    case 2: bytes.append(kPngSignature, 8); break;
    default: break;
    }
    bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterDataClasses();
    InstallAdapterFamilies();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static fuzz::SymbolTerminal terminals[] = {fuzz::SymbolTerminal(2), fuzz::SymbolTerminal(16),
                                               fuzz::SymbolTerminal(256)};
    // One folder for the whole run, removed when the process ends.
    static QTemporaryDir folder;
    ScopedCurrentTerminal current(&terminals[(data[0] & 3) % 3]);
    const QByteArray bytes = PictureBytes(data[0], data + 1, size - 1);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    std::string reason;
    ReadPicture(buffer, QSize(320, 240), "fuzz", reason);

    const QString path = folder.filePath(QStringLiteral("picture"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()) {
        file.close();
        DSymbol symbol;
        symbol.LoadBitmapFile(path.toStdString(), data[0] & 0x10 ? 1 : 0, &reason);
    }
    return 0;
}
