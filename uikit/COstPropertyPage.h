#pragma once

#include <QWidget>

// The small page base of the block diagram's settings sheet: a template id and a caption, no
// bindings of its own.
class COstPropertyPage : public QWidget
{
    Q_OBJECT
public:
    COstPropertyPage(int templateId, unsigned captionId, QWidget* parent = nullptr);

    int GetTemplateId() const { return m_templateId; }

private:
    int m_templateId;
};
