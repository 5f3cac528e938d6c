/*
 * Checks the dialogs used around symbols and the reading of picture files. The dialogs are mostly
 * driven without exec: a test fills the controls, calls accept or clicks a button, then reads the
 * result and the messages collected in m_user. Preview and size-limit tests write their own files
 * first, down to a hand-made PNG whose header promises far more than its data holds.
 */
#include "tests/blockmanager/SymbolTestSupport.h"

#include "dialogs/items/CPreviewFileDialog.h"
#include "dialogs/items/SymbolDialogs.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "raster/bitmap/PictureFile.h"
#include "uikit/DialogBuilder.h"

#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <QTest>


namespace {

class SymbolDialogs : public SymbolProjectTest
{
protected:
    // Enters the name and presses OK; true when the dialog closed.
    static bool Enter(CSymbolNameDlg& dialog, const char* name)
    {
        // A new dialog's result is Rejected, so a refused name leaves it so; each try therefore
        // needs a fresh dialog.
        Control<QLineEdit>(dialog, CSymbolNameDlg::IDC_NAME)->setText(QString::fromLatin1(name));
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }
};

TEST_F(SymbolDialogs, ALongNameModelRefusesAnotherSymbolsLongNameButNotItsShortName)
{
    NewProject(kLongNameModel);
    // The expected answers below hold only for a model with long names.
    ASSERT_TRUE(SymbolsHaveLongNames());
    auto pump = GetSymbolContainer()->CreateSymbol();
    pump->m_name.SetText("PUMP_ST");
    pump->m_longName.SetText("PumpStation");
    ASSERT_TRUE(GetSymbolContainer()->AddTail(std::move(pump)));

    struct Case
    {
        const char* name;
        bool accepted;
        const char* message;
    };
    // Whole long names are compared: "Pump" passes although "PumpStation" begins with it, and
    // "PUMP_ST" passes although it is the other symbol's short name.
    const Case cases[] = {
        {"", false, "Symbol name may not be empty."},
        {"PumpStation", false, "A symbol with that name already exists."},
        {"PUMP_ST", true, nullptr},
        {"Pump", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSymbolNameDlg dialog("Symbol name", "Name:", "", nullptr);
        // Messages pile up over the rows, so each row compares with the count before it: one more
        // for a refusal, none for an accepted name.
        const std::size_t messages = m_user.Messages().size();
        EXPECT_EQ(Enter(dialog, c.name), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.GetName(), c.name);
            EXPECT_EQ(m_user.Messages().size(), messages);
        } else {
            ASSERT_EQ(m_user.Messages().size(), messages + 1);
            EXPECT_EQ(m_user.Messages().back().text, c.message);
            EXPECT_EQ(m_user.Messages().back().caption, "Symbol name");
        }
    }
    EXPECT_FALSE(m_host.documentModified) << "the symbol dialogs mark no document modified";
}

TEST_F(SymbolDialogs, TheQuestionEndsOnlyThroughItsThreeButtons)
{
    const struct {
        int button;
        int answer;
    } cases[] = {{CSymbolAlreadyExistDlg::IDC_OVERWRITE, 1}, {CSymbolAlreadyExistDlg::IDC_RENAME, 4},
                 {CSymbolAlreadyExistDlg::IDC_SKIP, 2}};
    for (const auto& c : cases) {
        CSymbolAlreadyExistDlg dialog("Symbol \"PUMP\" already exist.");
        // show returns at once, unlike exec, so the test can send the keys itself.
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        // Escape, Return and closing the window must all leave the question open; a button's click
        // then hides it and sets the answer.
        dialog.close();
        EXPECT_TRUE(dialog.isVisible());
        Control<QPushButton>(dialog, c.button)->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.answer);
    }
}

TEST_F(SymbolDialogs, ColourConversionStartsWithErrorDiffusion)
{
    CDiaColorRes dialog;
    EXPECT_TRUE(Control<QRadioButton>(dialog, CDiaColorRes::IDC_DIFFUSION)->isChecked());
    dialog.accept();
    // Method 0 is error diffusion, 1 the nearest colour. The dialog object outlives accept, so it
    // can be changed and accepted again.
    EXPECT_EQ(dialog.GetMethod(), 0);
    Control<QRadioButton>(dialog, CDiaColorRes::IDC_NEAREST)->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.GetMethod(), 1);
}

