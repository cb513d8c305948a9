// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "publish/CredentialStore.h"

#include <QWidget>

#include <chrono>

class QCheckBox;
class QLabel;
class QLineEdit;

// Wizard page 2: the FTP account, optionally remembered for the next run. Server and user name go to
// the settings file, section "Settings"; the password goes to the keyring, and the settings file only
// notes that it is there.
class CConnectDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 135;
    static constexpr int kServerId = 1002;
    static constexpr int kUserId = 1003;
    static constexpr int kPasswordId = 1004;
    static constexpr int kSaveCredentialsId = 1026;

    // What "FTPPass" holds when the password is in the keyring. Any other non-empty value is the old
    // unprotected form.
    static constexpr QLatin1StringView kKeyringMarker{"keyring:"};
    // Where the keyring keeps the password.
    static constexpr QLatin1StringView kKeyringService{"Quillory v1.0"};
    static constexpr QLatin1StringView kKeyringKey{"Settings/FTPPass"};

    // Fills the page from the stored values when "FTPSaveValues" says so. Filling is not an edit: the
    // wizard's buttons stay as they are until the user types.
    explicit CConnectDlg(QWidget* parent = nullptr,
                         std::chrono::milliseconds keyringTimeout = CredentialStore::kDefaultTimeout);

    // The texts exactly as typed.
    QString ServerName() const;
    QString UserName() const;
    QString Password() const;

    // "Next>>" may be used once both the server and the user name are given.
    bool IsNextAllowed() const;

    // Remembers the values when "Save credentials" is ticked, else only marks the stored ones as not to
    // be loaded. A password the keyring does not take is not stored, and the page says so.
    void SaveCredentials();

    // What the page says about the password (not saved, not read back); empty when all went well.
    QString PasswordNotice() const;

signals:
    // The wizard's EnableButtons, asked for on every edit of the server or the user name.
    void EnableButtonsRequested(bool prev, bool next);

private:
    void LoadStoredValues();
    void SetNotice(const QString& text);
    // "user@host" in the server field fills the user name.
    void OnServerEdited();
    void OnAccountEdited();

    CredentialStore m_keyring;
    QLineEdit* m_server;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QCheckBox* m_saveCredentials;
    QLabel* m_notice;
};
