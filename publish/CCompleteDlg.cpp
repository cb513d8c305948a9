/*
 * Shows the names of the published files and offers the script line for the user's page, ready to
 * copy. The constructor builds the controls and picks the heading from saved; the caller then
 * hands over the names with SetFiles and reveals the "Files replaced" note with SetReplaced, in
 * either order, as the two touch different controls. The script line is made from the script's
 * name alone, so the other two names are for display only.
 */
#include "publish/CCompleteDlg.h"

#include "output/OutputFileSet.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCompleteDlg::CCompleteDlg(bool saved, QWidget* parent) : QDialog(parent), m_saved(saved)
{
    setObjectName(QStringLiteral("completeDialog"));
    setWindowTitle(QStringLiteral("Quillory"));

    m_heading = new QLabel(
        m_saved ? tr("Following files have been saved:") : tr("Following files have been uploaded:"), this);
    m_heading->setObjectName(QStringLiteral("headingText"));
    m_heading->setTextFormat(Qt::PlainText);

    m_replaced = new QLabel(tr("Files replaced"), this);
    m_replaced->setObjectName(QStringLiteral("replacedText"));
    m_replaced->setTextFormat(Qt::PlainText);
    m_replaced->setVisible(false);

    // In the order of SetFiles' arguments: index 0 is the script, 1 the picture, 2 the transparent
    // file.
    static const char* const kFileNames[] = {"scriptFileText", "pictureFileText", "transparentFileText"};
    auto* fileLayout = new QVBoxLayout;
    fileLayout->setContentsMargins(28, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        m_files[i] = new QLabel(this);
        m_files[i]->setObjectName(QLatin1String(kFileNames[i]));
        // File names are data: plain text keeps a "<" or "&" in one from being read as markup.
        m_files[i]->setTextFormat(Qt::PlainText);
        fileLayout->addWidget(m_files[i]);
    }

    auto* instructions = new QLabel(tr("Now, please copy the following line between <BODY> and "
                                       "</BODY> tags in web page you want pop-up to appear."),
                                    this);
    instructions->setObjectName(QStringLiteral("instructionsText"));
    // The text names the BODY tags literally, and a label left to detect the format itself could
    // take them for markup and drop them.
    instructions->setTextFormat(Qt::PlainText);
    instructions->setWordWrap(true);

    // Read-only, but the user must be able to select and copy the line.
    m_scriptLine = new QPlainTextEdit(this);
    m_scriptLine->setObjectName(QStringLiteral("scriptLineEdit"));
    m_scriptLine->setReadOnly(true);
    // Set after setReadOnly, which puts its own interaction flags in place and would drop keyboard
    // selection again.
    m_scriptLine->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_scriptLine->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_scriptLine->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scriptLine->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scriptLine->setTabChangesFocus(true);
    m_scriptLine->setFixedHeight(56);

    auto* finish = new QPushButton(tr("&Finish"), this);
    finish->setObjectName(QStringLiteral("finishButton"));
    finish->setDefault(true);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);

    // Not a default button: Enter still finishes.
    auto* copy = new QPushButton(tr("&Copy"), this);
    copy->setObjectName(QStringLiteral("copyButton"));
    copy->setAutoDefault(false);
    // Wrapping exists only on screen: toPlainText gives the script line without the breaks the
    // narrow field shows.
    connect(copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_scriptLine->toPlainText()); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(finish);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(fileLayout);
    layout->addWidget(m_replaced);
    layout->addSpacing(8);
    layout->addWidget(instructions);
    layout->addWidget(m_scriptLine);
    layout->addLayout(buttons);
    setFixedWidth(340);

    SetFiles(QString(), QString(), QString());
}

void CCompleteDlg::SetReplaced(bool replaced)
{
    m_replaced->setVisible(replaced);
}

// Replaces the names and the script line together, so the line on show matches the first name in
// the list.
void CCompleteDlg::SetFiles(const QString& script, const QString& picture, const QString& transparent)
{
    m_files[0]->setText(script);
    m_files[1]->setText(picture);
    m_files[2]->setText(transparent);
    m_scriptLine->setPlainText(OutputFileSet::ScriptLine(script));
}
