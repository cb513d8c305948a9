// SPDX-License-Identifier: GPL-3.0-or-later
// An anchor of bench_startup: a typical small Qt program of the program's size, with a menu, a
// toolbar of ten icons, a list of 50 items and a status bar, linking Qt Widgets alone. Its icons are
// drawn at start, which costs the libraries that icons built in as PNG would: none of their own.

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

namespace {

QIcon DrawnIcon(int index)
{
    constexpr int kEdge = 24;
    QPixmap pixmap(kEdge, kEdge);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(index * 36, 160, 200));
    painter.drawEllipse(2, 2, kEdge - 4, kEdge - 4);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(index + 1));
    return QIcon(pixmap);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 740);
    constexpr int kCommands = 10;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QToolBar* tools = window.addToolBar(QStringLiteral("Tools"));
    for (int i = 0; i < kCommands; ++i) {
        QAction* action = file->addAction(DrawnIcon(i), QStringLiteral("Command %1").arg(i + 1));
        tools->addAction(action);
    }
    file->addSeparator();
    file->addAction(QStringLiteral("&Quit"), &app, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    auto* list = new QListWidget;
    for (int i = 0; i < 50; ++i)
        list->addItem(QStringLiteral("Item %1").arg(i + 1));
    window.setCentralWidget(list);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.show();
    return app.exec();
}
