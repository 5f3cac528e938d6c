/*
 * Keeps an alarm text on one screen line in step with a working alarm of static strings and
 * fields. ParseTextIntoAlarm rebuilds the objects from the screen, and RefreshText writes the
 * objects back to it. Delete, Cut, Clear, Paste and the field commands parse first, change the
 * alarm and then refresh, so they work on what the user sees. Cursor and selection live in the
 * alarm's editing state, and ShowAlarmSelection copies them to the control.
 */
#include "views/CAlarmEdit.h"

#include "core/ObjectTypeIds.h"
#include "model/DTxObject.h"
#include "model/DTxStaticText.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t kPasteChunk = 79;

bool IsFieldObject(const DBase& object)
{
    return object.GetType() == kTypeTxAnaNumeric || object.GetType() == kTypeTxDigText;
}

// Whether the current terminal draws # itself (a graphic display); elsewhere # marks a field.
bool TerminalShowsHash()
{
    DProject* project = GetProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display && display->GetDisplayKind() == TDisplay::kGraphicDisplay;
}

bool MayStandInText(char character)
{
    return DAlarm::IsTextCharacter(character);
}

bool MayStandInText(char16_t character)
{
    // The range test comes first because the cast keeps the low byte alone: 0x0141 would otherwise
    // be judged as 0x41, the letter A.
    return character > 0xFF || DAlarm::IsTextCharacter(char(character));
}

// A pasted text as the alarm takes it: CR LF becomes the line end, a character an alarm text may
// not hold becomes "?", and so does # where it marks a field. growth gets what the pasted
// characters cost the project: 4 bytes for each that is not a blank and for each line end.
template <class Text>
Text AlarmLineOf(const Text& pasted, std::uint32_t& growth)
{
    using Char = typename Text::value_type;
    const bool keepHash = TerminalShowsHash();
    Text line;
    growth = 0;
    for (std::size_t index = 0; index < pasted.size(); ++index) {
        Char character = pasted[index];
        // The index moves on to the LF, so the pair yields one character, and the cost test below
        // sees the LF, which is not a blank. "A B" with CR LF behind it gives 4 characters and a
        // growth of 12: A, B and the line end at 4 bytes each. A CR without an LF goes to the
        // character test instead.
        if (character == Char('\r') && index + 1 < pasted.size() && pasted[index + 1] == Char('\n')) {
            character = Char(DAlarm::GetLineEndChar());
            ++index;
        } else if ((character == Char('#') && !keepHash) || !MayStandInText(character)) {
            character = Char('?');
        }
        if (pasted[index] != Char(' '))
            growth += 4;
        line += character;
    }
    return line;
}

} // namespace

CAlarmEdit::CAlarmEdit(QWidget* parent) : CUniCodeEdit(parent)
{
    m_alarm.ResetEditState();
}

void CAlarmEdit::SetAlarm(const DAlarm& alarm)
{
    m_alarm.CopyFrom(alarm);
    m_alarm.MakeTextsWorkingCopies();
    // The numbers are noted now because ParseTextIntoAlarm deletes these strings and makes new
    // ones. They keep the order of the alarm's children, by which the new runs find them again.
    m_textNumbers.clear();
    for (const auto& child : m_alarm.Children())
        if (auto* text = dynamic_cast<DTxStaticString*>(child.get()))
            m_textNumbers.push_back(text->GetTextField().GetValue().GetTextNumber());
    m_alarm.ResetEditState();
    m_alarm.SetEditEnabled(true);
    if (IsUnicodeEnabled()) {
        m_wideText = m_alarm.GetTextString(m_alarm.GetMaxTextLength());
        m_wideTextField.SetWideText(m_wideText);
        SetUnicodeText(m_wideText);
    }
}

std::u16string CAlarmEdit::ScreenText() const
{
    if (IsUnicodeEnabled())
        return GetUnicodeText();
    return OemToUtf16(GetTextOem());
}

