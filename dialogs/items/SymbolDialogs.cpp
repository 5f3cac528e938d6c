/*
 * Dialogs for naming symbols, settling name clashes, choosing a color conversion and entering a
 * short file name, with the symbol naming rules they depend on. The rules are asked of the current
 * terminal's symbol adapter and of a blank DSymbol at each call, so they follow a change of
 * terminal. The two name dialogs check their input in accept: a refused name brings a warning and
 * keeps the dialog open with the text selected, and m_name takes the new name only once it has
 * passed.
 */
#include "dialogs/items/SymbolDialogs.h"

#include "adapters/graphics/TOSymbol.h"
#include "core/StringTable.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "terminals/AdapterKind.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/CZAVEdit.h"
#include "uikit/DialogBuilder.h"
#include "uikit/EditFilter.h"
#include "uikit/QtText.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

enum : unsigned {
    kStringSymbolName = 582,
    kStringNameTaken = 684,
    kStringPredefined = 685,
    kStringNameEmpty = 687,
    kStringNewName = 720,
    kStringFileNameEmpty = 717,
    kStringFileNameLong = 718,
    kStringFileNameChars = 719,
    kStringQuestion = 31319,
    kStringOverwrite = 31320,
    kStringRename = 31321,
    kStringSkip = 31322,
    kStringColorConversion = 31323,
    kStringApplyPalette = 31324,
    kStringDiffusion = 31325,
    kStringNearest = 31326,
};

// Compared with the size of the entered name: 8 characters pass and 9 are refused.
constexpr std::size_t kMaxFileName = 8;

const TOSymbol* SymbolAdapter()
{
    Terminal* terminal = GetCurrentTerminal();
    // Null without a terminal as well as without a symbol adapter, so callers must test the
    // result.
    return terminal ? dynamic_cast<const TOSymbol*>(terminal->GetAdapter(AdapterKind::Symbol)) : nullptr;
}

void Warn(const std::string& text, const std::string& caption)
{
    ShowMessage(text, caption, MessageIcon::Exclamation);
}

void RefocusAll(QLineEdit& edit)
{
    edit.setFocus();
    edit.selectAll();
}

// Characters of a short file name: letters, digits, '_', '-', '!', '#' and the Nordic letters.
bool IsFileNameChar(char c)
{
    return IsNameChar(c) || c == '-' || c == '!' || c == '#';
}

} // namespace

bool SymbolsHaveLongNames()
{
    // A temporary symbol is enough, as the question is whether the field is available at all, not
    // what it holds.
    return DSymbol().m_longName.IsAvailable();
}

bool SymbolNamesIgnoreCase()
{
    const TOSymbol* adapter = SymbolAdapter();
    return adapter && adapter->HasCaseFreeNames();
}

CharClass SymbolNameFilter()
{
    // Restricted to upper case only when names ignore case and there are no long names; with long
    // names lower case stays allowed even on a terminal that ignores case.
    return SymbolNamesIgnoreCase() && !SymbolsHaveLongNames() ? &IsUpperNameCharOem : &IsNameCharOem;
}

int SymbolNameLimit()
{
    return int(DSymbol().GetMaxNameLength());
}

CSymbolNameDlg::CSymbolNameDlg(const std::string& caption, const std::string& label, const std::string& name,
                               QWidget* parent)
    : QDialog(parent), m_name(name)
{
    setWindowTitle(ToQt(caption));
    DialogBuilder builder(*this);
    builder.Label(label, IDC_LABEL);
    m_edit = builder.Labelled<CZAVEditOem>(IDC_NAME);
    builder.OkCancel();
    m_edit->SetTextOem(name);
    // A limit of zero or less leaves the edit at its own maximum. Since the text is already set,
    // QLineEdit cuts a start name that is longer than the limit.
    if (const int limit = SymbolNameLimit(); limit > 0)
        m_edit->setMaxLength(limit);
    InstallEditFilter(*m_edit, SymbolNameFilter());
    RefocusAll(*m_edit);
}

void CSymbolNameDlg::accept()
{
    const std::string name = m_edit->GetTextOem();
    const std::string caption = LoadResString(kStringSymbolName);
    // Zero means no objection; otherwise it holds the string id of the reason. Without a symbol
    // container or a terminal, only the test for an empty name applies.
    unsigned refusal = 0;
    if (name.empty()) {
        refusal = kStringNameEmpty;
    } else if (const DSymbolContainer* library = GetSymbolContainer(); library && GetCurrentTerminal()) {
        // Predefined symbols of the terminal are tested before the library, so a name found in
        // both is reported as predefined. The start name gets no exemption: left unchanged, it is
        // refused if it already exists.
        if (GetCurrentTerminal()->FindSymbolByName(name))
            refusal = kStringPredefined;
        else if (SymbolsHaveLongNames() ? library->FindByLongName(name) != nullptr : library->FindByName(name) != nullptr)
            refusal = kStringNameTaken;
    }
    if (refusal) {
        Warn(LoadResString(refusal), caption);
        RefocusAll(*m_edit);
        return;
    }
    m_name = name;
    QDialog::accept();
}