TEST_F(SymbolDialogs, ShortFileNamesAreCheckedAndCancelKeepsTheOldName)
{
    // The length limit is tested at its edge: eight characters pass, nine do not. Hyphen,
    // exclamation mark, hash and underscore are allowed; a space and a dot are not.
    const struct {
        const char* name;
        const char* message;  // null: accepted
    } cases[] = {{"ABCDEFGH", nullptr}, {"a-b!#_9", nullptr}, {"ABCDEFGHI", "Please do not enter more than 8 characters."},
                 {"A B", "Name contains invalid characters."}, {"A.B", "Name contains invalid characters."},
                 {"", "Name cannot be empty."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDiaNewFilename dialog;
        Control<QLineEdit>(dialog, CDiaNewFilename::IDC_NAME)->setText(QString::fromLatin1(c.name));
        const std::size_t messages = m_user.Messages().size();
        dialog.accept();
        if (c.message) {
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            ASSERT_EQ(m_user.Messages().size(), messages + 1);
            EXPECT_EQ(m_user.Messages().back().text, c.message);
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.GetName(), c.name);
        }
    }
    CDiaNewFilename dialog;
    dialog.SetName("OLD");
    // Queued before exec, which blocks until the dialog closes. With the dialog as context, the
    // timer cannot fire after the dialog is destroyed.
    QTimer::singleShot(0, &dialog, [&dialog] {
        Control<QLineEdit>(dialog, CDiaNewFilename::IDC_NAME)->setText(QStringLiteral("NEW"));
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(dialog.GetName(), "OLD");
}

// The bounding box of the pixels of one colour.
QRect Extent(const QImage& image, QRgb colour)
{
    // Starts as a null rectangle, which a union ignores, so the first hit sets the box. Without a
    // hit the result stays null.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(SymbolDialogs, PreviewShrinksAndCentresThePictureInItsSquare)
{
    const struct {
        int width, height;
        // A picture that fits is not enlarged: 50 x 30 is centred at 1 + (100 - 50) / 2 = 26 and 1
        // + (100 - 30) / 2 = 36. The 400 x 100 one shrinks to a quarter, 25 high, and its long
        // side is drawn 101 pixels wide; 100 x 400 is the same with the axes swapped.
        QRect drawn;  // in a 100 x 100 box at (1, 1)
    } cases[] = {{400, 100, QRect(1, 39, 101, 25)}, {50, 30, QRect(26, 36, 50, 30)}, {100, 400, QRect(39, 1, 25, 101)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        QImage picture(c.width, c.height, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // PNG is lossless, so the red comes back exactly and Extent can look for the one colour.
        const QString path = Path("picture.png");
        ASSERT_TRUE(picture.save(path));

        CPreviewFileDialog dialog;
        dialog.OnSelectionChanged(path);
        EXPECT_EQ(dialog.GetWidthText(), "Width: " + std::to_string(c.width));
        EXPECT_EQ(dialog.GetHeightText(), "Height: " + std::to_string(c.height));
        // Larger than the preview box, so that drawing beyond the box would show up in the extent.
        QImage canvas(140, 140, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        dialog.DrawPreview(painter, QRect(1, 1, 100, 100));
        painter.end();
        EXPECT_EQ(Extent(canvas, QColor(Qt::red).rgb()), c.drawn);
    }
}

TEST_F(SymbolDialogs, PreviewOfANonPictureShowsDashes)
{
    const QString path = Path("notes.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and can be read, so the dashes come from its content and not from a missing
    // file.
    file.write("no picture here");
    file.close();
    CPreviewFileDialog dialog;
    dialog.OnSelectionChanged(path);
    EXPECT_TRUE(dialog.GetPreviewDib().empty());
    EXPECT_EQ(dialog.GetWidthText(), "Width: -");
    EXPECT_EQ(dialog.GetHeightText(), "Height: -");

    // A folder change clears the picture, and the selection notice that follows it loads nothing.
    dialog.OnSelectionChanged(Path("picture.png"));
    dialog.OnFolderChanged();
    dialog.OnSelectionChanged(path);
    EXPECT_TRUE(dialog.GetPreviewDib().empty());
}

// The CRC-32 a PNG chunk ends with.
std::uint32_t Crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        // The cast keeps a byte such as 0x89 from being sign-extended, where char is signed, into
        // the upper bits of the register.
        crc ^= std::uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims a size, followed by a token of image data.
QByteArray PngClaiming(std::uint32_t width, std::uint32_t height)
{
    // A chunk is the length of its data, the four-letter type, the data and the checksum. The
    // checksum covers type and data but not the length, hence the separate body.
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray bytes;
        const auto be = [&bytes](std::uint32_t v) {
            // Highest byte first: 100000 is 0x000186A0 and goes out as 00 01 86 A0.
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.append(char((v >> shift) & 0xFF));
        };
        be(std::uint32_t(data.size()));
        const QByteArray body = QByteArray(type, 4) + data;
        bytes.append(body);
        be(Crc32(body));
        return bytes;
    };
    QByteArray header;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.append(char((v >> shift) & 0xFF));
    // The length is given because the bytes contain zeros, at which a plain string would end. With
    // width and height they make the 13 bytes of the header.
    header.append("\x08\x02\x00\x00\x00", 5);
    // Sixteen zero bytes are no compressed image, so a size-related reason can only come from the
    // header.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray(16, '\0'))
           + chunk("IEND", {});
}

TEST_F(SymbolDialogs, APictureClaimingAHugeSizeIsRefusedBeforeDecoding)
{
    const struct {
        std::uint32_t width, height;
        // 8192 is still allowed as a side, so the second row gets past the first check and fails
        // on memory: 8192 x 8000 is 65,536,000 pixels, which at 3 bytes each is 196,608,000 bytes
        // against 67,108,864 in 64 MiB.
        const char* reason;
    } cases[] = {{100000, 100000, "the picture is 100000 x 100000 pixels; at most 8192 pixels a side are read."},
                 {8192, 8000, "the picture would need more than 64 MiB of memory."}};
    for (const auto& c : cases) {
        const QString path = Path("huge.png");
        QFile file(path);
        // Both rows use the same file name, so the second replaces the first.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(PngClaiming(c.width, c.height));
        file.close();
        std::string reason;
        EXPECT_TRUE(ReadPictureFile(path.toStdString(), QSize(320, 240), reason).isNull());
        EXPECT_EQ(reason, path.toStdString() + ": " + c.reason);
    }
    // Within the limits only the kept top-left part is converted.
    std::string reason;
    // The size given is a maximum for each side: 600 is cut to 320, while 50 is below 240 and
    // stays.
    const QImage kept = ReadPictureFile(WritePicture("wide.png", 600, 50).toStdString(), QSize(320, 240), reason);
    EXPECT_EQ(kept.size(), QSize(320, 50));
}

} // namespace
