// SPDX-License-Identifier: GPL-3.0-or-later
// An anchor of bench_startup: a bare Qt main window of the program's size, in an executable that
// links Qt Widgets and nothing else, so that it pays only for what every Qt program pays.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 740);
    window.show();
    return app.exec();
}
