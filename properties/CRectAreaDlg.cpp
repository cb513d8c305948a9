// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/CRectAreaDlg.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

CRectAreaDlg::CRectAreaDlg(const LinkProperties& properties, QWidget* parent)
    : QDialog(parent), m_url(properties.webAddress), m_target(properties.target), m_kind(properties.kind),
      m_mail(properties.mailAddress), m_linkText(properties.linkText)
{
    setObjectName(QStringLiteral("linkPropertiesDialog"));
    setWindowTitle(tr("Link Properties"));
    // A fixed dialog frame: a caption and a close box, nothing to resize or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Everything below works on these controls, so they must exist first.
    CreateControls();

    m_targetCombo->addItems(TargetNames());
    // No target yet, or one the list does not know, shows the first entry.
    int target = 0;
    // Case is ignored, and the first match wins. As accept stores the value of the selected entry,
    // a target the list does not know is replaced by the first one on OK.
    for (int i = 0; i < TargetValues().size(); ++i) {
        if (m_target.compare(TargetValues().at(i), Qt::CaseInsensitive) == 0) {
            target = i;
            break;
        }
    }
    m_targetCombo->setCurrentIndex(target);

    if (m_url.isEmpty())
        m_url = QStringLiteral("http://");
    m_urlEdit->setText(m_url);
    m_mailEdit->setText(m_mail);
    m_linkTextEdit->setText(m_linkText);

    m_closeRadio->setChecked(m_kind == LinkKind::Close);
    m_webRadio->setChecked(m_kind == LinkKind::Web);
    m_mailRadio->setChecked(m_kind == LinkKind::Mail);
    // Checking a radio above has already run both updates through the toggle signal. These calls
    // also set the right state when the kind matches none of the three and nothing was toggled.
    UpdateEnabling();
    UpdateKindTabStop();

    // CheckAddresses talks to the user only through these two functions and tests each before
    // calling it.
    m_askForScheme = [this](const QString& text) {
        return QMessageBox::question(this, QStringLiteral("Quillory"), text,
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                     QMessageBox::Yes);
    };
    m_reportMessage = [this](const QString& text) {
        QMessageBox::warning(this, QStringLiteral("Quillory"), text);
    };
    // The address edit takes the focus when it can; disabled, the focus goes to the first button.
    m_urlEdit->setFocus(Qt::OtherFocusReason);
    // Comes last because the size hint depends on the contents, such as the entries of the target
    // list.
    setFixedSize(sizeHint());
}

QStringList CRectAreaDlg::TargetNames()
{
    // What each target does, in words; the value itself stays in brackets for those who know it.
    return {tr("Same window (_self)"), tr("New window or tab (_blank)"),
            tr("Media bar of old browsers (_media)"), tr("Parent frame (_parent)"),
            tr("Whole window (_top)")};
}

const QStringList& CRectAreaDlg::TargetValues()
{
    return LinkProperties::Targets();
}

