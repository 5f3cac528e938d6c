#pragma once

#include "core/DContainer.h"
#include "model/DItemClass.h"
#include "model/ItemFields.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class DTxObject;
class DTxStaticString;
class TAlarmRules;
class TextFormFile;

// One line of the terminal's alarm list: the signal that raises it, its text, and how it is
// acknowledged, logged and printed. Its children are the text objects embedded in the alarm text,
// in column order on row 0; the alarm also keeps the editing state of that line (not stored).
class DAlarm final : public DFieldItem<DAlarm, DContainer, kTypeAlarm>
{
public:
    static const RuntimeClass kRuntimeClass;

    // The alarm adapter's defaults and a fresh editing state.
    DAlarm();
    ~DAlarm() override;

    // Lays the alarm's texts out again after a language change (the alarm's text objects).
    void RelayoutTexts() {}

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeAlarm>;
    template <class Kind>
    using IOField = DAdapterIOField<Kind, kTypeAlarm>;

    class IOActiveField : public IOField<IOValueKind>
    {
    public:
        IOActiveField() : IOField<IOValueKind>("IOActive") {}
        bool IsKindOf(int kind) const override { return kind == kKindIOActive || IOValueKind::IsKindOf(kind); }
    };

    // The group the alarm belongs to, by name; reading an empty name keeps the previous one.
    class GroupNameField : public Field<DFGroupName>
    {
    public:
        GroupNameField() : Field<DFGroupName>("GroupName") {}
        bool SetFromTextFormValue(std::string_view value) override;
    };

    // When an analog signal raises the alarm: 0 (no condition) or a comparison with the value.
    class ConditionField : public Field<DEnumerated>
    {
    public:
        ConditionField();
        // Keywords compare without letter case; an unknown one stores 0.
        bool SetFromTextFormValue(std::string_view value) override;
        bool IsValidText(std::string_view) const override { return true; }
        bool IsValid() const override { return true; }
    };

    // The composed alarm line; the model's alarm adapter gives its longest text and checks it.
    class TextField : public Field<DString>
    {
    public:
        TextField() : Field<DString>("Text") {}
        bool IsKindOf(int kind) const override { return kind == kKindText || DString::IsKindOf(kind); }
        std::size_t GetMaxLength() const override;
        bool IsValidText(std::string_view text) const override;
    };

    // Declared in the order the terminal size looks at them, so that measuring thousands of alarms
    // loads few cache lines of each; the file order is EnumFields'.
    IOActiveField m_ioActive;
    IOField<IOValueKind> m_ioAck{"IOAck"};
    Field<DBoolean> m_toPrinter{"Printer"};
    Field<DBoolean> m_acknowledge{"Acknowledge", true};
    Field<DBoolean> m_history{"History", true};
    Field<DBoolean> m_ackIOReset{"AckIOReset"};
    ConditionField m_condition;
    Field<DString> m_conditionValue{"ConditionValue"};
    IOField<IOValueKind> m_ioRemoteAck{"IORemoteAck"};
    GroupNameField m_groupName;
    DAdapterNumberField<BlockNoKind, kTypeAlarm> m_blockNo{"BlockNo"};
    Field<DBoolean> m_alarmOnFalling{"AlarmOnFalling"};
    Field<DString> m_mailTo{"MailTo"};
    DUnsignedLong m_tagID{"TagID"};
    Field<DBoolean> m_repeat{"Repeat"};
    TextField m_text;

    // The current model's alarm adapter; null without one.
    static TAlarmRules* GetAlarmAdapter();

