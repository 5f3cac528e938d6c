#include "tests/app/AppTestSupport.h"

#include "editors/BlockTemplates.h"
#include "editors/CDiaBlockHeader.h"
#include "editors/CDiaBlockHeaderCreate.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DPassword.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/DialogBuilder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <string>

namespace {

// A model whose text blocks have mail and a security level.
constexpr std::uint32_t kModelWithBlockMail = 115;

// "ÄÖÜß" as the user types it, as the project keeps it (OEM) and in the ANSI code page.
const QString kTyped = QStringLiteral(u"\u00C4\u00D6\u00DC\u00DF");
const std::string kAnsi = "\xC4\xD6\xDC\xDF";

// The block header dialogs on a new project, the main frame's "Use terminal font" off or on.
class BlockHeaderTexts : public AppTest, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterShippedDrivers();
        ASSERT_TRUE(m_main.NewProjectFor(kModelWithBlockMail, DefaultDriverOf(kModelWithBlockMail)));
        m_host.oemFont = GetParam();
    }

    DBlock& TextBlock(std::uint32_t number)
    {
        DBlock* block = GetBlockContainer()->CreateBlock(number, false);
        EXPECT_NE(block, nullptr);
        return *block;
    }

    static void Type(QWidget& dialog, int id, const QString& text)
    {
        auto* edit = Control<QLineEdit>(dialog, id);
        ASSERT_TRUE(edit->isVisibleTo(&dialog));
        ASSERT_TRUE(edit->isEnabled());
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    RecordingHost m_host;
    DMain m_main;
};

// Typed into each header edit that holds project text, "ÄÖÜß" reaches the block in the terminal's
// character set, once converted, whether the edit shows the terminal font or not; opened again,
// the dialog shows it as typed.
TEST_P(BlockHeaderTexts, TypedLettersReachTheBlockAsTyped)
{
    // The password edit goes the same way; no shipped model's blocks have a password.
    struct Row
    {
        const char* name;
        int id;
        DBlock::Field field;
    };
    const Row rows[] = {
        {"name", CDiaBlockHeader::IDC_NAME, DBlock::kName},
        {"mail attachment", CDiaBlockHeader::IDC_MAIL_ATTACH, DBlock::kMailAttach},
    };
    DBlock& block = TextBlock(6);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            CDiaBlockHeader dialog(&block);
            dialog.show();
            Type(dialog, row.id, kTyped);
            dialog.accept();
            ASSERT_EQ(dialog.result(), QDialog::Accepted);
        }
        EXPECT_EQ(block.GetHeaderField(row.field).GetText(), AnsiToOem(kAnsi));
        CDiaBlockHeader again(&block);
        again.show();
        const QString shown = Control<QLineEdit>(again, row.id)->text();
        EXPECT_EQ(shown, GetParam() ? QString::fromStdU16String(AnsiToUtf16(AnsiToOem(kAnsi))) : kTyped);
        again.reject();
    }
}

// A new block takes its typed name the same way.
TEST_P(BlockHeaderTexts, ANewBlockTakesItsTypedName)
{
    CDiaBlockHeaderCreate dialog;
    dialog.show();
    Type(dialog, CDiaBlockHeaderCreate::IDC_NAME, kTyped);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    DBlock* block = GetBlockContainer()->FindBlock(dialog.GetNumber());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetNameField().GetText(), AnsiToOem(kAnsi));
}

// The background-block list and the security-level names show the project's letters as they are.
TEST_P(BlockHeaderTexts, ListsShowTheLettersOfTheProject)
{
    DBlock* background = GetBlockContainer()->CreateBlock(3, true);
    ASSERT_NE(background, nullptr);
    background->GetNameField().ReformatText(AnsiToOem("\xC4pfel"));
    GetPasswordObject()->m_names[0].SetText(AnsiToOem("\xDC" "ber"));
    DBlock& block = TextBlock(6);
    CDiaBlockHeader dialog(&block);
    dialog.show();
    // Under the terminal font the lists hold the OEM bytes themselves, as their edits do.
    const auto shown = [](const std::string& ansi) {
        return QString::fromStdU16String(AnsiToUtf16(GetParam() ? AnsiToOem(ansi) : ansi));
    };
    auto* list = Control<QComboBox>(dialog, CDiaBlockHeader::IDC_BACKGROUND_LIST);
    ASSERT_GE(list->findText(shown("\xC4pfel")), 0);
    auto* names = Control<QComboBox>(dialog, CDiaBlockHeader::IDC_SECURITY_NAME);
    if (names->isVisibleTo(&dialog)) {
        EXPECT_EQ(names->itemText(1), shown("\xDC" "ber"));
    }
    dialog.reject();
}

// The template file proposed for a block keeps the letters of its name that a file name may hold.
TEST_P(BlockHeaderTexts, TheProposedTemplateNameKeepsItsLetters)
{
    DBlock& block = TextBlock(6);
    block.GetNameField().ReformatText(AnsiToOem("\xC4pfel: 2"));
    CDlgBlockTemplates dialog(&block);
    EXPECT_TRUE(dialog.GetFileName().endsWith(QStringLiteral(u"\u00C4pfel2"))) << dialog.GetFileName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(TerminalFont, BlockHeaderTexts, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

} // namespace
