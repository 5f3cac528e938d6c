/*
 * Keeps 16-bit texts in a vector beside the combo's items, under the same index, and supplies them
 * through ShownText while Unicode is on. The item itself carries only filler letters, so the ANSI
 * and the 16-bit searches look at different stores. The data exchange works on the 16-bit texts
 * alone.
 */
#include "uikit/CUniComboBox.h"

#include "platform/TextConversion.h"
#include "uikit/DataExchange.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/QtText.h"
#include "uikit/UnicodeFont.h"

#include <algorithm>

namespace {

constexpr std::size_t kTextGrowth = 10;

} // namespace

CUniComboBox::CUniComboBox(QWidget* parent) : CZAVComboBox(parent), m_ownFont(font())
{
    DProject* project = GetProject();
    EnableUnicode(project && project->IsMultiLanguageActive());
}

void CUniComboBox::EnableUnicode(bool enable)
{
    // A repeated enabling must not save the Unicode font as the combo's own.
    if (enable == m_unicodeEnabled)
        return;
    m_unicodeEnabled = enable;
    if (enable) {
        m_ownFont = font();
        setFont(MakeUnicodeFont(m_ownFont));
    } else {
        setFont(m_ownFont);
    }
    update();
}

int CUniComboBox::AddString(const std::string& ansi)
{
    addItem(ToQt(ansi));
    return count() - 1;
}

int CUniComboBox::AddUnicodeString(const std::u16string& text)
{
    // A three-character text makes the item text "WWW", which is also what GetLBText answers for
    // it.
    addItem(QString(qsizetype(text.size()), QLatin1Char('W')));
    const int index = count() - 1;
    // Grows in steps: item 0 makes 10 slots, items 1 to 9 fit into them, and item 10 makes 20.
    if (m_texts.size() <= std::size_t(index))
        m_texts.resize(std::size_t(index) + kTextGrowth);
    m_texts[std::size_t(index)] = text;
    return index;
}

int CUniComboBox::FindStringExact(int start, const std::string& ansi) const
{
    for (int i = std::max(start, 0); i < count(); ++i)
        if (AnsiEqualsNoCase(FromQt(itemText(i)), ansi))
            return i;
    return -1;
}

int CUniComboBox::FindUnicodeStringExact(int start, const std::u16string& text) const
{
    // The vector can have spare slots past the last item, and ANSI items at the end may have no
    // slot, so the smaller count is the bound. With 3 items and 10 slots only 3 are searched; an
    // empty text could otherwise match a spare slot.
    const int end = std::min(int(m_texts.size()), count());
    for (int i = std::max(start, 0); i < end; ++i)
        if (m_texts[std::size_t(i)] == text)
            return i;
    return -1;
}

std::string CUniComboBox::GetLBText(int index) const
{
    return index >= 0 && index < count() ? FromQt(itemText(index)) : std::string();
}

std::u16string CUniComboBox::GetUnicodeText(int index) const
{
    return index >= 0 && std::size_t(index) < m_texts.size() ? m_texts[std::size_t(index)] : std::u16string();
}

QString CUniComboBox::ShownText(int index) const
{
    if (!m_unicodeEnabled)
        return CZAVComboBox::ShownText(index);
    return QString::fromStdU16String(GetUnicodeText(index));
}

void DDX_UniComboBox(DataExchange& exchange, CUniComboBox& combo, std::u16string& text)
{
    if (exchange.Failed())
        return;
    if (exchange.IsSaving()) {
        // With nothing selected the index is -1 and the text becomes empty.
        text = combo.GetUnicodeText(combo.currentIndex());
        return;
    }
    if (const int index = combo.FindUnicodeStringExact(0, text); index >= 0)
        combo.setCurrentIndex(index);
}
