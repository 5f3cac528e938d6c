/*
 * Turns a text into UTF-16 from one of two sources: the project's table, by text number, or the
 * letters the text holds itself. The table is asked only with the library state on, a number other
 * than 0 and no working copy; a failed lookup gives the deleted-text mark.
 */
#include "core/LanguageText.h"

#include "core/DMultiLangString.h"
#include "core/MultiLangText.h"
#include "core/ProjectServices.h"
#include "platform/TextConversion.h"

std::u16string LanguageText(const MultiLangText& text)
{
    ProjectServices* project = GetProjectServices();
    const ProjectServices::LanguageStates states = project ? project->GetLanguageStates()
                                                           : ProjectServices::LanguageStates{};
    const std::uint32_t number = text.GetTextNumber();
    if (states.library && number != 0 && !text.IsWorkingCopy()) {
        // The current table fills the one of the two texts that its letters take.
        std::string local;
        std::u16string wide;
        if (!project->GetTableText(number, local, wide))
            return AnsiToUtf16(MultiLangText::kTextDeleted);
        // The wide text wins when filled; otherwise the 8-bit one is converted from OEM.
        return wide.empty() ? OemToUtf16(local) : wide;
    }
    return states.active ? text.GetWideText() : OemToUtf16(text.GetTextOem());
}

std::u16string LanguageText(const DMultiLangString& field)
{
    return LanguageText(field.GetValue());
}
