/*
 * Reads tips one at a time from a text file and tracks the reading position in the profile. The
 * constructor picks the file and the starting position and reads a tip before it builds the
 * controls, because the state of the Next Tip button depends on that read. ReadNextTip advances
 * the file and wraps round at its end; ShowNextTip calls it and displays the outcome through
 * ShowTip. The destructor stores the position reached.
 */
#include "app/CTipDlg.h"

#include "core/StringTable.h"
#include "platform/PrivateProfile.h"
#include "platform/Profile.h"
#include "platform/ProfileFilePath.h"
#include "platform/UserInteraction.h"
#include "uikit/CommandIcon.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kSection = "Tip";
constexpr unsigned kStringDidYouKnow = 21020;
constexpr unsigned kStringNoTipsFile = 21021;
constexpr unsigned kStringTroubleReading = 21022;
// A read takes at most this many characters and the line end; a longer line goes on as a line of
// its own.
constexpr int kLineBuffer = 1000;
constexpr QSize kPictureSize(40, 40);

// Shared by the dialogs of one program run and empty until GetTipsFilePath first sets it.
std::string& LastTipsFilePath()
{
    static std::string path;
    return path;
}

// The white picture area: the bulb, "Did you know..." beside it, and the tip below.
class TipPanel final : public QWidget
{
public:
    explicit TipPanel(QWidget* parent) : QWidget(parent)
    {
        SetControlId(this, CTipDlg::IDC_PICTURE);
        setFixedSize(380, 200);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so
        // without the reduction the right and bottom lines would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawImage(0, 0, RenderPicture("tip", kPictureSize));
        QFont font = painter.font();
        font.setBold(true);
        font.setPointSize(font.pointSize() + 4);
        painter.setFont(font);
        painter.drawText(QRect(kPictureSize.width(), 0, width() - kPictureSize.width(), kPictureSize.height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, ToQt(LoadResString(kStringDidYouKnow)));
    }
};

// The file's modification time as ctime writes it, without the line end.
std::string FileTimeStamp(std::FILE* file)
{
    struct stat status{};
    if (::fstat(::fileno(file), &status) != 0)
        return {};
    std::string text = std::ctime(&status.st_mtime);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

} // namespace

bool CTipDlg::GetTipsFilePath(std::string& path, bool secondTry)
{
    std::string name = "tips.txt";
    const std::string table = Profile::GetFilePath("General", "Language_DLL", "EXE");
    // A language table "lang<x>.txt" has its tips in "lang<x>.tips.txt".
    if (!secondTry && table != "EXE" && table.size() > 4)
        name = table.substr(0, table.size() - 4) + ".tips.txt";
    path = (GetProgramFolder() / name).string();
    if (path == LastTipsFilePath())
        return false;
    LastTipsFilePath() = path;
    return true;
}

CTipDlg::CTipDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tip of the Day"));
    // The profile holds the opposite of the check box: 0, also the default, means show the tips,
    // and accept writes 1 to turn them off.
    m_startup = Profile::GetInt(kSection, "StartUp", 0) == 0;
    long position = Profile::GetInt(kSection, "FilePos", 0);
    std::string path;
    // A byte offset belongs to one file, so a path other than the last one produced starts at 0.
    if (GetTipsFilePath(path, false))
        position = 0;
    m_file.reset(std::fopen(path.c_str(), "r"));
    if (!m_file) {
        // The answer is not used here; from this point the time stamp alone can still reset the
        // position.
        GetTipsFilePath(path, true);
        m_file.reset(std::fopen(path.c_str(), "r"));
    }
    bool readable = m_file != nullptr;
    if (m_file) {
        const std::string stamp = FileTimeStamp(m_file.get());
        // In an edited file the old offset could land in the middle of a line, so reading restarts
        // at the top and the new stamp is kept for the next comparison.
        if (stamp != Profile::GetString(kSection, "TimeStamp")) {
            position = 0;
            Profile::WriteString(kSection, "TimeStamp", stamp);
        }
        if (std::fseek(m_file.get(), position, SEEK_SET) != 0)
            ShowMessage(LoadResString(kStringTroubleReading), {}, MessageIcon::None);
        else
            readable = ReadNextTip(m_tip);
    } else {
        m_tip = LoadResString(kStringNoTipsFile);
    }

    auto* panel = new TipPanel(this);
    m_tipText = DialogBuilder::Make<QLabel>(*panel, IDC_TIPSTRING);
    m_tipText->setTextFormat(Qt::PlainText);
    m_tipText->setWordWrap(true);
    m_tipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_tipText->setStyleSheet(QStringLiteral("background: white"));
    // Inside the panel of 380 by 200 this puts the label at (40, 48) with a size of 328 by 144,
    // clear of the bulb and the heading.
    m_tipText->setGeometry(kPictureSize.width(), kPictureSize.height() + 8, panel->width() - kPictureSize.width() - 12,
                           panel->height() - kPictureSize.height() - 16);
    m_startupBox = DialogBuilder::Make<QCheckBox>(*this, IDC_STARTUP);
    m_startupBox->setText(QStringLiteral("&Show Tip on StartUp"));
    m_startupBox->setChecked(m_startup);
    m_nextTip = DialogBuilder::MakeButton(*this, IDC_NEXTTIP, "&Next Tip");
    // Without a file, or after a pass that found no tip, there is nothing to go on to.
    m_nextTip->setEnabled(readable);
    connect(m_nextTip, &QPushButton::clicked, this, [this] { ShowNextTip(); });
    QPushButton* close = DialogBuilder::MakeButton(*this, IDOK, "&Close");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_startupBox);
    buttons->addStretch();
    buttons->addWidget(m_nextTip);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    ShowTip();
}

CTipDlg::~CTipDlg()
{
    // The position is the start of whatever follows the last tip read. With no file open the
    // stored value stays; the file itself is closed after this body, when m_file is destroyed.
    if (m_file)
        Profile::WriteInt(kSection, "FilePos", int(std::ftell(m_file.get())));
}

void CTipDlg::ShowTip()
{
    m_tipText->setText(ToQt(m_tip));
}

// Skips empty lines and those that begin with a space, a tab or ';', and goes on from the file's
// start after its end. A pass over the whole file without a tip ends the reading.
bool CTipDlg::ReadNextTip(std::string& tip)
{
    bool wrapped = false;
    char buffer[kLineBuffer];
    for (;;) {
        // Stores up to 999 characters and a terminating zero.
        if (std::fgets(buffer, kLineBuffer, m_file.get())) {
            // strchr also finds the string's terminating zero, so a line that begins with a zero
            // byte is skipped too.
            if (std::strchr(" \t\n;", buffer[0]) == nullptr) {
                tip = buffer;
                return true;
            }
            continue;
        }
        // The first end of file rewinds, the second gives up. Without the flag, a file made up of
        // empty and ';' lines would keep this loop running forever.
        if (wrapped || std::fseek(m_file.get(), 0, SEEK_SET) != 0)
            break;
        std::clearerr(m_file.get());
        wrapped = true;
    }
    // The message takes the tip's place, so callers display the result the same way on failure.
    tip = LoadResString(kStringTroubleReading);
    return false;
}

void CTipDlg::ShowNextTip()
{
    m_startup = m_startupBox->isChecked();
    if (!ReadNextTip(m_tip))
        m_nextTip->setEnabled(false);
    ShowTip();
}

void CTipDlg::accept()
{
    QDialog::accept();
    Profile::WriteInt(kSection, "StartUp", m_startupBox->isChecked() ? 0 : 1);
}