// Deletes the old strings, moves the fields to their # and adds the runs between them as new
// strings. With "Tank #-- high" the field gets column 5, "Tank " becomes a string at 0 with the
// first noted number, and " high" one at 8 with the second. Fields are matched by order and not by
// their old column, so text typed in front of a field just shifts it.
void CAlarmEdit::ParseTextIntoAlarm()
{
    // The children are sorted into lists first because DeleteAt changes the container this loop
    // walks.
    std::vector<DBase*> fields;
    std::vector<DBase*> strings;
    for (const auto& child : m_alarm.Children()) {
        if (auto* text = dynamic_cast<DTxStaticString*>(child.get())) {
            strings.push_back(text);
        } else if (IsFieldObject(*child)) {
            fields.push_back(child.get());
        }
    }
    for (DBase* string : strings) {
        DContainer::Position position = m_alarm.Find(string);
        m_alarm.DeleteAt(position);
    }
    const std::u16string text = ScreenText();
    std::size_t position = 0;
    for (DBase* field : fields) {
        const std::size_t hash = position <= text.size() ? text.find(u'#', position) : std::u16string::npos;
        // Once one field finds no #, the position stays where it is and the later fields find none
        // either: with three fields and two # on the line, the third field goes.
        if (hash == std::u16string::npos) {
            DContainer::Position at = m_alarm.Find(field);
            m_alarm.DeleteAt(at);
            continue;
        }
        static_cast<DTxObject*>(field)->SetCol(std::uint32_t(hash));
        position = hash + 1;
    }
    std::size_t nextNumber = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t hash = text.find(u'#', start);
        const std::u16string segment = text.substr(start, hash == std::u16string::npos ? std::u16string::npos : hash - start);
        // A run takes the next noted number, and 0 once they are used up.
        const std::uint32_t number = nextNumber < m_textNumbers.size() ? m_textNumbers[nextNumber++] : 0;
        if (IsUnicodeEnabled())
            m_alarm.AddStaticText(std::u16string_view(segment), std::uint32_t(start), number, true);
        else
            m_alarm.AddStaticText(std::string_view(Utf16ToOem(segment)), std::uint32_t(start), number, true);
        if (hash == std::u16string::npos)
            break;
        // The - signs behind a # are the field's width, so the next run starts at the first other
        // character. A - typed directly behind a field counts as width too. A line that ends in a
        // field has no further run.
        start = text.find_first_not_of(u'-', hash + 1);
        if (start == std::u16string::npos)
            break;
    }
    m_alarm.UpdateTextLength();
}

void CAlarmEdit::RefreshText()
{
    const std::uint32_t cursor = m_alarm.GetCursor();
    const std::size_t maximum = m_alarm.GetMaxTextLength();
    // Signals are blocked so that listeners do not take the refresh for a change of the text. New
    // text also moves the control's caret and drops its selection, which is why the cursor is set
    // last and callers that need the selection on screen call ShowAlarmSelection afterwards.
    const QSignalBlocker blocker(this);
    if (IsUnicodeEnabled()) {
        m_wideText = m_alarm.GetTextString(maximum);
        m_wideTextField.SetWideText(m_wideText);
        m_alarm.m_text.SetText(Utf16ToOem(m_wideText));
        SetUnicodeText(m_wideText);
    } else {
        const std::string line = m_alarm.FillTextLine(maximum);
        m_alarm.m_text.SetText(line);
        SetTextOem(line);
    }
    SetCaret(cursor);
}

void CAlarmEdit::SelectAll()
{
    m_alarm.CursorHome(false);
    m_alarm.CursorEnd(true);
    selectAll();
}

void CAlarmEdit::SetCaret(std::uint32_t column)
{
    setCursorPosition(int(column));
}

void CAlarmEdit::ShowAlarmSelection()
{
    if (!m_alarm.HasSelection()) {
        SetCaret(m_alarm.GetCursor());
        return;
    }
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    m_alarm.GetSelection(first, last);
    // A selection from 3 to 7 has start 3 and length 4, as last is one past the end. setSelection
    // leaves the caret at the right end, so it is skipped when the control already shows the
    // range: in a leftward drag the caret then stays at the moving end.
    if (selectionStart() != int(first) || selectedText().size() != qsizetype(last - first))
        setSelection(int(first), int(last - first));
}

void CAlarmEdit::TypeCharacter(QKeyEvent* event, bool backspace)
{
    if (!backspace && !IsUnicodeEnabled()
        && RefuseLettersOutside(this, event->text().toStdU16String(), StoredCodePage(this))) {
        // The letters typed before stay, with the caret after them, for the next key.
        ShowAlarmSelection();
        return;
    }
    // The screen takes the character first; the objects follow it only when the alarm accepts it.
    CUniCodeEdit::keyPressEvent(event);
    // The control has already replaced its selection, so the alarm drops its own too. If the
    // cursor cannot move, the key is refused: nothing is parsed, and RefreshText puts the line of
    // the objects over the screen, which takes the character away again.
    m_alarm.DeleteSelection();
    if (m_alarm.MoveCursor(backspace ? -1 : 1))
        ParseTextIntoAlarm();
    RefreshText();
}