CSymbolAlreadyExistDlg::CSymbolAlreadyExistDlg(const std::string& message, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ToQt(LoadResString(kStringQuestion)));
    DialogBuilder builder(*this);
    builder.Label(message, IDC_MESSAGE);
    const struct {
        int id;
        unsigned caption;
        int answer;
    } buttons[] = {{IDC_OVERWRITE, kStringOverwrite, kOverwrite}, {IDC_RENAME, kStringRename, kRename},
                   {IDC_SKIP, kStringSkip, kSkip}};
    for (const auto& spec : buttons) {
        QPushButton* button = builder.Button(spec.id, LoadResString(spec.caption));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then choose
        // an answer.
        button->setAutoDefault(false);
        // The answer is captured by value because spec is gone when the button is clicked. It
        // becomes the dialog's result code.
        connect(button, &QPushButton::clicked, this, [this, answer = spec.answer] { done(answer); });
    }
}

void CSymbolAlreadyExistDlg::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open, so the user has to pick one of the three answers.
    event->ignore();
}

void CSymbolAlreadyExistDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc would end a dialog through its default and Cancel buttons; here they do nothing.
    event->accept();
}

CDiaColorRes::CDiaColorRes(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ToQt(LoadResString(kStringColorConversion)));
    DialogBuilder builder(*this);
    builder.Group(LoadResString(kStringApplyPalette));
    m_diffusion = builder.Radio(IDC_DIFFUSION, LoadResString(kStringDiffusion));
    builder.Radio(IDC_NEAREST, LoadResString(kStringNearest));
    builder.EndGroup();
    builder.OkCancel();
    m_diffusion->setChecked(true);
}

void CDiaColorRes::accept()
{
    // 0 stands for diffusion, 1 for nearest; m_method changes only on OK.
    m_method = m_diffusion->isChecked() ? 0 : 1;
    QDialog::accept();
}

CDiaNewFilename::CDiaNewFilename(QWidget* parent) : QDialog(parent), m_caption(LoadResString(kStringNewName))
{
    DialogBuilder builder(*this);
    builder.Group(m_caption, IDC_GROUP);
    m_edit = builder.Edit(IDC_NAME);
    builder.EndGroup();
    builder.OkCancel();
    // Called after the group is built, because SetCaptions finds the group by its id to set the
    // title.
    SetCaptions(m_caption, m_caption);
}

void CDiaNewFilename::SetName(const std::string& name)
{
    m_name = name;
    m_edit->setText(ToQt(name));
}

void CDiaNewFilename::SetCaptions(const std::string& caption, const std::string& groupText)
{
    m_caption = caption;
    setWindowTitle(ToQt(caption));
    // The title is set as a property, so the control need not be cast to its exact class; if no
    // such control is found, only the window title changes.
    if (auto* group = qobject_cast<QWidget*>(FindControl(*this, IDC_GROUP)))
        group->setProperty("title", ToQt(groupText));
}

int CDiaNewFilename::exec()
{
    // Remembered at each run, so that Cancel returns to the name this run began with, even when
    // the dialog is reused after an earlier OK.
    m_startName = m_name;
    RefocusAll(*m_edit);
    return QDialog::exec();
}

void CDiaNewFilename::accept()
{
    const std::string name = FromQt(m_edit->text());
    unsigned refusal = 0;
    // The length is tested before the characters, so a name that breaks both rules is reported as
    // too long. The dot is not among the accepted characters, so "AB.C" is refused and the name
    // carries no extension.
    if (name.empty())
        refusal = kStringFileNameEmpty;
    else if (name.size() > kMaxFileName)
        refusal = kStringFileNameLong;
    else if (!AllChars(name, &IsFileNameChar))
        refusal = kStringFileNameChars;
    if (refusal) {
        Warn(LoadResString(refusal), m_caption);
        RefocusAll(*m_edit);
        return;
    }
    m_name = name;
    QDialog::accept();
}

void CDiaNewFilename::reject()
{
    // Covers Esc and the Cancel button alike, since QDialog sends both through reject.
    m_name = m_startName;
    QDialog::reject();
}
