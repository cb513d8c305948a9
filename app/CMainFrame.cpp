#include "CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenuBar>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("Quillory v1.0"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quillory.png")));
    setMinimumSize(800, 600);
    resize(1024, 720);
    CreateMenu();
}

void CMainFrame::CreateMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* about = help->addAction(QStringLiteral("&About..."));
    connect(about, &QAction::triggered, this, &CMainFrame::AboutRequested);
}