// Every control is a child of the dialog, which deletes it. The connections are made here too, so
// later changes to the radios already reach the update methods.
void CRectAreaDlg::CreateControls()
{
    // Created in tab order: the buttons, the web address with its target, the kind of link (one stop for
    // the three), the mail address, the link text.
    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_urlLabel = new QLabel(tr("&Hyperlink URL:"), this);
    m_urlLabel->setObjectName(QStringLiteral("urlLabel"));
    m_urlEdit = new QLineEdit(this);
    m_urlEdit->setObjectName(QStringLiteral("urlEdit"));
    m_targetCombo = new QComboBox(this);
    m_targetCombo->setObjectName(QStringLiteral("targetList"));
    m_targetLabel = new QLabel(tr("T&arget:"), this);
    m_targetLabel->setObjectName(QStringLiteral("targetLabel"));
    m_closeRadio = new QRadioButton(tr("&Close link"), this);
    m_closeRadio->setObjectName(QStringLiteral("closeLinkRadio"));
    m_webRadio = new QRadioButton(tr("&Web link"), this);
    m_webRadio->setObjectName(QStringLiteral("webLinkRadio"));
    m_mailRadio = new QRadioButton(tr("&Mail link"), this);
    m_mailRadio->setObjectName(QStringLiteral("mailLinkRadio"));
    m_mailLabel = new QLabel(tr("Mail a&ddress:"), this);
    m_mailLabel->setObjectName(QStringLiteral("mailLabel"));
    m_mailEdit = new QLineEdit(this);
    m_mailEdit->setObjectName(QStringLiteral("mailEdit"));
    m_linkTextLabel = new QLabel(tr("&Text for screen readers"), this);
    m_linkTextLabel->setObjectName(QStringLiteral("linkTextLabel"));
    m_linkTextEdit = new QLineEdit(this);
    m_linkTextEdit->setObjectName(QStringLiteral("linkTextEdit"));
    // A buddy takes the focus when its label's underlined letter is pressed with Alt: Alt+A in
    // "T&arget:" goes to the target list.
    m_urlLabel->setBuddy(m_urlEdit);
    m_targetLabel->setBuddy(m_targetCombo);
    m_mailLabel->setBuddy(m_mailEdit);
    m_linkTextLabel->setBuddy(m_linkTextEdit);

    // This chain decides the tab order, not the layout further down, which puts the buttons at the
    // bottom.
    setTabOrder(m_okButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_urlEdit);
    setTabOrder(m_urlEdit, m_targetCombo);
    setTabOrder(m_targetCombo, m_closeRadio);
    setTabOrder(m_closeRadio, m_webRadio);
    setTabOrder(m_webRadio, m_mailRadio);
    setTabOrder(m_mailRadio, m_mailEdit);
    setTabOrder(m_mailEdit, m_linkTextEdit);

    m_kindGroup = new QButtonGroup(this);
    m_kindGroup->addButton(m_closeRadio, int(LinkKind::Close));
    m_kindGroup->addButton(m_webRadio, int(LinkKind::Web));
    m_kindGroup->addButton(m_mailRadio, int(LinkKind::Mail));
    // Toggled also covers the arrow keys, which check the radio they move to.
    connect(m_kindGroup, &QButtonGroup::buttonToggled, this, [this] {
        // Moving from one radio to another signals twice, for the one left and the one checked.
        // Both updates work from the current state, so the repetition does no harm.
        UpdateEnabling();
        UpdateKindTabStop();
    });
    connect(m_okButton, &QPushButton::clicked, this, &CRectAreaDlg::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &CRectAreaDlg::reject);

    // Top to bottom: close; mail with its address; web with its address and target; the buttons.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_closeRadio);
    layout->addSpacing(8);
    layout->addWidget(m_mailRadio);
    layout->addWidget(m_mailLabel);
    layout->addWidget(m_mailEdit);
    layout->addSpacing(8);
    layout->addWidget(m_webRadio);
    layout->addWidget(m_urlLabel);
    layout->addWidget(m_urlEdit);
    layout->addWidget(m_targetLabel);
    layout->addWidget(m_targetCombo);
    layout->addSpacing(8);
    // Whatever the link does, it can be named.
    layout->addWidget(m_linkTextLabel);
    layout->addWidget(m_linkTextEdit);
    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);

    // Wide enough for a web address, as the classic form is.
    m_urlEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 44);
}

// With "Close link" checked, both groups are disabled. Disabled fields keep their text, and accept
// still stores it.
void CRectAreaDlg::UpdateEnabling()
{
    const bool web = m_webRadio->isChecked();
    const bool mail = m_mailRadio->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(m_urlEdit), static_cast<QWidget*>(m_urlLabel),
                             static_cast<QWidget*>(m_targetCombo), static_cast<QWidget*>(m_targetLabel)})
        control->setEnabled(web);
    m_mailEdit->setEnabled(mail);
    m_mailLabel->setEnabled(mail);
}

void CRectAreaDlg::UpdateKindTabStop()
{
    // Qt moves the tab stop to a radio once it has the focus; before that all three would be stops.
    QAbstractButton* checked = m_kindGroup->checkedButton();
    // The checked radio alone can be reached with Tab, the others by mouse. With none checked, all
    // three stay reachable, or the keyboard could not get to the group.
    for (QAbstractButton* radio : m_kindGroup->buttons())
        radio->setFocusPolicy(radio == checked || !checked ? Qt::StrongFocus : Qt::ClickFocus);
}

