#include "model/DAlarm.h"

#include "core/DMultiLangString.h"
#include "core/LanguageText.h"
#include "core/NumberFormat.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeTable.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "model/DTxStaticText.h"
#include "model/ProjectContents.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <vector>

namespace {

constexpr unsigned kStringPasteTooLong = 62202;

bool IsMultiLanguageActive()
{
    ProjectServices* services = GetProjectServices();
    return services && services->IsMultiLanguageActive();
}

// The text an object gives the terminal record: static texts as stored (a library reference
// stays a reference), others as their placeholder.
std::string TerminalTextOf(const DTxObject& object)
{
    if (const auto* text = dynamic_cast<const DTxStaticString*>(&object))
        return text->GetTextField().GetIndexText();
    if (const auto* character = dynamic_cast<const DTxStaticChar*>(&object))
        return character->GetTextField().GetIndexText();
    return object.GetText();
}

// The line of an alarm's objects, each static text as textOf gives it, the other objects as their
// placeholders, gaps as blanks.
template <typename TextOf>
std::u16string LineOfObjects(const DAlarm& alarm, TextOf textOf)
{
    std::u16string line;
    for (const auto& child : alarm.Children()) {
        const auto& object = static_cast<const DTxObject&>(*child);
        if (line.size() < object.GetCol())
            line.resize(object.GetCol(), u' ');
        if (const auto* text = dynamic_cast<const DTxStaticString*>(&object))
            line += textOf(text->GetTextField());
        else if (const auto* character = dynamic_cast<const DTxStaticChar*>(&object))
            line += textOf(character->GetTextField());
        else
            line += OemToUtf16(object.GetText());
    }
    return line;
}

} // namespace

std::string DAlarm::FillTextLine(std::size_t length)
{
    std::string line(length, ' ');
    m_endColumn = 0;
    const bool multiLanguage = IsMultiLanguageActive();
    std::uint32_t shift = 0;
    std::uint32_t previousEnd = 0;
    bool first = true;
    for (const auto& child : Children()) {
        auto& object = static_cast<DTxObject&>(*child);
        if (!first && object.GetCol() + shift < previousEnd) {
            shift += previousEnd - (object.GetCol() + shift);
            if (!multiLanguage) {
                object.SetCol(previousEnd);
                shift = 0;
            }
        }
        first = false;
        const std::uint32_t column = object.GetCol() + shift;
        std::size_t count = object.GetLength();
        count = column < length ? std::min<std::size_t>(count, length - column) : 0;
        if (count > 0) {
            const std::string text = object.GetText(count);
            line.replace(column, std::min(text.size(), count), text, 0, count);
            m_endColumn = std::uint32_t(std::min<std::size_t>(object.GetEndCol() + shift, length));
        }
        previousEnd = column + object.GetLength();
    }
    line.resize(m_endColumn);
    return line;
}

std::string DAlarm::BuildTerminalText(std::size_t length)
{
    // Most alarms hold no objects: their line is empty, and sizing thousands needs no buffer each.
    if (Children().empty())
        return {};
    std::string line(length, ' ');
    std::int64_t shift = 0;
    std::int64_t end = 0;
    for (const auto& child : Children()) {
        const auto& object = static_cast<const DTxObject&>(*child);
        const std::int64_t column = std::int64_t(object.GetCol()) + shift;
        const std::string text = TerminalTextOf(object);
        if (column >= 0 && column < std::int64_t(length))
            line.replace(std::size_t(column), std::min(text.size(), length - std::size_t(column)), text, 0,
                         length - std::size_t(column));
        // A reference shorter than the text it stands for moves the following objects up.
        shift += std::int64_t(text.size()) - std::int64_t(object.GetLength());
        end = std::min<std::int64_t>(object.GetEndCol(), std::int64_t(length));
    }
    end = std::clamp<std::int64_t>(end + shift, 0, std::int64_t(length));
    line.resize(std::size_t(end));
    return line;
}

std::uint32_t DAlarm::UpdateTextLength()
{
    std::uint32_t end = 0;
    for (const auto& child : Children())
        end = std::max(end, static_cast<const DTxObject&>(*child).GetEndCol());
    m_endColumn = end;
    m_cursor = std::min(m_cursor, end);
    return end;
}

