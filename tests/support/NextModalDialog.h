#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

// Runs answer on the next modal dialog, then closes it unless answer did. The event loop is asked
// again until the dialog is up, as a dialog may open a few events after the command that runs it.
inline void OnNextDialog(std::function<void(QDialog&)> answer, int tries = 1000)
{
    QTimer::singleShot(0, [answer, tries] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog && tries > 0)
            return OnNextDialog(answer, tries - 1);
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
}
