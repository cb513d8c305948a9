#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

// The last step of a publication: the three files written and the script line to paste into a page.
class CCompleteDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 140;
    static constexpr int kHeadingId = 1025;
    static constexpr int kFirstFileId = 1022;
    static constexpr int kSecondFileId = 1023;
    static constexpr int kThirdFileId = 1024;
    static constexpr int kScriptLineId = 1008;

    // saved: the files went into a folder; otherwise they were uploaded.
    explicit CCompleteDlg(bool saved, QWidget* parent = nullptr);

    // The bare file names, without folder or server.
    void SetFiles(const QString& script, const QString& picture, const QString& transparent);
    // The files had been published under these names before and were replaced: the line already on the
    // user's pages stays valid.
    void SetReplaced(bool replaced);

private:
    bool m_saved;
    QLabel* m_heading;
    QLabel* m_replaced;
    QLabel* m_files[3];
    QPlainTextEdit* m_scriptLine;
};