std::u16string DAlarm::GetTextString(std::size_t maximum)
{
    // The editor's own texts, as typed, whatever the library holds yet.
    std::u16string line = LineOfObjects(*this, [](const auto& field) { return field.GetWideText(); });
    if (line.size() > maximum)
        line.resize(maximum);
    m_endColumn = std::uint32_t(line.size());
    return line;
}

std::u16string DAlarm::GetLanguageLine() const
{
    if (Children().empty())
        return OemToUtf16(m_text.GetString());
    return LineOfObjects(*this, [](const DMultiLangString& field) { return LanguageText(field); });
}

DTxObject* DAlarm::ObjectAt(std::uint32_t column) const
{
    for (const auto& child : Children()) {
        auto& object = static_cast<DTxObject&>(*child);
        if (object.Covers(0, column))
            return &object;
    }
    return nullptr;
}

DTxObject* DAlarm::ObjectAtOrBefore(std::uint32_t column) const
{
    DTxObject* before = nullptr;
    for (const auto& child : Children()) {
        auto& object = static_cast<DTxObject&>(*child);
        if (object.Covers(0, column))
            return &object;
        if (object.GetEndCol() <= column)
            before = &object;
    }
    return before;
}

DTxObject* DAlarm::Next(const DTxObject* object) const
{
    bool found = false;
    for (const auto& child : Children()) {
        if (found)
            return static_cast<DTxObject*>(child.get());
        found = child.get() == object;
    }
    return nullptr;
}

DTxObject* DAlarm::InsertObject(std::unique_ptr<DTxObject> object)
{
    DTxObject* inserted = object.get();
    std::unique_ptr<DBase> child = std::move(object);
    for (const auto& existing : Children())
        if (static_cast<const DTxObject&>(*existing).GetCol() >= inserted->GetCol()) {
            if (!InsertBefore(Find(existing.get()), child))
                return nullptr;
            return inserted;
        }
    return AddTail(std::move(child)) ? inserted : nullptr;
}

std::unique_ptr<DTxStaticString> DAlarm::NewStaticString(std::uint32_t column, std::uint32_t textNumber,
                                                         bool workingCopy)
{
    auto string = std::make_unique<DTxStaticString>();
    string->SetCol(column);
    string->SetTextNumber(textNumber);
    if (workingCopy)
        string->GetTextField().MakeWorkingCopy();
    return string;
}

void DAlarm::MakeTextsWorkingCopies()
{
    MakeWorkingCopies(*this);
}

void DAlarm::CommitTextEdits(bool asNew)
{
    CommitWorkingCopies(*this, asNew);
}

DTxStaticString* DAlarm::AddStaticText(std::string_view text, std::uint32_t column, std::uint32_t textNumber,
                                       bool workingCopy)
{
    auto string = NewStaticString(column, textNumber, workingCopy);
    string->SetText(text);
    return AddStaticString(std::move(string), text.size());
}

DTxStaticString* DAlarm::AddStaticText(std::u16string_view text, std::uint32_t column, std::uint32_t textNumber,
                                       bool workingCopy)
{
    auto string = NewStaticString(column, textNumber, workingCopy);
    string->SetWideText(text);
    return AddStaticString(std::move(string), text.size());
}

DTxStaticString* DAlarm::AddStaticString(std::unique_ptr<DTxStaticString> string, std::size_t length)
{
    const auto end = std::uint32_t(string->GetCol() + length);
    auto* added = static_cast<DTxStaticString*>(InsertObject(std::move(string)));
    if (added)
        m_endColumn = std::max(m_endColumn, end);
    return added;
}

bool DAlarm::DeleteObjectAt(std::uint32_t column)
{
    DTxObject* object = ObjectAt(column);
    if (!object)
        return false;
    Position position = Find(object);
    return DeleteAt(position);
}

void DAlarm::ShiftObjects(DTxObject* from, int delta)
{
    bool shifting = false;
    for (const auto& child : Children()) {
        shifting = shifting || child.get() == from;
        if (!shifting)
            continue;
        auto& object = static_cast<DTxObject&>(*child);
        object.SetCol(std::uint32_t(std::max<std::int64_t>(0, std::int64_t(object.GetCol()) + delta)));
        object.SetModified(true);
    }
    if (shifting)
        SetModified(true);
}

