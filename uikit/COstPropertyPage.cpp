/*
 * Holds a template id and takes its window title from the string table.
 */
#include "uikit/COstPropertyPage.h"

#include "core/StringTable.h"
#include "uikit/QtText.h"

COstPropertyPage::COstPropertyPage(int templateId, unsigned captionId, QWidget* parent)
    : QWidget(parent), m_templateId(templateId)
{
    setWindowTitle(ToQt(LoadResString(captionId)));
}
