#pragma once

#include "tests/app/AppTestSupport.h"

#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "model/DSetup.h"
#include "project/DProject.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

// The running program reached as a user reaches it: its commands, the dialogs they open and the
// active project's settings.
class CommandDialogTest : public AppTest
{
protected:
    bool IsEnabled(int id)
    {
        QAction* action = Frame().Action(id);
        m_app->OnIdle();
        return action->isEnabled();
    }

    // Gives the command; the dialog it opens meets answer (which closes it). False when none opened.
    bool Command(int id, std::function<void(QDialog&)> answer)
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                answer(*dialog);
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        EXPECT_TRUE(IsEnabled(id)) << id;
        Frame().Action(id)->trigger();
        QCoreApplication::processEvents();
        return opened;
    }

    static void Screenshot(QWidget& widget, const char* name)
    {
        const QString path = QString::fromStdString((BuildFolder() / name).string());
        EXPECT_TRUE(widget.grab().save(path)) << name;
    }

    DSetup& ProjectSetup() { return *GetActiveDocument()->GetProject()->Get<DSetup>(DProject::kSetup); }
};