bool DAlarm::ShiftFrom(std::uint32_t column, int count)
{
    if (count > 0 && std::size_t(count) >= m_maxLength - std::min<std::size_t>(m_endColumn, m_maxLength))
        return false;
    for (const auto& child : Children()) {
        auto& object = static_cast<DTxObject&>(*child);
        if (object.GetCol() >= column) {
            ShiftObjects(&object, count);
            break;
        }
    }
    return true;
}

void DAlarm::TruncateToLength()
{
    std::vector<DBase*> doomed;
    for (const auto& child : Children()) {
        auto& object = static_cast<DTxObject&>(*child);
        if (object.GetEndCol() <= m_maxLength)
            continue;
        auto* text = dynamic_cast<DTxStaticString*>(&object);
        if (text && object.GetCol() < m_maxLength) {
            text->DeleteChars(std::uint32_t(m_maxLength) - object.GetCol(), object.GetEndCol() - std::uint32_t(m_maxLength));
            text->SetModified(true);
        } else {
            doomed.push_back(&object);
        }
    }
    for (DBase* object : doomed) {
        Position position = Find(object);
        DeleteAt(position);
    }
    UpdateTextLength();
}

void DAlarm::ReflowObjects()
{
    const DTxObject* previous = nullptr;
    for (const auto& child : Children()) {
        auto& object = static_cast<DTxObject&>(*child);
        if (previous && object.GetCol() < previous->GetEndCol())
            ShiftObjects(&object, int(previous->GetEndCol() - object.GetCol()));
        previous = &object;
    }
}

bool DAlarm::EditObjectAt(std::uint32_t column)
{
    DTxObject* object = ObjectAt(column);
    if (!object || object->IsStaticText())
        return false;
    const std::uint32_t length = object->GetLength();
    if (!object->EditProperties(0))
        return false;
    if (object->IsModified())
        SetModified(true);
    if (object->GetLength() != length)
        if (DTxObject* next = Next(object))
            ShiftObjects(next, int(object->GetLength()) - int(length));
    UpdateTextLength();
    return object->IsModified();
}

bool DAlarm::IsInSelection(std::uint32_t column) const
{
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    GetSelection(first, last);
    return m_hasSelection && first <= column && column <= last;
}

void DAlarm::GetSelection(std::uint32_t& first, std::uint32_t& last) const
{
    first = std::min(m_selStart, m_selEnd);
    last = std::max(m_selStart, m_selEnd);
}

bool DAlarm::ToggleInsertMode()
{
    m_insertMode = m_editEnabled && !m_insertMode;
    return m_editEnabled;
}

bool DAlarm::IsTextCharacter(char character)
{
    switch (static_cast<unsigned char>(character)) {
    case 0: case 2: case 3: case 5: case 6: case 7: case 21:
        return false;
    default:
        return true;
    }
}

DTxObject* DAlarm::NewObjectAtCursor(std::uint32_t type)
{
    if (m_endColumn >= m_maxLength)
        return nullptr;
    std::unique_ptr<DBase> made = CreateObjectOfType(type);
    auto* object = dynamic_cast<DTxObject*>(made.get());
    if (!object || !AcceptsChildType(type))
        return nullptr;
    std::unique_ptr<DTxObject> created(object);
    made.release();
    created->SetParent(this);
    created->SetCell({0, m_cursor});
    ObjectAdapter* adapter = created->GetAdapter();
    const std::uint32_t size = adapter ? adapter->GetMemorySize(*created) : 0;
    if (const ProjectContents* project = GetProjectContents(); project && !project->ConfirmGrowth(size))
        return nullptr;
    if (m_hasSelection) {
        DeleteSelection();
        created->SetCol(m_cursor);
    }
    SplitStaticStringAtCursor();
    return InsertObject(std::move(created));
}

DTxStaticString* DAlarm::NewStaticStringAtCursor()
{
    DTxObject* object = NewObjectAtCursor(kTypeTxStaticString);
    if (object)
        object->SetModified(true);
    return static_cast<DTxStaticString*>(object);
}

DTxObject* DAlarm::InsertDynamic(std::uint32_t type)
{
    DTxObject* object = NewObjectAtCursor(type);
    if (!object)
        return nullptr;
    if (object->EditProperties(0) && m_cursor + object->GetLength() <= m_maxLength) {
        object->SetModified(true);
        if (DTxObject* next = Next(object))
            ShiftObjects(next, int(object->GetLength()));
        m_cursor += object->GetLength();
        UpdateTextLength();
        return object;
    }
    Position position = Find(object);
    DeleteAt(position);
    return nullptr;
}

