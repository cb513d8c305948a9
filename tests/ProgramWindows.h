// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every window of the program at once, made in whichever language is installed when it is built: the
// main window with its menus and toolbars, the About box, the link dialog, the publish wizard with all
// its pages, the FTP host key question and the completion dialog. Nothing connects or opens a file.

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "model/CPopupDocument.h"
#include "model/LinkProperties.h"
#include "properties/CRectAreaDlg.h"
#include "publish/CCompleteDlg.h"
#include "publish/CFtpDlg.h"
#include "publish/CPublishDlg.h"
#include "tests/ProgramFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

struct ProgramWindows
{
    ProgramFolder folder{{{QStringLiteral("Blue.png"), QColor(40, 120, 200)}}, QSize(64, 40)};
    CMainFrame frame{nullptr, folder.root.path()};
    CPopupDocument document;
    CAboutDlg about{&frame};
    CRectAreaDlg link{LinkProperties{}, &frame};
    CPublishDlg wizard{document, QByteArray("IMAGE_URL"), QString(), &frame};
    CCompleteDlg completion{false, &frame};
    std::unique_ptr<QMessageBox> hostKey{CFtpDlg::HostKeyQuestion(
        &frame, QStringLiteral("host"), QStringLiteral("ssh-ed25519"), QStringLiteral("SHA256:x"))};

    ProgramWindows() { frame.setAttribute(Qt::WA_DeleteOnClose, false); }

    // The dialogs, each with its own mnemonics; the wizard's pages are told apart by WizardPages().
    QList<QWidget*> Dialogs() { return {&about, &link, &wizard, &completion, hostKey.get()}; }
    QList<QWidget*> WizardPages()
    {
        QList<QWidget*> pages;
        for (const char* name : {"positionPage", "optionsPage", "credentialsPage", "ftpPage"})
            pages << wizard.findChild<QWidget*>(QLatin1String(name));
        return pages;
    }

    QMenu* Menu(int position) const { return frame.menuBar()->actions().value(position)->menu(); }
};

// What a widget shows of itself: the texts of its controls, their tips, list entries and tab names.
inline QStringList ShownTexts(const QWidget* widget)
{
    QStringList texts{widget->toolTip(), widget->statusTip()};
    if (widget->isWindow())
        texts << widget->windowTitle();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        texts << label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        texts << button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        texts << group->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        texts << edit->placeholderText();
    if (auto* tabs = qobject_cast<const QTabWidget*>(widget))
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    if (auto* list = qobject_cast<const QComboBox*>(widget))
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
    if (auto* spin = qobject_cast<const QSpinBox*>(widget))
        texts << spin->prefix() << spin->suffix() << spin->specialValueText();
    if (auto* box = qobject_cast<const QMessageBox*>(widget))
        texts << box->text() << box->informativeText();
    for (const QAction* action : widget->actions())
        texts << action->text() << action->toolTip() << action->statusTip();
    texts.removeAll(QString());
    return texts;
}

// The widget and everything inside it.
inline QList<QWidget*> WithChildren(QWidget* widget)
{
    return QList<QWidget*>{widget} + widget->findChildren<QWidget*>();
}

// A text as it reads on the screen: without the mnemonic marks.
inline QString Plain(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

// The mnemonic letter of a text, lower case, or nothing.
inline QChar Mnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        ++i;
    }
    return QChar();
}