bool CAlarmEdit::MoveOrEdit(int key, bool extend)
{
    switch (key) {
    case Qt::Key_End: m_alarm.CursorEnd(extend); return true;
    case Qt::Key_Home: m_alarm.CursorHome(extend); return true;
    case Qt::Key_Left: m_alarm.CursorLeft(extend); return true;
    case Qt::Key_Right: m_alarm.CursorRight(extend); return true;
    case Qt::Key_Insert: m_alarm.ToggleInsertMode(); return true;
    case Qt::Key_Delete:
        ParseTextIntoAlarm();
        m_alarm.Delete();
        RefreshText();
        return true;
    case Qt::Key_F4: {
        ParseTextIntoAlarm();
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        m_alarm.GetSelection(first, last);
        const std::uint32_t column = m_alarm.ObjectAt(m_alarm.GetCursor()) ? m_alarm.GetCursor() : first;
        if (m_alarm.EditObjectAt(column)) {
            RefreshText();
            FieldChanged();
        }
        return true;
    }
    default:
        return false;
    }
}

// The order of the tests matters. The clipboard keys come before the general Ctrl case, which
// would hand them to the control and bypass the alarm. Home and End are exempt from that case, so
// Ctrl+Home still moves the alarm's cursor. Keys without a printable character, such as Enter, end
// at the control.
void CAlarmEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (key == Qt::Key_Shift || key == Qt::Key_Control)
        return;
    if (event == QKeySequence::Copy || event == QKeySequence::Cut || event == QKeySequence::Paste) {
        if (event == QKeySequence::Copy)
            Copy();
        else if (event == QKeySequence::Cut)
            Cut();
        else
            Paste();
        return;
    }
    if (key == Qt::Key_Backspace) {
        TypeCharacter(event, true);
        return;
    }
    const bool control = modifiers & Qt::ControlModifier;
    const bool moving = key == Qt::Key_End || key == Qt::Key_Home;
    if (control && !moving) {
        CUniCodeEdit::keyPressEvent(event);
        return;
    }
    if (MoveOrEdit(key, modifiers & Qt::ShiftModifier)) {
        ParseTextIntoAlarm();
        RefreshText();
        ShowAlarmSelection();
        return;
    }
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        TypeCharacter(event, false);
        return;
    }
    CUniCodeEdit::keyPressEvent(event);
}

void CAlarmEdit::keyReleaseEvent(QKeyEvent* event)
{
    CUniCodeEdit::keyReleaseEvent(event);
    if (m_alarm.HasSelection())
        ShowAlarmSelection();
}

void CAlarmEdit::mousePressEvent(QMouseEvent* event)
{
    // The control goes first, so that cursorPosition already gives the clicked column.
    CUniCodeEdit::mousePressEvent(event);
    m_alarm.SetEditEnabled(true);
    m_alarm.MouseDown(std::uint32_t(cursorPosition()), event->buttons() & Qt::LeftButton);
}

void CAlarmEdit::mouseMoveEvent(QMouseEvent* event)
{
    CUniCodeEdit::mouseMoveEvent(event);
    m_alarm.SetEditEnabled(true);
    // The control's cursor is the moving end of a drag.
    m_alarm.MouseMove(std::uint32_t(cursorPosition()), event->buttons() & Qt::LeftButton);
    ShowAlarmSelection();
}

void CAlarmEdit::mouseReleaseEvent(QMouseEvent* event)
{
    CUniCodeEdit::mouseReleaseEvent(event);
    m_alarm.SetEditEnabled(true);
    m_alarm.MouseUp(std::uint32_t(cursorPosition()));
    ShowAlarmSelection();
}

// The control's own double click, which selects a word, is left out; the alarm gets the column
// instead. Parsing first makes its objects match the columns on screen.
void CAlarmEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_alarm.SetEditEnabled(true);
    const std::uint32_t column = std::uint32_t(cursorPositionAt(event->position().toPoint()));
    ParseTextIntoAlarm();
    if (m_alarm.DoubleClick(column)) {
        RefreshText();
        FieldChanged();
    }
    SetCaret(m_alarm.GetCursor());
}

void CAlarmEdit::focusInEvent(QFocusEvent* event)
{
    m_alarm.SetEditEnabled(true);
    CUniCodeEdit::focusInEvent(event);
}

void CAlarmEdit::focusOutEvent(QFocusEvent* event)
{
    m_alarm.SetEditEnabled(false);
    CUniCodeEdit::focusOutEvent(event);
}

void CAlarmEdit::FieldChanged()
{
    if (m_changed)
        m_changed();
}

bool CAlarmEdit::CopyToClipboard()
{
    DAlarm* part = m_alarm.GetCopiedSelection();
    if (!part)
        return false;
    // selectedText reads the control, so the alarm's selection is shown there first. setText
    // replaces the clipboard's contents, so the alarm part has to follow it.
    ShowAlarmSelection();
    QApplication::clipboard()->setText(selectedText());
    // The alarm part joins the plain text: a paste into another alarm brings the fields along.
    return CopyObjectToClipboardFor(*part, false);
}

void CAlarmEdit::Copy()
{
    if (m_alarm.Copy())
        CopyToClipboard();
}