bool DAlarm::SplitStaticStringAtCursor()
{
    auto* text = dynamic_cast<DTxStaticString*>(ObjectAt(m_cursor));
    if (!text || m_cursor == 0 || m_cursor == text->GetCol())
        return false;
    std::unique_ptr<DTxStaticString> tail = text->SplitAt(m_cursor - text->GetCol());
    return tail && InsertObject(std::move(tail));
}

bool DAlarm::TypeChar(char character)
{
    if (m_endColumn >= m_maxLength)
        return false;
    DTxObject* object = ObjectAtOrBefore(m_cursor);
    DTxStaticString* text = nullptr;
    if (!object) {
        text = NewStaticStringAtCursor();
    } else if (!object->IsStaticText()) {
        if (object->GetCol() < m_cursor && m_cursor < object->GetEndCol())
            return false;
        text = NewStaticStringAtCursor();
    } else {
        text = dynamic_cast<DTxStaticString*>(object);
    }
    if (!text)
        return false;
    text->PutChar(m_cursor - text->GetCol(), character);
    text->SetModified(true);
    if (DTxObject* next = Next(text))
        ShiftObjects(next, 1);
    ++m_cursor;
    UpdateTextLength();
    return true;
}

bool DAlarm::InsertTextAtCursor(std::string_view text)
{
    if (text.empty())
        return false;
    auto* string = dynamic_cast<DTxStaticString*>(ObjectAtOrBefore(m_cursor));
    if (string) {
        string->InsertText(m_cursor - string->GetCol(), text, text.size());
        string->SetModified(true);
        if (DTxObject* next = Next(string))
            ShiftObjects(next, int(text.size()));
    } else {
        auto made = std::make_unique<DTxStaticString>(text, 0, m_cursor);
        DTxObject* inserted = InsertObject(std::move(made));
        if (!inserted)
            return false;
        if (DTxObject* next = Next(inserted))
            ShiftObjects(next, int(text.size()));
    }
    m_cursor += std::uint32_t(text.size());
    UpdateTextLength();
    SetModified(true);
    return true;
}

bool DAlarm::DeleteAtCursor()
{
    DTxObject* object = ObjectAt(m_cursor);
    if (!object)
        return false;
    const std::uint32_t width = object->IsStaticText() ? 1 : object->GetLength();
    if (DTxObject* next = Next(object))
        ShiftObjects(next, -int(width));
    auto* text = dynamic_cast<DTxStaticString*>(object);
    if (text && text->GetLength() > 1) {
        text->DeleteChars(m_cursor - text->GetCol(), 1);
        text->SetModified(true);
    } else {
        if (!object->IsStaticText())
            m_cursor = object->GetCol();
        Position position = Find(object);
        DeleteAt(position);
    }
    UpdateTextLength();
    SetModified(true);
    return true;
}

void DAlarm::GetDeletedSpan(std::uint32_t& first, std::uint32_t& last) const
{
    GetSelection(first, last);
    if (const DTxObject* object = ObjectAt(first); object && !object->IsStaticText())
        first = object->GetCol();
    if (const DTxObject* object = ObjectAt(last); object && !object->IsStaticText() && object->GetCol() < last)
        last = object->GetEndCol();
}

bool DAlarm::DeleteSelection()
{
    if (!m_hasSelection)
        return false;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    GetDeletedSpan(first, last);
    const std::uint32_t width = last - first;
    std::vector<DBase*> doomed;
    std::vector<DTxObject*> after;
    for (const auto& child : Children()) {
        auto& object = static_cast<DTxObject&>(*child);
        const std::uint32_t start = object.GetCol();
        const std::uint32_t end = object.GetEndCol();
        if (start >= last) {
            after.push_back(&object);
            continue;
        }
        if (end <= first)
            continue;
        auto* text = dynamic_cast<DTxStaticString*>(&object);
        if (!text || (start >= first && end <= last)) {
            doomed.push_back(&object);
            continue;
        }
        // A string partly selected loses the selected characters.
        const std::uint32_t from = std::max(start, first);
        text->DeleteChars(from - start, std::min(end, last) - from);
        text->SetModified(true);
        if (start >= first) {
            text->SetCol(last);
            after.push_back(text);
        }
    }
    for (DBase* object : doomed) {
        Position position = Find(object);
        DeleteAt(position);
    }
    for (DTxObject* object : after) {
        object->SetCol(object->GetCol() - width);
        object->SetModified(true);
    }
    m_cursor = first;
    m_anchor = m_hasSelection = false;
    UpdateTextLength();
    SetModified(true);
    return true;
}

