// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A shown main window on a program folder of its own, with every question it would ask answered by the
// test: the save question, the file dialogs, messages, the link dialog and the browser for Preview.

#include "app/CMainFrame.h"
#include "app/CObjectListBox.h"
#include "canvas/CDesignWnd.h"
#include "canvas/CTextEdit.h"
#include "model/CAreaObject.h"
#include "model/CButtonObject.h"
#include "model/CTextObject.h"
#include "model/LinkProperties.h"
#include "properties/CFontCombo.h"
#include "tests/IsolatedSession.h"
#include "tests/ProgramFolder.h"
#include "tests/UserActions.h"

#include <QStringList>
#include <QUrl>
#include <QtTest>

struct DesignerWindow
{
    ProgramFolder folder{{{QStringLiteral("Blue.png"), QColor(40, 120, 200)},
                          {QStringLiteral("Orange.JPG"), QColor(200, 120, 40)}},
                         QSize(640, 400)};
    CMainFrame frame{nullptr, folder.root.path()};

    QMessageBox::StandardButton answer = QMessageBox::Discard;
    int questions = 0;
    QMap<CMainFrame::FileChoice, QString> files; // what each file dialog returns
    QStringList messages;
    QList<QUrl> opened;
    LinkProperties link; // what the link dialog returns with OK
    bool linkAccepted = false;

    DesignerWindow()
    {
        frame.setAttribute(Qt::WA_DeleteOnClose, false);
        frame.SetSaveQuestion([this] {
            ++questions;
            return answer;
        });
        frame.SetFileChooser([this](CMainFrame::FileChoice choice) { return files.value(choice); });
        frame.SetMessageReporter([this](const QString& text) { messages.append(text); });
        frame.SetPreviewOpener([this](const QUrl& page) {
            opened.append(page);
            return true;
        });
        Canvas()->SetLinkDialogRunner([this](LinkProperties& properties) {
            if (linkAccepted)
                properties = link;
            return linkAccepted;
        });
        frame.show();
        if (!QTest::qWaitForWindowActive(&frame))
            qFatal("the main window is not shown");
    }

    CDesignWnd* Canvas() const { return frame.Canvas(); }
    QWidget* Viewport() const { return frame.Canvas()->viewport(); }
    CPopupDocument& Document() const { return frame.Canvas()->GetDocument(); }
    QString PicturePath(const QString& name) const
    {
        return folder.root.filePath(QStringLiteral("CustomImages/") + name);
    }

    // Blue.png open once the font list is filled, and the link dialog answering OK with a web address.
    [[nodiscard]] bool StartOnBlue()
    {
        if (!QTest::qWaitFor([this] { return frame.FontList()->count() > 1; }))
            return false;
        frame.OnPictureChosen(QStringLiteral("Blue.png"));
        linkAccepted = true;
        link.kind = LinkKind::Web;
        link.webAddress = QStringLiteral("https://example.com/a");
        return true;
    }

    // On the canvas, in window coordinates.
    void Drag(QPoint from, QPoint to, int steps = 1) const { ::Drag(Viewport(), from, to, steps); }

    CAreaObject* NewArea(QPoint at)
    {
        Canvas()->SetTool(DesignTool::Area);
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
        return dynamic_cast<CAreaObject*>(Canvas()->GetSelectedObject());
    }

    // A text object with its editor still open after typing.
    CTextObject* NewText(QPoint at, const QString& typed) { return NewTyped(DesignTool::Text, at, typed); }

    // A button with the editor of its label still open after typing.
    CButtonObject* NewButton(QPoint at, const QString& typed)
    {
        return dynamic_cast<CButtonObject*>(NewTyped(DesignTool::Button, at, typed));
    }

    CTextObject* NewTyped(DesignTool tool, QPoint at, const QString& typed)
    {
        Canvas()->SetTool(tool);
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
        auto* text = dynamic_cast<CTextObject*>(Canvas()->GetSelectedObject());
        if (auto* editor = text ? dynamic_cast<CTextEdit*>(text->GetEditor()) : nullptr)
            QTest::keyClicks(editor, typed);
        return text;
    }

    void Trigger(int commandId) const
    {
        QAction* action = frame.MenuAction(commandId);
        if (!action || !action->isEnabled())
            qFatal("command %d is not there or disabled", commandId);
        action->trigger();
    }
};
