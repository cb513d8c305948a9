// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QPointer>

#include "app/CMainFrame.h"

// The application: reads the script template beside the program, sets up the settings root and
// opens the main frame.
class CDesignerApp : public QApplication
{
    Q_OBJECT
public:
    CDesignerApp(int& argc, char** argv);

    // True when the event loop is to run; false when start-up failed and the program must end.
    [[nodiscard]] bool InitInstance();

    CMainFrame* MainFrame() const { return m_mainFrame; }

    // The folder that holds the data files: resources/ and CustomImages/ beside the running
    // executable, or else in ../share/quillory from it.
    static QString ProgramFolder();
    // The names the settings are kept under, and the version the command line shows.
    static void SetIdentity();
    static QString DataFolder(const QString& executableFolder);
    static QString TemplatePath();
    // The template read whole; false, with the message the user sees in reason, when it cannot be.
    [[nodiscard]] static bool ReadTemplate(QByteArray& text, QString& reason);
    // The user's own pictures, shown in the gallery after the program's: Quillory/CustomImages in
    // the user's data folder. Made at start when missing; false when it cannot be.
    static QString UserPictureFolder();
    [[nodiscard]] static bool CreateUserPictureFolder();

public slots:
    void OnAppAbout();

private:
    QPointer<CMainFrame> m_mainFrame;
};