bool DAlarm::Delete()
{
    if (m_hasSelection)
        DeleteSelection();
    else
        DeleteAtCursor();
    return true;
}

std::uint32_t DAlarm::SnapToDynamic(std::uint32_t column, bool forward) const
{
    const DTxObject* object = ObjectAt(column);
    if (!object || object->IsStaticText() || object->GetCol() == column)
        return column;
    return forward ? object->GetEndCol() : object->GetCol();
}

bool DAlarm::MoveTo(std::uint32_t target, bool extend, bool atLimit)
{
    if (!m_editEnabled)
        return false;
    if (atLimit) {
        if (!extend)
            ClearSelection();
        return false;
    }
    if (!extend) {
        m_cursor = target;
        m_anchor = m_hasSelection = false;
        return true;
    }
    if (!m_anchor) {
        m_selStart = m_cursor;
        m_anchor = true;
    }
    m_cursor = target;
    m_selEnd = SnapToDynamic(target, target > m_selStart);
    m_hasSelection = m_selEnd != m_selStart;
    return true;
}

bool DAlarm::CursorLeft(bool extend)
{
    return MoveTo(m_cursor > 0 ? m_cursor - 1 : 0, extend, m_cursor == 0);
}

bool DAlarm::CursorRight(bool extend)
{
    return MoveTo(m_cursor + 1, extend, m_cursor >= m_endColumn);
}

bool DAlarm::CursorHome(bool extend)
{
    return MoveTo(0, extend, m_cursor == 0);
}

bool DAlarm::CursorEnd(bool extend)
{
    return MoveTo(m_endColumn, extend, m_cursor >= m_endColumn);
}

bool DAlarm::MoveCursor(int delta)
{
    const std::int64_t target = std::int64_t(m_cursor) + delta;
    if (target < 0)
        return false;
    m_cursor = std::uint32_t(target);
    // The column whose character changes: the last one stepped over forwards (a character typed
    // just before a field goes in), the one reached backwards.
    const std::uint32_t changed = delta > 0 ? m_cursor - 1 : m_cursor;
    if (const DTxObject* object = ObjectAt(changed); object && !object->IsStaticText())
        return false;
    m_endColumn = std::max(m_endColumn, m_cursor);
    return m_cursor < m_maxLength;
}

void DAlarm::MouseDown(std::uint32_t column, bool extend)
{
    m_cursor = std::min(column, m_endColumn);
    if (extend) {
        m_selStart = m_selEnd = m_cursor;
        m_anchor = m_dragging = true;
    } else {
        m_anchor = m_hasSelection = m_dragging = false;
    }
}

void DAlarm::MouseMove(std::uint32_t column, bool buttonDown)
{
    if (!buttonDown)
        return;
    if (!m_anchor)
        m_selStart = m_cursor;
    m_cursor = std::min(column, m_endColumn);
    m_anchor = m_dragging = true;
    const bool forward = m_cursor >= m_selStart;
    m_selStart = SnapToDynamic(m_selStart, !forward);
    m_selEnd = SnapToDynamic(m_cursor, forward);
    m_hasSelection = m_selStart != m_selEnd;
}

void DAlarm::MouseUp(std::uint32_t column)
{
    m_cursor = std::min(column, m_endColumn);
    if (!m_dragging)
        return;
    m_dragging = false;
    m_selEnd = m_cursor;
    m_hasSelection = m_selStart != m_selEnd;
    m_anchor = false;
}

bool DAlarm::DoubleClick(std::uint32_t column)
{
    m_cursor = std::min(column, m_endColumn);
    return EditObjectAt(column);
}

bool DAlarm::CanPlaceCursorAt(std::uint32_t column) const
{
    if (GetCount() == 0)
        return true;
    const DTxObject* object = ObjectAt(column);
    const bool place = (object && (object->IsStaticText() || object->GetCol() == column)) || column == m_endColumn;
    return place && m_endColumn < m_maxLength && column <= m_endColumn;
}