    void Initialize() override;
    // Copies the objects and fields, then composes the copy's text line from its objects.
    void CopyFrom(const DBase& source) override;
    // Takes the other alarm's fields but keeps its own text objects; the text is composed again
    // from them.
    void CopyKeepingObjects(const DAlarm& source);
    bool IsSupportedByTerminal() const override { return GetAlarmAdapter() != nullptr; }
    // The alarm adapter writes and reads the record together with its embedded objects.
    bool WriteToTerminal(TransferMessage& message) override { return DBase::WriteToTerminal(message); }
    bool ReadFromTerminal(TransferMessage& message) override { return DBase::ReadFromTerminal(message); }
    // The adapter's check of the whole alarm, the signal's presence, then the embedded objects.
    bool Verify(std::uint32_t context) override;
    bool Verify(DDataField*& failing);
    // A text form alarm with only its "Text" gets one static string holding it.
    bool ReadText(TextFormFile& file) override;
    // Where the model has alarm groups, an alarm without a group joins the default group.
    bool PurgeUnsupported(bool apply) override;
    // The static texts are always embedded; analog numbers and digital texts only where the
    // model's alarm adapter allows them.
    bool AcceptsChildType(std::uint32_t type) const override;
    // Whatever the model: static texts, analog numbers and digital texts.
    bool HoldsChildType(std::uint32_t type) const override;
    // The alarm's own I/O, then its embedded objects'.
    bool CollectIOReferences(IOReferenceCollector& collector) override
    {
        return DBase::CollectIOReferences(collector) && DContainer::CollectIOReferences(collector);
    }
    // "Alarm" and the alarm text.
    std::string GetTypeDisplayName() const override;
    std::u16string GetShownName() const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection&) override { return true; }

    // One alarm of the older import text: false unless the file stands before an "Alarm" section.
    bool ReadLegacyText(TextFormFile& file);

    // The order of the verify comparison: signal, acknowledge signal, text, the four switches and
    // the group name; alarms equal in all of them are not ordered.
    bool IsLess(const DAlarm& other) const;

    // The text line (the embedded objects on row 0).
    static constexpr char GetLineEndChar() { return 10; }
    // The line as the terminal shows it, at most length characters; sets the end column. With
    // multi-language texts off, an object that starts inside the one before it is moved for good.
    std::string FillTextLine(std::size_t length);
    // The line of the terminal record: static texts as stored, other objects as placeholders.
    std::string BuildTerminalText(std::size_t length);
    // End column = the largest end of all objects; a cursor beyond it comes back to it.
    std::uint32_t UpdateTextLength();
    std::uint32_t GetEndColumn() const { return m_endColumn; }
    std::size_t GetMaxTextLength() const { return m_maxLength; }

    // The line as 16-bit text for the editor of 16-bit texts, at most maximum characters; sets the
    // end column.
    std::u16string GetTextString(std::size_t maximum);
    // The line as the user reads it in the current language, 8-bit or 16-bit: each static text in
    // that language's letters, never its library reference, the other objects as their
    // placeholders, gaps as blanks. An alarm without objects gives its stored text.
    std::u16string GetLanguageLine() const;

    // The objects of the line. ObjectAt: the first that covers the column; ObjectAtOrBefore: that,
    // else the last that ends before the column.
    DTxObject* ObjectAt(std::uint32_t column) const;
    DTxObject* ObjectAtOrBefore(std::uint32_t column) const;
    // Puts the object before the first object that starts at or after its column; null when the
    // alarm does not take its kind.
    DTxObject* InsertObject(std::unique_ptr<DTxObject> object);
    bool DeleteObjectAt(std::uint32_t column);
    // Moves that object and every object after it by delta columns.
    void ShiftObjects(DTxObject* from, int delta);
    // A new static string at the column holding the text under the text-library number (0: a new
    // entry); the end column grows to its end. Null when the alarm refuses it. An editor's working
    // copy takes the text as its edit of that entry, leaving the library as it is.
    DTxStaticString* AddStaticText(std::string_view text, std::uint32_t column, std::uint32_t textNumber,
                                   bool workingCopy = false);
    DTxStaticString* AddStaticText(std::u16string_view text, std::uint32_t column, std::uint32_t textNumber,
                                   bool workingCopy = false);
    // The alarm's texts become an editor's working copies (see MultiLangText), and are
    // committed: as new texts in every language when asNew.
    void MakeTextsWorkingCopies();
    void CommitTextEdits(bool asNew);
    // Drops the objects that start at or past the longest text and shortens a static string that
    // reaches beyond it; a field that reaches beyond it goes too.
    void TruncateToLength();
    // Moves the objects from the column on by count when the line has room for it.
    bool ShiftFrom(std::uint32_t column, int count);
    // Moves objects right until none starts inside the one before it.
    void ReflowObjects();
    // The property sheet of the dynamic object at the column; the objects after it follow a change
    // of its length. False for static text and when the sheet is cancelled.
    bool EditObjectAt(std::uint32_t column);

    // Editing; each answers false (or null) and changes nothing when it cannot be done. New objects
    // ask whether the project may grow by their size; dynamic ones open their property sheet.
    // Sets the longest text from the model and clears the editing state.
    void ResetEditState();
    void SetEditEnabled(bool enabled) { m_editEnabled = enabled; }
    std::uint32_t GetCursor() const { return m_cursor; }
    bool HasSelection() const { return m_hasSelection; }
    void ClearSelection() { m_anchor = m_hasSelection = false; }
    bool IsInSelection(std::uint32_t column) const;
    // The two ends in ascending order.
    void GetSelection(std::uint32_t& first, std::uint32_t& last) const;
    DAlarm* GetCopiedSelection() const { return m_copied.get(); }
    bool IsInsertMode() const { return m_insertMode; }
    bool ToggleInsertMode();
    // Always inserts; typing inside a dynamic object is refused.
    bool TypeChar(char character);
    bool InsertTextAtCursor(std::string_view text);
    DTxObject* InsertAnalogNumeric() { return InsertDynamic(kTypeTxAnaNumeric); }
    DTxObject* InsertDigitalText() { return InsertDynamic(kTypeTxDigText); }
    DTxStaticString* NewStaticStringAtCursor();
    // Cuts the static string strictly around the cursor in two.
    bool SplitStaticStringAtCursor();
    bool DeleteAtCursor();
    bool DeleteSelection();
    // The selection when there is one, else the character or object at the cursor.
    bool Delete();
    bool CursorLeft(bool extend);
    bool CursorRight(bool extend);
    bool CursorHome(bool extend);
    bool CursorEnd(bool extend);
    // False below column 0, when the column stepped over forwards (or reached backwards) belongs to
    // a dynamic object, and at or past the longest text.
    bool MoveCursor(int delta);
    void MouseDown(std::uint32_t column, bool extend);
    void MouseMove(std::uint32_t column, bool buttonDown);
    void MouseUp(std::uint32_t column);
    bool DoubleClick(std::uint32_t column);
    bool CanPlaceCursorAt(std::uint32_t column) const;
    // A new alarm holding copies of the columns first to last (both included); null when last lies
    // past the end of the line.
    std::unique_ptr<DAlarm> CopySelection(std::uint32_t first, std::uint32_t last) const;
    // Keeps a copy of the selection; false without one.
    bool Copy();
    bool Cut();
    // Pastes the kept copy and lets it go.
    bool Paste();
    // Pastes the source's objects at the cursor in place of the selection when the line has room;
    // without room the line stays as it was, its selection too, and the user is told. The source
    // goes either way.
    bool PasteAlarm(std::unique_ptr<DAlarm> source);
    static bool IsTextCharacter(char character);

    // The text takes part only outside verify mode; the verify comparison looks at the embedded
    // objects instead.
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    void ResetEditState(const TAlarmRules* adapter);
    static std::unique_ptr<DTxStaticString> NewStaticString(std::uint32_t column, std::uint32_t textNumber,
                                                            bool workingCopy);
    DTxStaticString* AddStaticString(std::unique_ptr<DTxStaticString> string, std::size_t length);
    DTxObject* InsertDynamic(std::uint32_t type);
    // A new object of the type at the cursor after the room and growth questions, with a static
    // string under the cursor split for it; null when refused.
    DTxObject* NewObjectAtCursor(std::uint32_t type);
    DTxObject* Next(const DTxObject* object) const;
    // A selection end inside a dynamic object goes to its end (forward) or its start.
    std::uint32_t SnapToDynamic(std::uint32_t column, bool forward) const;
    bool MoveTo(std::uint32_t target, bool extend, bool atLimit);
    // The columns DeleteSelection takes out, first included, last not: the selection widened to
    // the whole dynamic objects it reaches into.
    void GetDeletedSpan(std::uint32_t& first, std::uint32_t& last) const;
    void MergeStaticStrings();

    std::size_t m_maxLength = 0;
    std::size_t m_lastColumn = 0;
    std::uint32_t m_endColumn = 0;
    std::uint32_t m_cursor = 0;
    std::uint32_t m_selStart = 0;
    std::uint32_t m_selEnd = 0;
    bool m_insertMode = false;
    bool m_editEnabled = false;
    bool m_dragging = false;
    bool m_anchor = false;
    bool m_hasSelection = false;
    std::unique_ptr<DAlarm> m_copied;  // the selection kept by Copy
};
