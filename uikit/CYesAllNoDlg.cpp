/*
 * Builds a question with an icon and three answer buttons. Each button ends the dialog with its
 * own id, so the result of exec() is the answer itself.
 */
#include "uikit/CYesAllNoDlg.h"

#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CYesAllNoDlg::CYesAllNoDlg(const std::string& caption, const std::string& message, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(ToQt(caption));
    auto* icon = DialogBuilder::Make<QLabel>(*this, IDC_ICON);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    auto* text = DialogBuilder::Make<QLabel>(*this, IDC_MESSAGE);
    text->setText(ToQt(message));
    text->setWordWrap(true);
    auto* question = new QHBoxLayout;
    question->addWidget(icon, 0, Qt::AlignTop);
    question->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const std::pair<int, const char*> answers[] = {{IDYES, "&Yes"}, {IDALL, "&All"}, {IDNO, "&No"}};
    for (auto [answer, caption] : answers) {
        QPushButton* button = DialogBuilder::MakeButton(*this, answer, caption);
        // Yes is the default button, so Enter answers Yes.
        button->setDefault(answer == IDYES);
        // The answer is captured by value, since the loop variable is gone by the time the button
        // is clicked.
        connect(button, &QPushButton::clicked, this, [this, answer = answer] { done(answer); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(question);
    layout->addLayout(buttons);
}

// Escape and the window's close button end up here; without the override the result would be
// QDialog::Rejected instead of one of the three answers.
void CYesAllNoDlg::reject()
{
    done(IDNO);
}
