// Renders the start-up picture's drawing into the pixels the program is built with, so that a start
// shows the picture without reading the drawing or loading a font for its lettering.
// Usage: hmi_splashrender <drawing.svg> <out.cpp>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <drawing.svg> <out.cpp>\n", argv[0]);
        return 2;
    }
    // The picture has the drawing's own size.
    QSvgRenderer drawing(QString::fromLocal8Bit(argv[1]));
    const int width = drawing.defaultSize().width();
    const int height = drawing.defaultSize().height();
    if (!drawing.isValid() || width <= 0 || height <= 0) {
        std::fprintf(stderr, "%s: not a drawing of a picture\n", argv[1]);
        return 1;
    }
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    drawing.render(&painter, QRectF(0, 0, width, height));
    painter.end();

    std::string source = "// Generated from " + std::string(argv[1]) +
                         " by hmi_splashrender.\n#include \"app/SplashPicture.h\"\n\nnamespace {\n\n"
                         "const std::uint32_t kPixels[] = {\n";
    char word[16];
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            std::snprintf(word, sizeof word, "0x%08x,", unsigned(row[x]));
            source += word;
            if (x % 12 == 11)
                source += '\n';
        }
        source += '\n';
    }
    source += "};\n\n} // namespace\n\nconst SplashPicture kSplashPicture{" + std::to_string(width) + ", " +
              std::to_string(height) + ", kPixels};\n";
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(source.data(), qint64(source.size())) != qint64(source.size())) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
