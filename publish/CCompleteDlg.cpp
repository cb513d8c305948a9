// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/CCompleteDlg.h"

#include "output/OutputFileSet.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows the result of a publication: a heading, one row per file, optional notes and the script
// line to copy. The constructor builds the controls with the notes hidden and no files; the
// setters then fill them, in any order, since each touches its own labels. The role table supplies
// both the text beside a file and the stem of its labels' object names. SetFiles also derives the
// script line, which the Copy button reads at the moment of the click.
constexpr int kDialogWidth = 360;
constexpr int kScriptLineHeight = 56;
constexpr int kFileIndent = 28;

struct RoleText
{
    CCompleteDlg::FileRole role;
    const char* objectName;
    const char* text;
};
// One row per FileRole. QT_TRANSLATE_NOOP only marks the text for translation, and tr looks it up
// when SetFiles builds the label, so the context must stay CCompleteDlg.
const RoleText kRoles[] = {
    {CCompleteDlg::FileRole::Script, "script", QT_TRANSLATE_NOOP("CCompleteDlg", "the script")},
    {CCompleteDlg::FileRole::PopupScript, "popupScript",
     QT_TRANSLATE_NOOP("CCompleteDlg", "the popup's script, which the script loads")},
    {CCompleteDlg::FileRole::Picture, "picture", QT_TRANSLATE_NOOP("CCompleteDlg", "the popup's picture")},
    {CCompleteDlg::FileRole::HighDensityPicture, "highDensityPicture",
     QT_TRANSLATE_NOOP("CCompleteDlg", "the picture for high-density screens")},
    {CCompleteDlg::FileRole::WebPicture, "webPicture",
     QT_TRANSLATE_NOOP("CCompleteDlg", "the picture as WebP")},
    {CCompleteDlg::FileRole::HighDensityWebPicture, "highDensityWebPicture",
     QT_TRANSLATE_NOOP("CCompleteDlg", "the WebP picture for high-density screens")},
    {CCompleteDlg::FileRole::MapPicture, "transparent",
     QT_TRANSLATE_NOOP("CCompleteDlg", "the transparent picture for the link areas")},
};

// A role without a row in the table gets the first row, the script's, so a new FileRole needs a
// row of its own to be labelled rightly.
const RoleText& Role(CCompleteDlg::FileRole role)
{
    for (const RoleText& each : kRoles)
        if (each.role == role)
            return each;
    return kRoles[0];
}

} // namespace

CCompleteDlg::CCompleteDlg(bool saved, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("completeDialog"));
    setWindowTitle(QStringLiteral("Quillory"));

    m_heading = new QLabel(
        saved ? tr("Following files have been saved:") : tr("Following files have been uploaded:"), this);
    m_heading->setObjectName(QStringLiteral("headingText"));
    m_heading->setTextFormat(Qt::PlainText);

    m_fileLayout = new QGridLayout;
    m_fileLayout->setContentsMargins(kFileIndent, 0, 0, 0);
    m_fileLayout->setColumnStretch(1, 1);
    m_fileLayout->setHorizontalSpacing(12);

    // Its text does not vary, so it is set once here; SetReplaced only shows or hides it.
    m_replaced = AddNote("replacedText");
    m_replaced->setText(tr("Files replaced"));
    m_unverified = AddNote("unverifiedText");
    m_scriptNaming = AddNote("scriptNamingText");
    m_clickOpener = AddNote("clickOpenerText");
    m_clickOpener->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* instructions = new QLabel(tr("Now, please copy the following line between <BODY> and "
                                       "</BODY> tags in web page you want pop-up to appear."),
                                    this);
    instructions->setObjectName(QStringLiteral("instructionsText"));
    // Plain text keeps the BODY tags in the sentence visible; automatic detection could take them
    // for markup.
    instructions->setTextFormat(Qt::PlainText);
    instructions->setWordWrap(true);

    // Read-only, but the user must be able to select and copy the line.
    m_scriptLine = new QPlainTextEdit(this);
    m_scriptLine->setObjectName(QStringLiteral("scriptLineEdit"));
    m_scriptLine->setReadOnly(true);
    m_scriptLine->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // With no scroll bars and a fixed height, a long line has to wrap to be seen.
    m_scriptLine->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_scriptLine->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scriptLine->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scriptLine->setTabChangesFocus(true);
    m_scriptLine->setFixedHeight(kScriptLineHeight);

    auto* finish = new QPushButton(tr("&Finish"), this);
    finish->setObjectName(QStringLiteral("finishButton"));
    finish->setDefault(true);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);

    // Not a default button: Enter still finishes.
    auto* copy = new QPushButton(tr("&Copy"), this);
    copy->setObjectName(QStringLiteral("copyButton"));
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_scriptLine->toPlainText()); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(finish);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(m_fileLayout);
    layout->addWidget(m_replaced);
    layout->addWidget(m_unverified);
    layout->addSpacing(8);
    layout->addWidget(m_scriptNaming);
    layout->addWidget(instructions);
    layout->addWidget(m_scriptLine);
    layout->addWidget(m_clickOpener);
    layout->addLayout(buttons);
    // As wide as the longest file row needs, at least the classic width; the notes wrap within it.
    setMinimumWidth(kDialogWidth);
    // The dialog follows its contents' size hint, growing or shrinking as notes and file rows come
    // and go, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    SetFiles({});
}

