// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/CConnectDlg.h"

#include "net/FtpEndpoint.h"
#include "publish/CPublishDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Collects the server, user name and password for an upload and keeps them between runs if the
// user asks. Server and user go into the settings; the password goes into the keyring, with
// kKeyringMarker in the settings as the sign that it is there. The constructor loads stored values
// before it connects the edit signals, and SaveCredentials writes them back. Later edits copy a
// user name out of the server text and report through EnableButtonsRequested whether Next is
// allowed.
const QString kSection = QStringLiteral("Settings");
const QString kSaveValues = QStringLiteral("FTPSaveValues");
const QString kServer = QStringLiteral("FTPServer");
const QString kUser = QStringLiteral("FTPUser");
const QString kPass = QStringLiteral("FTPPass");

// The old unprotected form: the first character's code is the count n of the characters after it, and
// each of those, XORed with n modulo 256, is one password character.
QString DecodeUnprotected(const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    const qsizetype count = stored.size() - 1;
    // The first character is not read, since the count comes from the length. For "abc" the count
    // and the mask are 3, so the stored codes 0x62, 0x61 and 0x60 turn back into 0x61, 0x62 and
    // 0x63; with 300 characters the mask is 44.
    const char16_t mask = static_cast<char16_t>(count % 256);
    QString password;
    password.reserve(count);
    for (qsizetype i = 1; i < stored.size(); ++i)
        password.append(QChar(static_cast<char16_t>(stored[i].unicode() ^ mask)));
    return password;
}

// The server text without a password typed into it ("user:secret@host"): the settings file is no place
// for a password, and the server field is kept there as typed.
QString WithoutPassword(const QString& server)
{
    // The search starts behind a scheme, whose own colon would otherwise be taken for the one
    // before a password. In "user:pw@host/dir" start is 0, end 12, the @ is at 7 and the colon at
    // 4, which leaves "user@host/dir".
    const qsizetype schemeEnd = server.indexOf(QLatin1String("://"));
    const qsizetype start = schemeEnd < 0 ? 0 : schemeEnd + 3;
    qsizetype end = server.indexOf(QLatin1Char('/'), start);
    if (end < 0)
        end = server.size();
    // The last @ before the path ends the login, so a password that contains an @ is cut out whole
    // and an @ in the folder is ignored.
    const qsizetype at = server.lastIndexOf(QLatin1Char('@'), end - 1);
    if (at < start)
        return server;
    const qsizetype colon = server.indexOf(QLatin1Char(':'), start);
    // A colon after the @ belongs to the port, as in user@host:21, and there is no password to
    // cut.
    if (colon < 0 || colon > at)
        return server;
    return server.left(colon) + server.mid(at);
}

QString NotSavedNotice(CredentialStore::Status status)
{
    if (status == CredentialStore::Status::TimedOut)
        return CConnectDlg::tr("The password was not saved: the keyring did not answer in time.");
    return CConnectDlg::tr("The password was not saved: no keyring is available.");
}

QString NotReadNotice(CredentialStore::Status status)
{
    switch (status) {
    case CredentialStore::Status::NotFound:
        return CConnectDlg::tr("The saved password was not found in the keyring.");
    case CredentialStore::Status::TimedOut:
        return CConnectDlg::tr("The saved password could not be read: the keyring did not answer in time.");
    default:
        return CConnectDlg::tr("The saved password could not be read: no keyring is available.");
    }
}

} // namespace