std::unique_ptr<DAlarm> DAlarm::CopySelection(std::uint32_t first, std::uint32_t last) const
{
    if (last > m_endColumn || first > last)
        return nullptr;
    auto copy = std::make_unique<DAlarm>();
    std::uint32_t column = 0;
    for (const auto& child : Children()) {
        const auto& object = static_cast<const DTxObject&>(*child);
        if (object.GetEndCol() <= first || object.GetCol() > last)
            continue;
        std::unique_ptr<DBase> made = object.CreateNew();
        made->CopyFrom(object);
        auto& piece = static_cast<DTxObject&>(*made);
        if (auto* text = dynamic_cast<DTxStaticString*>(&piece)) {
            const std::uint32_t start = object.GetCol();
            if (object.GetEndCol() > last + 1)
                text->DeleteChars(last + 1 - start, object.GetEndCol() - (last + 1));
            if (start < first)
                text->DeleteChars(0, first - start);
        }
        piece.SetCell({0, column});
        column += piece.GetLength();
        copy->AddTail(std::move(made));
    }
    copy->m_endColumn = column;
    return copy;
}

bool DAlarm::Copy()
{
    if (!m_hasSelection)
        return false;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    GetSelection(first, last);
    if (last == first)
        return false;
    m_copied = CopySelection(first, last - 1);
    return m_copied != nullptr;
}

bool DAlarm::Cut()
{
    const bool copied = Copy();
    DeleteSelection();
    return copied;
}

bool DAlarm::Paste()
{
    return m_copied && PasteAlarm(std::move(m_copied));
}

bool DAlarm::PasteAlarm(std::unique_ptr<DAlarm> source)
{
    m_copied.reset();
    if (!source)
        return false;
    std::uint32_t width = 0;
    for (const auto& child : source->Children())
        width += static_cast<const DTxObject&>(*child).GetLength();
    if (width == 0)
        return false;
    // Whether it fits is known before anything changes: the selection it replaces stays when it
    // does not.
    std::uint32_t end = m_endColumn;
    if (m_hasSelection) {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        GetDeletedSpan(first, last);
        end -= std::min(last, end) - std::min(first, end);
    }
    if (end + width >= m_maxLength) {
        const std::size_t room = m_maxLength > end + 1 ? m_maxLength - end - 1 : 0;
        ShowMessage(FormatNumbers(LoadResString(kStringPasteTooLong), {width, static_cast<long long>(room)}), {},
                    MessageIcon::Exclamation);
        return false;
    }
    const DAlarm empty;
    const std::uint32_t growth = source->GetSize() > empty.GetSize() ? source->GetSize() - empty.GetSize() : 0;
    if (const ProjectContents* project = GetProjectContents(); project && !project->ConfirmGrowth(growth))
        return false;
    if (m_hasSelection)
        DeleteSelection();
    SplitStaticStringAtCursor();
    for (const auto& child : Children()) {
        auto& object = static_cast<DTxObject&>(*child);
        if (object.GetCol() >= m_cursor) {
            ShiftObjects(&object, int(width));
            break;
        }
    }
    std::uint32_t column = m_cursor;
    for (const auto& child : source->Children()) {
        std::unique_ptr<DBase> made = child->CreateNew();
        made->CopyFrom(*child);
        auto* object = static_cast<DTxObject*>(made.release());
        object->SetCell({0, column});
        column += object->GetLength();
        InsertObject(std::unique_ptr<DTxObject>(object));
    }
    MergeStaticStrings();
    m_cursor += width;
    UpdateTextLength();
    SetModified(true);
    return true;
}

void DAlarm::MergeStaticStrings()
{
    DTxStaticString* previous = nullptr;
    std::vector<DBase*> merged;
    for (const auto& child : Children()) {
        auto* text = dynamic_cast<DTxStaticString*>(child.get());
        if (text && previous && previous->GetEndCol() == text->GetCol()) {
            previous->InsertText(previous->GetLength(), text->GetTextString(), text->GetLength());
            merged.push_back(text);
            continue;
        }
        previous = text;
    }
    for (DBase* object : merged) {
        Position position = Find(object);
        DeleteAt(position);
    }
}