QString CCompleteDlg::ClickOpenerAttribute(const QString& designName)
{
    return QStringLiteral("data-quillory-open=\"%1\"").arg(designName);
}

void CCompleteDlg::SetClickOpener(const QString& designName)
{
    // The two-argument arg replaces both markers in one pass, so a design name that itself
    // contains %1 or %2 is not substituted again. For the design "offer", %1 becomes
    // data-quillory-open="offer" in both places and the link is to #offer.
    m_clickOpener->setText(tr("The popup opens when a visitor clicks an element of the page that carries "
                              "%1, or a link to #%2, such as:\n<button %1>Show the offer</button>")
                               .arg(ClickOpenerAttribute(designName), designName));
    m_clickOpener->setVisible(!designName.isEmpty());
}

// Notes start hidden and take no room in the layout until a setter shows them. Plain text matters
// because file names and sample markup are put into them and have to appear as written.
QLabel* CCompleteDlg::AddNote(const char* objectName)
{
    auto* note = new QLabel(this);
    note->setObjectName(QLatin1String(objectName));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setVisible(false);
    return note;
}

QString CCompleteDlg::FileLabelName(FileRole role)
{
    return QLatin1String(Role(role).objectName) + QStringLiteral("FileText");
}

QString CCompleteDlg::RoleLabelName(FileRole role)
{
    return QLatin1String(Role(role).objectName) + QStringLiteral("RoleText");
}

void CCompleteDlg::SetReplaced(bool replaced)
{
    m_replaced->setVisible(replaced);
}

void CCompleteDlg::SetFiles(const QList<File>& files)
{
    // Deleting a label also takes it out of the grid layout, so a repeated call starts again at
    // row 0 without leftovers.
    qDeleteAll(m_fileLabels);
    m_fileLabels.clear();
    QString script;
    int row = 0;
    for (const File& file : files) {
        auto* name = new QLabel(file.name, this);
        name->setObjectName(FileLabelName(file.role));
        name->setTextFormat(Qt::PlainText);
        auto* role = new QLabel(tr(Role(file.role).text), this);
        role->setObjectName(RoleLabelName(file.role));
        role->setTextFormat(Qt::PlainText);
        m_fileLayout->addWidget(name, row, 0);
        m_fileLayout->addWidget(role, row, 1);
        m_fileLabels << name << role;
        ++row;
        if (file.role == FileRole::Script)
            script = file.name;
    }
    // The line stays empty without a Script entry, as in the constructor's call with no files;
    // with several, the last one's name is used. A PopupScript entry does not count.
    m_scriptLine->setPlainText(script.isEmpty() ? QString() : OutputFileSet::ScriptLine(script));
}

// Unchanged clears the note and hides it, so a later call can withdraw what an earlier one said
// about the line on existing pages.
void CCompleteDlg::SetScriptNaming(ScriptNaming naming)
{
    switch (naming) {
    case ScriptNaming::Unchanged:
        m_scriptNaming->clear();
        break;
    case ScriptNaming::KeptAsDat:
        m_scriptNaming->setText(
            tr("The script keeps its .dat name, so the line already on your site's pages stays valid. A "
               "server that forbids browsers to guess file types keeps a .dat script from running: to "
               "publish it as .js, tick \"Publish as .js\" on the options page, or use Save as New Popup, "
               "and put the new line on every page."));
        break;
    case ScriptNaming::SwitchedToJs:
        m_scriptNaming->setText(tr("The script is now published as .js: replace the line on every page that "
                                   "shows this popup with the one below."));
        break;
    }
    m_scriptNaming->setVisible(naming != ScriptNaming::Unchanged);
}

// An empty list hides the note; otherwise the names are joined, so a.js and b.png read as "a.js,
// b.png".
void CCompleteDlg::SetUnverifiedFiles(const QStringList& names)
{
    m_unverified->setText(
        tr("The server did not tell the stored sizes, so the sizes could not be checked: %1.")
            .arg(names.join(QStringLiteral(", "))));
    m_unverified->setVisible(!names.isEmpty());
}
