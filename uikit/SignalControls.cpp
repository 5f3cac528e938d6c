/*
 * Builds the set of widgets that edits one signal and treats it as a unit. Make creates the set
 * through Create and then lays it out as a new grid row; a caller of Create alone does its own
 * placing. Init hands the same pointers to a binder, and the two optional lists stay null
 * throughout when they were not made.
 */
#include "uikit/SignalControls.h"

#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

SignalControls SignalControls::Create(QWidget& parent, const char* caption, const std::array<int, 6>& ids,
                                      bool editableLists)
{
    SignalControls made;
    made.label = DialogBuilder::Make<QLabel>(parent, ids[0]);
    made.label->setText(ToQt(caption));
    made.address = DialogBuilder::Make<CIOEdit>(parent, ids[1]);
    made.label->setBuddy(made.address);
    made.browse = DialogBuilder::Make<CIOButton>(parent, ids[2]);
    // A zero id leaves the pointer null, which the loops here and in Make and Enable skip.
    if (ids[3])
        made.index = DialogBuilder::Make<QComboBox>(parent, ids[3]);
    if (ids[4])
        made.dataType = DialogBuilder::Make<QComboBox>(parent, ids[4]);
    for (QComboBox* list : {made.index, made.dataType})
        if (list)
            list->setEditable(editableLists);
    made.name = DialogBuilder::Make<QLineEdit>(parent, ids[5]);
    made.name->setReadOnly(true);
    return made;
}

SignalControls SignalControls::Make(QWidget& parent, QGridLayout& grid, const char* caption,
                                    const std::array<int, 6>& ids)
{
    const SignalControls made = Create(parent, caption, ids);
    // The button paints its own caption; its text sizes it for the grid.
    made.browse->setText(QStringLiteral("I/O"));
    // rowCount() is one past the last row, so the signal goes below what the grid holds.
    const int at = grid.rowCount();
    grid.addWidget(made.label, at, 0);
    grid.addWidget(made.address, at, 1);
    grid.addWidget(made.browse, at, 2);
    // With both lists the name lands in column 5, with one in 4, with none in 3: the row has no
    // gap.
    int column = 3;
    for (QWidget* combo : {static_cast<QWidget*>(made.index), static_cast<QWidget*>(made.dataType)})
        if (combo)
            grid.addWidget(combo, at, column++);
    grid.addWidget(made.name, at, column);
    return made;
}

void SignalControls::Init(IOFieldBinder* binder, DIOValue* field) const
{
    if (binder && field)
        binder->Init(label, address, browse, index, dataType, name, field);
}

void SignalControls::Enable(bool enable) const
{
    for (QWidget* control : {static_cast<QWidget*>(label), static_cast<QWidget*>(address),
                             static_cast<QWidget*>(browse), static_cast<QWidget*>(index),
                             static_cast<QWidget*>(dataType), static_cast<QWidget*>(name)})
        if (control)
            control->setEnabled(enable);
}
