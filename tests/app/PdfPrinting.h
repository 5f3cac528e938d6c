#pragma once

#include "app/PrintJob.h"
#include "dialogs/items/CDiaPrint.h"
#include "tests/app/KeptPrinter.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTimer>

#include <filesystem>
#include <functional>

// Printing the project through File/Print into PDF files, as the user does with the print dialog.

// The shared printer prints on paper of that size and orientation.
inline void SetPaper(QPageSize::PageSizeId size, QPageLayout::Orientation orientation)
{
    QPageLayout layout = ApplicationPrinter().pageLayout();
    layout.setPageSize(QPageSize(size));
    layout.setOrientation(orientation);
    ApplicationPrinter().setPageLayout(layout);
}

// The print dialog that comes up next is confirmed (after change, when given); met tells whether it
// came up.
inline void AcceptNextPrintDialog(bool& met, const std::function<void(CDiaPrint&)>& change = {})
{
    met = false;
    QTimer::singleShot(0, [&met, change] {
        auto* dialog = dynamic_cast<CDiaPrint*>(QApplication::activeModalWidget());
        met = dialog != nullptr;
        if (!dialog)
            return;
        if (change)
            change(*dialog);
        dialog->accept();
    });
}

// The shared printer writes into pdf, and the print dialog that comes up next is confirmed: the
// caller then runs File/Print.
inline void PrintNextInto(const std::filesystem::path& pdf, bool& met, const std::function<void(CDiaPrint&)>& change = {})
{
    ApplicationPrinter().setOutputFileName(QString::fromStdString(pdf.string()));
    AcceptNextPrintDialog(met, change);
}

// A4 upright and across, each in the full and the compact layout: the papers a listing is read back from.
struct ListingPaper
{
    const char* name;
    QPageLayout::Orientation orientation;
    bool compact;
};
inline constexpr ListingPaper kA4Listings[] = {
    {"A4 portrait", QPageLayout::Portrait, false},
    {"A4 portrait compact", QPageLayout::Portrait, true},
    {"A4 landscape", QPageLayout::Landscape, false},
    {"A4 landscape compact", QPageLayout::Landscape, true},
};
