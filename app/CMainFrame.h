#pragma once

#include <QByteArray>
#include <QMainWindow>

// The main window of the program.
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    const QByteArray& TemplateText() const { return m_templateText; }
    void SetTemplateText(const QByteArray& text) { m_templateText = text; }

signals:
    void AboutRequested();

private:
    void CreateMenu();

    // The script template exactly as read from the data file.
    QByteArray m_templateText;
};
