/*
 * Picks between a text's two forms anew at each call, and takes the OEM form when there is no
 * project to ask.
 */
#include "uikit/ShownText.h"

#include "core/DMultiLangString.h"
#include "core/ProjectServices.h"
#include "platform/TextConversion.h"

QString ShownText(const DMultiLangString& text)
{
    ProjectServices* project = GetProjectServices();
    if (project && project->IsMultiLanguageActive())
        return QString::fromStdU16String(text.GetWideText());
    return QString::fromStdU16String(OemToUtf16(text.GetText()));
}