void CAlarmEdit::Cut()
{
    ParseTextIntoAlarm();
    // Only what reached the clipboard leaves the line.
    if (m_alarm.Copy() && CopyToClipboard()) {
        m_alarm.DeleteSelection();
        RefreshText();
    }
}

void CAlarmEdit::Clear()
{
    ParseTextIntoAlarm();
    if (m_alarm.DeleteSelection())
        RefreshText();
}

void CAlarmEdit::Paste()
{
    ParseTextIntoAlarm();
    // An alarm part is preferred to plain text: CopyToClipboard offers both, and the text alone
    // would lose the fields.
    if (ClipboardHasObject(kTypeAlarm)) {
        std::unique_ptr<DBase> object = PasteObjectFromClipboard(kTypeAlarm);
        if (auto* part = dynamic_cast<DAlarm*>(object.get())) {
            std::vector<DBase*> refused;
            for (const auto& child : part->Children())
                if (!m_alarm.AcceptsChildType(child->GetType()))
                    refused.push_back(child.get());
            for (DBase* child : refused) {
                DContainer::Position position = part->Find(child);
                part->DeleteAt(position);
            }
            part->PurgeUnsupported(true);
            // Ownership passes to the pointer made in the next line; without the release both
            // would delete the part.
            object.release();
            m_alarm.PasteAlarm(std::unique_ptr<DAlarm>(part));
        }
        RefreshText();
        // A paste without room keeps the selection, which shows again.
        ShowAlarmSelection();
        return;
    }
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    const std::u16string text = data->text().toStdU16String();
    if (IsUnicodeEnabled()) {
        PasteWideText(text);
        return;
    }
    if (RefuseLettersOutside(this, text, StoredCodePage(this))) {
        // Nothing was pasted: the line keeps its selection or its caret for the next key.
        ShowAlarmSelection();
        return;
    }
    PasteText(Utf16ToOem(text));
}

// The selection goes last, so a false return leaves the line as the user saw it. On true the
// alarm's cursor marks the place to insert, while the screen still shows the old line.
bool CAlarmEdit::StartPaste(bool empty, std::uint32_t growth)
{
    ParseTextIntoAlarm();
    if (empty)
        return false;
    // A refused growth question leaves the selection where it was.
    DProject* project = GetProject();
    if (project && !ConfirmProjectGrowth(*project, growth))
        return false;
    m_alarm.DeleteSelection();
    return true;
}

void CAlarmEdit::PasteText(const std::string& oemText)
{
    std::uint32_t growth = 0;
    const std::string line = AlarmLineOf(oemText, growth);
    if (!StartPaste(line.empty(), growth))
        return;
    // Pieces of at most 79 characters go in one after the other, so 200 characters become 79, 79
    // and 42. What exceeds the alarm's longest text is cut afterwards in one step.
    for (std::size_t start = 0; start < line.size(); start += kPasteChunk)
        m_alarm.InsertTextAtCursor(std::string_view(line).substr(start, kPasteChunk));
    m_alarm.TruncateToLength();
    RefreshText();
}

void CAlarmEdit::PasteWideText(const std::u16string& text)
{
    std::uint32_t growth = 0;
    const std::u16string line = AlarmLineOf(text, growth);
    if (!StartPaste(line.empty(), growth))
        return;
    // The 16-bit letters go onto the screen at the cursor, and the objects follow the screen, as
    // they follow a typed letter.
    RefreshText();
    std::u16string screen = ScreenText();
    const std::uint32_t cursor = m_alarm.GetCursor();
    // The cursor may stand behind the last character, and insert throws for a position past the
    // end. Blanks fill the gap: 5 letters with the cursor at 8 get 3 blanks.
    if (screen.size() < cursor)
        screen.resize(cursor, u' ');
    screen.insert(cursor, line);
    SetUnicodeText(screen);
    ParseTextIntoAlarm();
    m_alarm.TruncateToLength();
    // A mouse press with no button held sets the cursor behind the pasted letters: 6 letters put
    // in at column 4 give column 10.
    m_alarm.MouseDown(cursor + std::uint32_t(line.size()), false);
    RefreshText();
}

bool CAlarmEdit::CanInsertField() const
{
    return m_alarm.AcceptsChildType(kTypeTxAnaNumeric) && m_alarm.CanPlaceCursorAt(m_alarm.GetCursor());
}

void CAlarmEdit::InsertAnalogNumeric()
{
    ParseTextIntoAlarm();
    if (m_alarm.InsertAnalogNumeric())
        RefreshText();
}

void CAlarmEdit::InsertDigitalText()
{
    ParseTextIntoAlarm();
    if (m_alarm.InsertDigitalText())
        RefreshText();
}