CConnectDlg::CConnectDlg(QWidget* parent, std::chrono::milliseconds keyringTimeout)
    : QWidget(parent), m_keyring(kKeyringService, kKeyringKey, keyringTimeout)
{
    setObjectName(QStringLiteral("credentialsPage"));
    setFixedSize(CPublishDlg::kPageWidth, CPublishDlg::kPageHeight);

    m_server = new QLineEdit(this);
    m_server->setObjectName(QStringLiteral("serverEdit"));
    auto* serverLabel = new QLabel(tr("FTP &server name:"), this);
    serverLabel->setObjectName(QStringLiteral("serverLabel"));
    serverLabel->setBuddy(m_server);
    auto* serverFormats = new QLabel(
        tr("Also accepted: ftps://host, sftp://host, host:port, user@host and host/folder."), this);
    serverFormats->setObjectName(QStringLiteral("serverFormatsText"));
    serverFormats->setWordWrap(true);
    auto* userLabel = new QLabel(tr("&User name:"), this);
    userLabel->setObjectName(QStringLiteral("userLabel"));
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("userEdit"));
    userLabel->setBuddy(m_user);
    auto* passwordLabel = new QLabel(tr("Pass&word:"), this);
    passwordLabel->setObjectName(QStringLiteral("passwordLabel"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("passwordEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    passwordLabel->setBuddy(m_password);
    m_saveCredentials = new QCheckBox(tr("Save &credentials"), this);
    m_saveCredentials->setObjectName(QStringLiteral("saveCredentialsCheck"));
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("passwordNotice"));
    m_notice->setWordWrap(true);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(3);
    layout->addWidget(serverLabel);
    layout->addWidget(m_server);
    layout->addWidget(serverFormats);
    layout->addSpacing(6);
    layout->addWidget(userLabel);
    layout->addWidget(m_user);
    layout->addSpacing(6);
    layout->addWidget(passwordLabel);
    layout->addWidget(m_password);
    layout->addSpacing(6);
    layout->addWidget(m_saveCredentials);
    layout->addWidget(m_notice);
    layout->addStretch();

    setTabOrder(m_server, m_user);
    setTabOrder(m_user, m_password);
    setTabOrder(m_password, m_saveCredentials);

    m_server->setFocus();
    LoadStoredValues();

    // Connected only now: filling the stored values must not disable "Next>>" on a page the user
    // cannot yet reach to fix it.
    connect(m_server, &QLineEdit::textChanged, this, &CConnectDlg::OnServerEdited);
    // Runs after OnServerEdited, as slots are called in the order connected, so a user name just
    // copied from the server text counts when Next is judged.
    connect(m_server, &QLineEdit::textChanged, this, &CConnectDlg::OnAccountEdited);
    connect(m_user, &QLineEdit::textChanged, this, &CConnectDlg::OnAccountEdited);
}

QString CConnectDlg::ServerName() const
{
    return m_server->text();
}

QString CConnectDlg::UserName() const
{
    return m_user->text();
}

QString CConnectDlg::Password() const
{
    return m_password->text();
}

// The password is not required here, so a login with an empty one can go on.
bool CConnectDlg::IsNextAllowed() const
{
    return !m_server->text().isEmpty() && !m_user->text().isEmpty();
}

QString CConnectDlg::PasswordNotice() const
{
    return m_notice->text();
}

void CConnectDlg::LoadStoredValues()
{
    QSettings settings;
    settings.beginGroup(kSection);
    // A missing flag counts as 0, so with nothing saved yet the fields stay empty and the box
    // unticked.
    if (settings.value(kSaveValues, 0).toInt() == 0)
        return;
    const QString server = settings.value(kServer, QString()).toString();
    const QString user = settings.value(kUser, QString()).toString();
    const QString stored = settings.value(kPass, QString()).toString();

    QString password;
    // Text other than the marker is taken as the old unprotected form. An empty text, stored when
    // there was no password or the keyring did not take it, decodes to an empty password.
    if (stored == kKeyringMarker) {
        const CredentialStore::Status status = m_keyring.Read(password);
        if (status != CredentialStore::Status::Ok) {
            // Server and user are still filled in after a failed read; only the password is left
            // for the user to type, with the notice saying why.
            password.clear();
            SetNotice(NotReadNotice(status));
        }
    } else {
        password = DecodeUnprotected(stored);
    }

    m_server->setText(server);
    m_user->setText(user);
    m_password->setText(password);
    m_saveCredentials->setChecked(true);
}

void CConnectDlg::SaveCredentials()
{
    QSettings settings;
    settings.beginGroup(kSection);
    if (!m_saveCredentials->isChecked()) {
        settings.setValue(kSaveValues, 0);
        SetNotice(QString());
        return;
    }

    const QString password = m_password->text();
    QString stored;
    if (password.isEmpty()) {
        // Nothing to keep; an older password must not linger in the keyring.
        m_keyring.Remove();
        SetNotice(QString());
    } else {
        // The marker is stored only once the keyring has taken the password. On failure stored
        // stays empty, so the password field's text does not go into the settings, and the next
        // load shows an empty field instead of looking for an entry that was not written.
        const CredentialStore::Status status = m_keyring.Write(password);
        if (status == CredentialStore::Status::Ok) {
            stored = kKeyringMarker;
            SetNotice(QString());
        } else {
            SetNotice(NotSavedNotice(status));
        }
    }
    settings.setValue(kServer, WithoutPassword(m_server->text()));
    settings.setValue(kUser, m_user->text());
    settings.setValue(kPass, stored);
    settings.setValue(kSaveValues, 1);
    // Writes the values out now instead of leaving it to the destructor or the event loop.
    settings.sync();
}

void CConnectDlg::SetNotice(const QString& text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
}

void CConnectDlg::OnServerEdited()
{
    const FtpEndpoint endpoint = FtpEndpoint::Parse(m_server->text());
    // Typing user@host fills the user field, replacing what was there; a server text without a
    // user leaves it alone. While the server text names a user, each further edit of it sets that
    // name again.
    if (endpoint.valid && !endpoint.user.isEmpty())
        m_user->setText(endpoint.user);
}

void CConnectDlg::OnAccountEdited()
{
    emit EnableButtonsRequested(true, IsNextAllowed());
}
