/*
 * Edits the passwords, their texts and the login signals on a private copy of the project's
 * password object. The constructor builds the level grid and binds each edit to a field of that
 * copy through the binding table of the base class. On OK or apply the input is validated, stored
 * into the copy, and the copy is then written over the project's object. Abandoning the dialog
 * therefore leaves the project unchanged.
 */
#include "dialogs/setup/CDiaPassword.h"

#include "model/DPassword.h"
#include "model/ProjectAccessors.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The level rows of the template: label, password, confirm question and comment edits.
struct LevelRow
{
    int label;
    const char* caption;
    int password;
    int confirm;
    int comment;
};
// The ids follow no formula, which is why they are listed: the comment edit is 174 for level 4 but
// 172 for level 5. The third number of each entry must agree with kPasswordEdits, which
// ShowPasswords uses to find the same edits.
constexpr LevelRow kLevels[DPassword::kLevelCount] = {
    {203, "&1:", 161, 177, 162}, {204, "&2:", 163, 178, 170}, {205, "&3:", 164, 179, 171},
    {206, "&4:", 165, 180, 174}, {207, "&5:", 166, 181, 172}, {208, "&6:", 167, 182, 173},
    {209, "&7:", 168, 183, 175}, {210, "&8:", 169, 184, 176},
};

} // namespace

std::unique_ptr<CDiaPassword> CDiaPassword::Create()
{
    DPassword* passwords = GetPasswordObject();
    return passwords ? std::make_unique<CDiaPassword>(*passwords) : nullptr;
}

CDiaPassword::CDiaPassword(DPassword& passwords) : m_passwords(passwords), m_copy(std::make_unique<DPassword>())
{
    // Copied before any binding is made, so the bound fields already hold the project's values.
    m_copy->CopyFrom(passwords);
    setWindowTitle(QStringLiteral("Password"));
    DPassword& copy = *m_copy;

    auto* levels = new QWidget(this);
    auto* grid = new QGridLayout(levels);
    const char* headings[] = {"Password", "Confirm question", "Comment"};
    for (int column = 0; column < 3; ++column)
        grid->addWidget(new QLabel(ToQt(headings[column]), levels), 0, column + 1);
    std::array<QLineEdit*, DPassword::kLevelCount> passwordEdits{};
    std::array<QLineEdit*, DPassword::kLevelCount> confirmEdits{};
    std::array<QLineEdit*, DPassword::kLevelCount> commentEdits{};
    // Row 0 of the grid holds the headings, so level index 0 sits in row 1.
    for (int level = 0; level < DPassword::kLevelCount; ++level) {
        const LevelRow& row = kLevels[level];
        auto* label = DialogBuilder::Make<QLabel>(*levels, row.label);
        label->setText(ToQt(row.caption));
        passwordEdits[std::size_t(level)] = DialogBuilder::Make<QLineEdit>(*levels, row.password);
        confirmEdits[std::size_t(level)] = DialogBuilder::Make<QLineEdit>(*levels, row.confirm);
        commentEdits[std::size_t(level)] = DialogBuilder::Make<QLineEdit>(*levels, row.comment);
        label->setBuddy(passwordEdits[std::size_t(level)]);
        grid->addWidget(label, level + 1, 0);
        grid->addWidget(passwordEdits[std::size_t(level)], level + 1, 1);
        grid->addWidget(confirmEdits[std::size_t(level)], level + 1, 2);
        grid->addWidget(commentEdits[std::size_t(level)], level + 1, 3);
    }
    Builder().Place(levels);

    // The binding order: passwords, comments, time-out, confirm questions, RUN/DIVA, automatic login.
    for (int level = 0; level < DPassword::kLevelCount; ++level) {
        DString& field = copy.m_passwords[std::size_t(level)];
        Row& row = Bind(passwordEdits[std::size_t(level)], field, kVarText);
        // The label joins the row's group, so the binding table treats it together with its
        // password edit.
        row.group.push_back(Control<QLabel>(*levels, kLevels[level].label));
        row.textLimit = int(field.GetMaxLength());
    }
    // Unlike the passwords and confirm questions, the comments get no text limit here.
    for (int level = 0; level < DPassword::kLevelCount; ++level)
        Bind(commentEdits[std::size_t(level)], copy.m_names[std::size_t(level)], kVarText);
    AddNumberEdit(IDC_TIMEOUT, "Login timeout:", 0, copy.m_timeoutLimit, 2);
    QLabel* minutes = Builder().Suffix("minutes", 213);
    // Has to follow AddNumberEdit directly, because LastRow refers to the row added last, the
    // time-out's.
    LastRow().group.push_back(minutes);
    for (int level = 0; level < DPassword::kLevelCount; ++level) {
        DString& field = copy.m_confirmTexts[std::size_t(level)];
        Bind(confirmEdits[std::size_t(level)], field, kVarText).textLimit = int(field.GetMaxLength());
    }
    AddTextEdit(IDC_RUN_PROG, "Password RUN/DIVA:", 211, copy.m_passwordRunProg,
                int(copy.m_passwordRunProg.GetMaxLength()));
    AddCheck(IDC_AUTO_LOGIN, "Automatic login", copy.m_autoLogin);
    // This box is not bound to a field; it changes how the passwords are displayed and is not
    // stored.
    QCheckBox* show = Builder().Check(IDC_SHOW, "Show");

    AddAddress("Login signal:", {599, 601, 602, 603}, copy.m_ioLogin);
    AddAddress("Logout signal:", {600, 604, 605, 606}, copy.m_ioLogout);
    AddAddress("Current level reg:", {607, 608, 609, 610}, copy.m_ioCurrentLevel);
    AddAddress("Login level reg:", {615, 616, 617, 618}, copy.m_ioLoginLevel);
    FinishLayout();

    // Called once the edits exist, since ShowPasswords looks them up by id. This gives the masked
    // start that matches the unticked box.
    ShowPasswords(false);
    connect(show, &QCheckBox::toggled, this, [this](bool shown) { ShowPasswords(shown); });
}

CDiaPassword::~CDiaPassword() = default;

// Covers the eight level passwords and the RUN/DIVA password. Confirm questions and comments stay
// readable in both modes.
void CDiaPassword::ShowPasswords(bool shown)
{
    const QLineEdit::EchoMode mode = shown ? QLineEdit::Normal : QLineEdit::Password;
    for (int id : kPasswordEdits)
        Control<QLineEdit>(*this, id)->setEchoMode(mode);
    Control<QLineEdit>(*this, IDC_RUN_PROG)->setEchoMode(mode);
}

bool CDiaPassword::Validate()
{
    // The addresses are stored first so that the check below sees what was just typed; this
    // touches the working copy, not the project. If the bindings fail, the addresses are not
    // checked.
    StoreAddresses();
    return ValidateBindings() && ValidateAllAddresses();
}

void CDiaPassword::StoreData()
{
    // The base class must fill the copy from the controls first; copying earlier would hand the
    // project the old values.
    BindingTableDialog::StoreData();
    m_passwords.CopyFrom(*m_copy);
}

void CDiaPassword::AfterApply()
{
    // Names the project's object as the changed one, because the views know that object and not
    // the working copy.
    UpdateActiveDocumentViews(nullptr, kHintObjectChanged, &m_passwords);
}
