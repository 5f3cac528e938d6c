/*
 * Builds a dialog with two pairs of radio buttons and a count, whose direction and count labels
 * change with the choice between rows and columns. The click handlers only change what is shown;
 * the public members are filled in one go by accept, so a cancelled dialog leaves them at their
 * initial values.
 */
#include "dialogs/editor/CDiaCreateSeries.h"

#include "core/StringTable.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

enum : unsigned {
    kStringCaption = 32900,
    kStringNewRows = 693,
    kStringUp = 694,
    kStringDown = 695,
    kStringNewColumns = 696,
    kStringRight = 697,
    kStringLeft = 698,
};

QString Text(unsigned id)
{
    return ToQt(LoadResString(id));
}

} // namespace

CDiaCreateSeries::CDiaCreateSeries(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Text(kStringCaption));
    DialogBuilder b(*this);
    b.Group("Create series of", 857);
    m_rows = b.Radio(IDC_ROWS, "Rows");
    m_columns = b.Radio(IDC_COLUMNS, "Columns");
    b.EndGroup();
    b.Group("Direction", 858);
    m_downRight = b.Radio(IDC_DOWN_RIGHT, "Down/Right");
    m_upLeft = b.Radio(IDC_UP_LEFT, "Up/Left");
    b.EndGroup();
    m_countLabel = b.Label("Number of new columns:", IDC_COUNT_LABEL);
    m_countEdit = b.Edit(IDC_COUNT);
    b.OkCancel();
    connect(m_rows, &QRadioButton::clicked, this, &CDiaCreateSeries::OnRows);
    connect(m_columns, &QRadioButton::clicked, this, &CDiaCreateSeries::OnColumns);

    // The edit starts empty: the members are not shown before the user answers.
    OnRows();
    m_downRight->setChecked(true);
    m_countEdit->setFocus();
}

void CDiaCreateSeries::OnRows()
{
    // Sets the buttons itself because the constructor calls it without a click. OnColumns runs
    // from a click, when Qt has already checked its button.
    m_rows->setChecked(true);
    m_columns->setChecked(false);
    m_downRight->setText(Text(kStringDown));
    m_upLeft->setText(Text(kStringUp));
    m_countLabel->setText(Text(kStringNewRows));
}

void CDiaCreateSeries::OnColumns()
{
    m_downRight->setText(Text(kStringRight));
    m_upLeft->setText(Text(kStringLeft));
    m_countLabel->setText(Text(kStringNewColumns));
}

void CDiaCreateSeries::accept()
{
    DataExchange exchange(true);
    // The place in the braces becomes the member's value, so the order must stay: Columns with
    // Up/Left gives kind 1 and direction 1.
    exchange.Radio({m_rows, m_columns}, m_seriesKind);
    exchange.Radio({m_downRight, m_upLeft}, m_direction);
    exchange.Text(m_countEdit, m_count);
    // A failed exchange keeps the dialog open for another try.
    if (!exchange.Failed())
        QDialog::accept();
}