// Tells whether a web address looks like a host typed without its scheme. Empty text and plainly
// relative links do not count; "example.com/sale" does, since QUrl finds no scheme in it.
bool CRectAreaDlg::LacksScheme(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return false;
    for (const char* relative : {"/", "#", "?", "./", "../"}) {
        if (text.startsWith(QLatin1String(relative)))
            return false;
    }
    const QString scheme = QUrl(text).scheme();
    if (scheme.isEmpty())
        return true;
    // Known schemes whatever follows, even digits only ("tel:12345").
    static const QStringList known = {
        QStringLiteral("http"), QStringLiteral("https"),  QStringLiteral("ftp"),       QStringLiteral("ftps"),
        QStringLiteral("sftp"), QStringLiteral("mailto"), QStringLiteral("tel"),       QStringLiteral("sms"),
        QStringLiteral("file"), QStringLiteral("data"),   QStringLiteral("javascript")};
    if (known.contains(scheme, Qt::CaseInsensitive))
        return false;
    // QUrl takes "example.com:8080/sale" and "localhost:8080" for a scheme and a path: a host with a
    // dot, or followed by a port, is a host.
    if (scheme.contains(QLatin1Char('.')))
        return true;
    // Skips the colon after the scheme. "localhost:8080/sale" leaves "8080/sale": four digits,
    // then a slash, so it is a host with a port. "localhost:80a" does not pass as one.
    const QString rest = text.mid(scheme.size() + 1);
    qsizetype digits = 0;
    while (digits < rest.size() && rest.at(digits).isDigit())
        ++digits;
    // The end of the text is tested first, so at() is not called past it.
    return digits > 0 && (digits == rest.size() || QStringLiteral("/?#").contains(rest.at(digits)));
}

QString CRectAreaDlg::MailAddress(const QString& typed)
{
    static const QLatin1String kPrefix("mailto:");
    QString address = typed.trimmed();
    while (address.startsWith(kPrefix, Qt::CaseInsensitive))
        address = address.mid(kPrefix.size()).trimmed();
    return address;
}

bool CRectAreaDlg::CheckAddresses()
{
    // Shown as it is kept, so that the user sees the prefix go.
    if (m_mailRadio->isChecked())
        m_mailEdit->setText(MailAddress(m_mailEdit->text()));
    if (m_mailRadio->isChecked() && !m_mailEdit->text().contains(QLatin1Char('@'))) {
        if (m_reportMessage)
            m_reportMessage(tr("A mail address needs an @, as in name@example.com."));
        m_mailEdit->setFocus(Qt::OtherFocusReason);
        m_mailEdit->selectAll();
        return false;
    }
    if (m_webRadio->isChecked() && LacksScheme(m_urlEdit->text())) {
        const QString typed = m_urlEdit->text();
        const QMessageBox::StandardButton answer =
            m_askForScheme ? m_askForScheme(tr("The web address \"%1\" has no scheme such as https://.\n\n"
                                               "Add https:// in front of it? Choose No to keep it as typed, "
                                               "as a link relative to the page.")
                                                .arg(typed))
                           : QMessageBox::No;
        if (answer == QMessageBox::Yes) {
            m_urlEdit->setText(QStringLiteral("https://") + typed.trimmed());
        } else if (answer != QMessageBox::No) {
            m_urlEdit->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void CRectAreaDlg::accept()
{
    if (!CheckAddresses())
        return;
    m_url = m_urlEdit->text();
    const int target = m_targetCombo->currentIndex();
    // Without a selected entry the index is -1, and the former target stays.
    if (target >= 0 && target < TargetValues().size())
        m_target = TargetValues().at(target);
    // If no radio is checked, the kind the dialog was opened with stays.
    if (m_closeRadio->isChecked())
        m_kind = LinkKind::Close;
    else if (m_webRadio->isChecked())
        m_kind = LinkKind::Web;
    else if (m_mailRadio->isChecked())
        m_kind = LinkKind::Mail;
    // Both are stored whatever the kind, so a mail address survives a switch to a web link.
    m_mail = m_mailEdit->text();
    m_linkText = m_linkTextEdit->text();
    QDialog::accept();
}

// Gives the values as of the last accept, not what is being typed in the controls.
LinkProperties CRectAreaDlg::Properties() const
{
    LinkProperties properties;
    properties.kind = m_kind;
    properties.webAddress = m_url;
    properties.mailAddress = m_mail;
    properties.target = m_target;
    properties.linkText = m_linkText;
    return properties;
}

// Blocks until the dialog closes. On any result but OK, it returns false and leaves properties
// untouched.
bool CRectAreaDlg::Run(LinkProperties& properties, QWidget* parent)
{
    CRectAreaDlg dialog(properties, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    properties = dialog.Properties();
    return true;
}
