/*
 * Manages the size controls of a symbol object: a box that grants it a size of its own, and two
 * edits for that size. Update and LoadValues take the object's state in, Exchange moves values
 * between the controls and the members, CheckRange tests what was typed, and StoreSize writes the
 * outcome to the object. StoreSize takes its numbers from the members, not from the edits, so
 * Exchange has to read the edits first.
 */
#include "dialogs/objects/SymbolSizeGroup.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "dialogs/objects/ObjectFields.h"
#include "model/DGrDynamic.h"
#include "platform/UserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "terminals/Terminal.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QLineEdit>

#include <charconv>
#include <memory>

namespace {

constexpr unsigned kStringIntegerRange = 29300;  // "Enter an integer between %d and %d."
constexpr std::uint32_t kSmallestSide = 2;

// Without a current terminal the answer is no, which closes the box and the edits and makes
// StoreSize write zeros.
bool ScalesSymbols()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->HasScalableSymbols();
}

// One side other than 0 is enough: 40 by 0 counts as stored, 0 by 0 does not. An object of a class
// that stores no size has none.
bool HasStoredSize(const DGrObject& object)
{
    const auto* sized = dynamic_cast<const DGrStoredSize*>(&object);
    return sized && (sized->GetStoredWidth() != 0 || sized->GetStoredHeight() != 0);
}

// The edit's text as an unsigned number; false when it is none.
bool ReadUnsigned(const QLineEdit& edit, std::uint32_t& value)
{
    const std::string text = FromQt(edit.text().trimmed());
    // The parse accepts no minus sign and stops at the first foreign character, so "12a" is turned
    // away by the end test and "-5" by the error. A number beyond 32 bits is an error too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::pair<std::int32_t, std::int32_t> NaturalSymbolSize(const DGrObject& like, std::span<const SymbolNameAt> names)
{
    // The measuring is done on a scratch object that is dropped on return, so like itself stays
    // unchanged.
    const std::unique_ptr<DBase> made = like.CreateNew();
    auto* object = dynamic_cast<DGrDynResize*>(made.get());
    if (!object)
        return {like.GetWidth(), like.GetHeight()};
    // Cleared so that the width and height read below come from the symbols and not from a stored
    // size.
    object->SetStoredWidth(0);
    object->SetStoredHeight(0);
    for (const SymbolNameAt& at : names)
        if (DDataField* field = FindFieldOfKey(*object, at.key, at.entry))
            field->SetText(at.name);
    return {object->GetWidth(), object->GetHeight()};
}

SymbolSizeGroup::SymbolSizeGroup(std::function<std::pair<std::int32_t, std::int32_t>()> naturalSize)
    : m_naturalSize(std::move(naturalSize))
{
}

void SymbolSizeGroup::Build(DialogBuilder& builder)
{
    m_check = builder.Check(kIdResizable, "&Resizable");
    m_xEdit = builder.Edit(kIdXSize, "&X Size:");
    m_yEdit = builder.Edit(kIdYSize, "&Y Size:");
    connect(m_check, &QCheckBox::clicked, this, [this] { OnClicked(); });
}

void SymbolSizeGroup::Exchange(DataExchange& dx)
{
    dx.Check(m_check, m_checked);
    dx.Text(m_xEdit, m_x);
    dx.Text(m_yEdit, m_y);
}

void SymbolSizeGroup::Update(const DGrObject& copy, bool forced)
{
    m_locked = forced;
    // Forcing does not override the terminal: where symbols are not scaled the box stays clear
    // even when forced is set.
    m_checked = ScalesSymbols() && (HasStoredSize(copy) || forced) ? 1 : 0;
    // setChecked does not emit clicked, so OnClicked does not run here and the edits keep their
    // numbers.
    if (m_check)
        m_check->setChecked(m_checked != 0);
    ApplyEnabling();
}

void SymbolSizeGroup::LoadValues(const DGrObject& copy)
{
    const auto* sized = dynamic_cast<const DGrStoredSize*>(&copy);
    const bool stored = ScalesSymbols() && sized && HasStoredSize(copy);
    m_x = std::uint32_t(stored ? sized->GetStoredWidth() : copy.GetWidth());
    m_y = std::uint32_t(stored ? sized->GetStoredHeight() : copy.GetHeight());
    if (m_xEdit) {
        m_xEdit->setText(QString::number(m_x));
        m_yEdit->setText(QString::number(m_y));
    }
}

bool SymbolSizeGroup::IsResizable() const
{
    return ScalesSymbols() && (m_check ? m_check->isChecked() : m_checked != 0);
}

void SymbolSizeGroup::ApplyEnabling()
{
    // Before Build there are no controls; the state then lives in the members alone.
    if (!m_check)
        return;
    const bool scales = ScalesSymbols();
    m_check->setEnabled(scales && !m_locked);
    // The edits follow the box and not the lock, so a forced box is closed to clicks while its
    // size can still be typed.
    m_xEdit->setEnabled(scales && m_check->isChecked());
    m_yEdit->setEnabled(scales && m_check->isChecked());
}

void SymbolSizeGroup::OnClicked()
{
    m_checked = m_check->isChecked() ? 1 : 0;
    ApplyEnabling();
    // Clearing the box replaces a typed size with the natural one; checking it again starts from
    // those numbers.
    if (!m_checked)
        ShowNaturalSize();
}

void SymbolSizeGroup::ShowNaturalSize()
{
    if (!m_xEdit || m_check->isChecked())
        return;
    const auto [width, height] = m_naturalSize();
    m_x = std::uint32_t(width);
    m_y = std::uint32_t(height);
    m_xEdit->setText(QString::number(m_x));
    m_yEdit->setText(QString::number(m_y));
}

bool SymbolSizeGroup::CheckRange()
{
    // The natural size shown in closed edits is no entry of the user's (an object without a symbol
    // is 1 pixel wide).
    if (!m_xEdit || !IsResizable())
        return true;
    // On a display of 320 by 240 pixels, X may be 2 to 320 and Y 2 to 240. X is tested first, and
    // the first side that fails ends the check.
    const std::pair<QLineEdit*, int> sides[] = {{m_xEdit, GetDisplayPixelWidth()}, {m_yEdit, GetDisplayPixelHeight()}};
    for (const auto& [edit, most] : sides) {
        std::uint32_t value = 0;
        if (ReadUnsigned(*edit, value) && value >= kSmallestSide && value <= std::uint32_t(most))
            continue;
        ShowMessage(FormatNumbers(LoadResFormat(kStringIntegerRange), {kSmallestSide, most}), {},
                    MessageIcon::Exclamation);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
}

void SymbolSizeGroup::StoreSize(DGrObject& copy) const
{
    auto* sized = dynamic_cast<DGrDynResize*>(&copy);
    if (!sized)
        return;
    const bool own = IsResizable();
    // The zeros are what HasStoredSize later reads as no size of its own.
    sized->SetStoredWidth(own ? std::int32_t(m_x) : 0);
    sized->SetStoredHeight(own ? std::int32_t(m_y) : 0);
}
