// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CDesignerApp.h"

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/ProgramStyle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>

CDesignerApp::CDesignerApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(new ProgramStyle);
}

QString CDesignerApp::DataFolder(const QString& executableFolder)
{
    // The build folder keeps the data beside the executable; an installation keeps it under
    // share/ beside bin/. Without either, the folder beside the executable is the one that is missing.
    const QString installed = QDir::cleanPath(executableFolder + QStringLiteral("/../share/quillory"));
    for (const QString& folder : {executableFolder, installed})
        if (QFileInfo(folder + QStringLiteral("/resources")).isDir())
            return folder;
    return executableFolder;
}

QString CDesignerApp::ProgramFolder()
{
    // Resolved from the executable itself, never from the current folder.
    return DataFolder(QCoreApplication::applicationDirPath());
}

QString CDesignerApp::TemplatePath()
{
    return ProgramFolder() + QStringLiteral("/resources/file.dat");
}

QString CDesignerApp::UserPictureFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quillory/CustomImages");
}

bool CDesignerApp::CreateUserPictureFolder()
{
    return QDir().mkpath(UserPictureFolder());
}

void CDesignerApp::SetIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quillory"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillory v1.0"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLORY_VERSION));
    // Ties the running window to its menu entry: the Wayland app id, and the icon docks show.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillory.Quillory"));
}

bool CDesignerApp::ReadTemplate(QByteArray& text, QString& reason)
{
    QFile file(TemplatePath());
    // A template that was opened but could not be read whole is as unusable as a missing one.
    if (file.open(QIODevice::ReadOnly)) {
        text = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    reason = tr("Error while opening .dat file");
    return false;
}

bool CDesignerApp::InitInstance()
{
    QByteArray templateText;
    QString reason;
    if (!ReadTemplate(templateText, reason)) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Quillory"), reason, QMessageBox::Ok);
        box.exec();
        return false;
    }

    SetIdentity();
    // Without it the program still runs on its own pictures; adding one says why it cannot.
    static_cast<void>(CreateUserPictureFolder());

    m_mainFrame = new CMainFrame;
    m_mainFrame->SetTemplateText(templateText);
    connect(m_mainFrame, &CMainFrame::AboutRequested, this, &CDesignerApp::OnAppAbout);
    m_mainFrame->show();
    return true;
}

void CDesignerApp::OnAppAbout()
{
    CAboutDlg dialog(m_mainFrame);
    dialog.exec();
}
