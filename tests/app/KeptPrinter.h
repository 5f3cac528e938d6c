#pragma once

#include "app/PrintJob.h"

#include <QPageLayout>
#include <QPrinter>
#include <QString>

// Keeps the shared printer's paper, orientation and output file for a test and puts them back.
class KeptPrinter
{
public:
    KeptPrinter() : m_layout(ApplicationPrinter().pageLayout()), m_file(ApplicationPrinter().outputFileName()) {}
    ~KeptPrinter()
    {
        ApplicationPrinter().setPageLayout(m_layout);
        ApplicationPrinter().setOutputFileName(m_file);
    }
    KeptPrinter(const KeptPrinter&) = delete;
    KeptPrinter& operator=(const KeptPrinter&) = delete;

private:
    QPageLayout m_layout;
    QString m_file;
};
