#pragma once

#include "core/DWString.h"
#include "model/DAlarm.h"
#include "uikit/CUniCodeEdit.h"

#include <functional>
#include <string>
#include <vector>

// The one-line editor of an alarm text. The line on screen is the alarm's text objects: static
// runs of characters and fields shown as # followed by - to their width. The editor keeps a
// working alarm whose objects follow the characters on screen after every key and mouse action:
// the alarm's editing state moves the cursor and the selection over the fields, and the line is
// parsed back into the objects before each command changes them.
class CAlarmEdit final : public CUniCodeEdit
{
    Q_OBJECT
public:
    explicit CAlarmEdit(QWidget* parent = nullptr);

    // The working alarm becomes a copy of alarm whose texts are working copies: the library
    // changes only when the view commits them; its editing state is active, nothing selected.
    void SetAlarm(const DAlarm& alarm);
    DAlarm& GetAlarm() { return m_alarm; }
    // The characters on screen into the alarm's objects: each field goes to the next # in field
    // order (a field without one is deleted), the runs between them become static strings that
    // take the text numbers of the alarm's strings when SetAlarm took it, in order: the keys may
    // have replaced those strings, and an Update changes their texts of the current language.
    void ParseTextIntoAlarm();
    // The line from the alarm's objects into the "Text" field and onto the screen.
    void RefreshText();
    void SelectAll();
    void SetCaret(std::uint32_t column);

    void Cut();
    void Copy();
    void Paste();
    void Clear();
    // Pastes a clipboard text at the cursor, within the alarm's longest text: an 8-bit text in the
    // OEM character set, in Unicode mode the 16-bit text as it stands.
    void PasteText(const std::string& oemText);
    void PasteWideText(const std::u16string& text);
    void InsertAnalogNumeric();
    void InsertDigitalText();
    bool CanInsertField() const;

    // The view hears of a field changed through its property sheet (a double click or F4).
    void SetChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }
    // The 16-bit text of the line in Unicode mode; the binding of the view exchanges it with the
    // editor's 16-bit text field, as the 8-bit line goes to the alarm's "Text".
    std::u16string& WideText() { return m_wideText; }
    DFTextW& WideTextField() { return m_wideTextField; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::u16string ScreenText() const;
    void TypeCharacter(QKeyEvent* event, bool backspace);
    bool MoveOrEdit(int key, bool extend);
    void ShowAlarmSelection();
    // The screen's text taken into the alarm; then a paste of something replaces the selection,
    // when the project may grow by what it costs.
    bool StartPaste(bool empty, std::uint32_t growth);
    void FieldChanged();
    // Puts the selected characters and the alarm's copied part on the clipboard; false when the
    // clipboard did not take them.
    bool CopyToClipboard();

    DAlarm m_alarm;
    std::vector<std::uint32_t> m_textNumbers;  // of the static strings when SetAlarm took the alarm
    std::u16string m_wideText;
    DFTextW m_wideTextField{"Text"};
    std::function<void()> m_changed;
};
