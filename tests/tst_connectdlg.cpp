// SPDX-License-Identifier: GPL-3.0-or-later
// The credentials page and its stored settings, against a real keyring. Run through run_with_keyring.sh
// it uses a private, unlocked gnome-keyring on its own session bus; run alone it points the session bus
// nowhere and checks that a missing keyring keeps the password out of every store. The user's own
// keyring and settings are never touched either way.
#include "publish/CConnectDlg.h"
#include "publish/CredentialStore.h"
#include "tests/UserActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

QTemporaryDir* g_configFolder = nullptr;

QString ConfigFilePath()
{
    return g_configFolder->filePath(QStringLiteral("Quillory/Quillory v1.0.conf"));
}

QByteArray ConfigFileBytes()
{
    QFile file(ConfigFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QVariant Stored(const QString& name)
{
    QSettings settings;
    return settings.value(QStringLiteral("Settings/") + name);
}

void Store(const QString& name, const QVariant& value)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Settings/") + name, value);
}

// The password's entry in the keyring, as the page uses it.
CredentialStore PageKeyring()
{
    return CredentialStore(CConnectDlg::kKeyringService, CConnectDlg::kKeyringKey);
}

// The old unprotected form of a password: the count n of characters, then each character XOR n % 256.
QString UnprotectedForm(const QString& password)
{
    if (password.isEmpty())
        return QString();
    const auto n = static_cast<char16_t>(password.size());
    QString form{QChar(n)};
    for (QChar c : password)
        form.append(QChar(static_cast<char16_t>(c.unicode() ^ (n % 256))));
    return form;
}

struct Account
{
    QString server, user, password;
};

// A shown page with the account typed in and "Save credentials" set as asked.
std::unique_ptr<CConnectDlg> FilledPage(const Account& account, bool save,
                                        std::chrono::milliseconds timeout = CredentialStore::kDefaultTimeout)
{
    auto page = std::make_unique<CConnectDlg>(nullptr, timeout);
    page->show();
    Child<QLineEdit>(*page, "serverEdit")->setText(account.server);
    Child<QLineEdit>(*page, "userEdit")->setText(account.user);
    Child<QLineEdit>(*page, "passwordEdit")->setText(account.password);
    Child<QCheckBox>(*page, "saveCredentialsCheck")->setChecked(save);
    return page;
}

// The page says in words that the password was not kept.
void VerifyNoticeShown(CConnectDlg& page, const char* words)
{
    auto* notice = Child<QLabel>(page, "passwordNotice");
    QVERIFY2(page.PasswordNotice().contains(QLatin1String(words)), qPrintable(page.PasswordNotice()));
    QCOMPARE(notice->text(), page.PasswordNotice());
    QVERIFY(notice->isVisible());
}

} // namespace

// A Unix socket that takes connections and never answers, like a keyring waiting on a prompt.
class SilentSocket
{
public:
    explicit SilentSocket(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (name.size() >= qsizetype(sizeof address.sun_path))
            return;
        memcpy(address.sun_path, name.constData(), name.size());
        m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (m_fd >= 0 && (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                          listen(m_fd, 8) != 0)) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~SilentSocket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool IsListening() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Cases with a working Secret Service.
class TestConnectDlgKeyring : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void storeRoundTrip();
    void savesAndReloads_data();
    void savesAndReloads();
    void saveValuesZeroOpensEmpty();
    void uncheckedSaveLeavesStoredValues();
    void unprotectedFormIsReadAndRewrittenProtected_data();
    void unprotectedFormIsReadAndRewrittenProtected();
    void missingKeyringEntryIsSaid();
};

void TestConnectDlgKeyring::init()
{
    QSettings().clear();
    const CredentialStore::Status removed = PageKeyring().Remove();
    QVERIFY(removed == CredentialStore::Status::Ok || removed == CredentialStore::Status::NotFound);
}

void TestConnectDlgKeyring::storeRoundTrip()
{
    CredentialStore store(QStringLiteral("Quillory test"), QStringLiteral("round trip"));
    QString secret;
    QCOMPARE(store.Read(secret), CredentialStore::Status::NotFound);
    QCOMPARE(store.Write(QStringLiteral("first")), CredentialStore::Status::Ok);
    QCOMPARE(store.Write(QStringLiteral("second")), CredentialStore::Status::Ok);
    QCOMPARE(store.Read(secret), CredentialStore::Status::Ok);
    QCOMPARE(secret, QStringLiteral("second"));
    // Another key of the same service is another secret.
    CredentialStore other(QStringLiteral("Quillory test"), QStringLiteral("other"));
    QCOMPARE(other.Read(secret), CredentialStore::Status::NotFound);
    QCOMPARE(store.Remove(), CredentialStore::Status::Ok);
    QCOMPARE(store.Read(secret), CredentialStore::Status::NotFound);
}

void TestConnectDlgKeyring::savesAndReloads_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("storedPass");

    const QString marker = CConnectDlg::kKeyringMarker;
    QTest::newRow("plain") << "ftp.example.com"
                           << "webmaster"
                           << "s3cret-Pa55" << marker;
    QTest::newRow("texts kept as typed") << " sftp://host:2222 "
                                         << " me "
                                         << "  spaced out  " << marker;
    QTest::newRow("non-ASCII") << "ftps://bücher.example"
                               << "Jürgen" << QString::fromUtf8("pässwörd €🔑") << marker;
    QTest::newRow("password that looks like the marker") << "host"
                                                         << "user" << marker << marker;
    QTest::newRow("empty password") << "host:2121"
                                    << "anonymous"
                                    << ""
                                    << "";
    QTest::newRow("empty server and user") << ""
                                           << ""
                                           << "only-a-password" << marker;
}

void TestConnectDlgKeyring::savesAndReloads()
{
    QFETCH(QString, server);
    QFETCH(QString, user);
    QFETCH(QString, password);
    // An older password in the keyring must not survive a save.
    QCOMPARE(PageKeyring().Write(QStringLiteral("older password")), CredentialStore::Status::Ok);

    auto page = FilledPage({server, user, password}, true);
    page->SaveCredentials();
    QCOMPARE(page->PasswordNotice(), QString());

    QCOMPARE(Stored(QStringLiteral("FTPSaveValues")).toInt(), 1);
    QCOMPARE(Stored(QStringLiteral("FTPServer")).toString(), server);
    QCOMPARE(Stored(QStringLiteral("FTPUser")).toString(), user);
    QTEST(Stored(QStringLiteral("FTPPass")).toString(), "storedPass");
    const QByteArray bytes = ConfigFileBytes();
    QVERIFY(bytes.contains("FTPSaveValues=1"));
    if (password != CConnectDlg::kKeyringMarker && !password.isEmpty()) {
        QVERIFY(!bytes.contains(password.toUtf8()));
        QVERIFY(!bytes.contains("older password"));
    }

    QString inKeyring;
    QCOMPARE(PageKeyring().Read(inKeyring),
             password.isEmpty() ? CredentialStore::Status::NotFound : CredentialStore::Status::Ok);
    QCOMPARE(inKeyring, password.isEmpty() ? QString() : password);

    page.reset();
    CConnectDlg reloaded;
    QCOMPARE(reloaded.ServerName(), server);
    QCOMPARE(reloaded.UserName(), user);
    QCOMPARE(reloaded.Password(), password);
    QVERIFY(Child<QCheckBox>(reloaded, "saveCredentialsCheck")->isChecked());
    QCOMPARE(reloaded.PasswordNotice(), QString());
}

void TestConnectDlgKeyring::saveValuesZeroOpensEmpty()
{
    FilledPage({QStringLiteral("ftp.example.com"), QStringLiteral("me"), QStringLiteral("pw")}, true)
        ->SaveCredentials();
    Store(QStringLiteral("FTPSaveValues"), 0);

    CConnectDlg page;
    QCOMPARE(page.ServerName(), QString());
    QCOMPARE(page.UserName(), QString());
    QCOMPARE(page.Password(), QString());
    QVERIFY(!Child<QCheckBox>(page, "saveCredentialsCheck")->isChecked());
    // The old values are still stored, only no longer loaded.
    QCOMPARE(Stored(QStringLiteral("FTPServer")).toString(), QStringLiteral("ftp.example.com"));
}

void TestConnectDlgKeyring::uncheckedSaveLeavesStoredValues()
{
    FilledPage({QStringLiteral("ftp.example.com"), QStringLiteral("me"), QStringLiteral("pw")}, true)
        ->SaveCredentials();

    CConnectDlg page;
    page.show();
    QVERIFY(Child<QCheckBox>(page, "saveCredentialsCheck")->isChecked());
    Child<QLineEdit>(page, "serverEdit")->setText(QStringLiteral("other.example.com"));
    Child<QLineEdit>(page, "passwordEdit")->setText(QStringLiteral("other"));
    QTest::mouseClick(Child<QCheckBox>(page, "saveCredentialsCheck"), Qt::LeftButton, {}, QPoint(6, 6));
    QVERIFY(!Child<QCheckBox>(page, "saveCredentialsCheck")->isChecked());
    page.SaveCredentials();

    QCOMPARE(Stored(QStringLiteral("FTPSaveValues")).toInt(), 0);
    QCOMPARE(Stored(QStringLiteral("FTPServer")).toString(), QStringLiteral("ftp.example.com"));
    QCOMPARE(Stored(QStringLiteral("FTPUser")).toString(), QStringLiteral("me"));
    QCOMPARE(Stored(QStringLiteral("FTPPass")).toString(), QString(CConnectDlg::kKeyringMarker));
    QString inKeyring;
    QCOMPARE(PageKeyring().Read(inKeyring), CredentialStore::Status::Ok);
    QCOMPARE(inKeyring, QStringLiteral("pw"));
}

void TestConnectDlgKeyring::unprotectedFormIsReadAndRewrittenProtected_data()
{
    QTest::addColumn<QString>("password");

    QTest::newRow("short") << "secret";
    QTest::newRow("empty") << "";
    QTest::newRow("one character") << "x";
    // More than 255 characters: the mask is the count modulo 256.
    QTest::newRow("300 characters") << QString(300, QLatin1Char('p'));
    QTest::newRow("non-ASCII") << QString::fromUtf8("Grüße");
}

void TestConnectDlgKeyring::unprotectedFormIsReadAndRewrittenProtected()
{
    QFETCH(QString, password);
    const QString unprotected = UnprotectedForm(password);
    Store(QStringLiteral("FTPSaveValues"), 1);
    Store(QStringLiteral("FTPServer"), QStringLiteral("old.example.com"));
    Store(QStringLiteral("FTPUser"), QStringLiteral("old user"));
    Store(QStringLiteral("FTPPass"), unprotected);

    CConnectDlg page;
    QCOMPARE(page.ServerName(), QStringLiteral("old.example.com"));
    QCOMPARE(page.UserName(), QStringLiteral("old user"));
    QCOMPARE(page.Password(), password);
    QCOMPARE(page.PasswordNotice(), QString());

    page.SaveCredentials();
    const QString stored = Stored(QStringLiteral("FTPPass")).toString();
    QCOMPARE(stored, password.isEmpty() ? QString() : QString(CConnectDlg::kKeyringMarker));
    if (!password.isEmpty()) {
        QString inKeyring;
        QCOMPARE(PageKeyring().Read(inKeyring), CredentialStore::Status::Ok);
        QCOMPARE(inKeyring, password);
    }
    QCOMPARE(CConnectDlg().Password(), password);
}

void TestConnectDlgKeyring::missingKeyringEntryIsSaid()
{
    // The settings say "in the keyring", but the keyring has lost it (another machine, a new keyring).
    Store(QStringLiteral("FTPSaveValues"), 1);
    Store(QStringLiteral("FTPServer"), QStringLiteral("host"));
    Store(QStringLiteral("FTPUser"), QStringLiteral("user"));
    Store(QStringLiteral("FTPPass"), QString(CConnectDlg::kKeyringMarker));

    CConnectDlg page;
    page.show();
    QCOMPARE(page.ServerName(), QStringLiteral("host"));
    QCOMPARE(page.Password(), QString());
    VerifyNoticeShown(page, "not found");
}

// Cases without a Secret Service: the session bus leads nowhere, or to a peer that never answers.
class TestConnectDlgNoKeyring : public QObject
{
    Q_OBJECT
private slots:
    void init() { QSettings().clear(); }
    void passwordNotSavedWithoutKeyring();
    void storedPasswordNotReadWithoutKeyring();
    void nextFollowsServerAndUser();
    void userFromTheServerField_data();
    void userFromTheServerField();
    void passwordInTheServerFieldIsNotStored_data();
    void passwordInTheServerFieldIsNotStored();
    void silentKeyringTimesOut();
};

void TestConnectDlgNoKeyring::passwordNotSavedWithoutKeyring()
{
    // An unprotected password from before must go too.
    Store(QStringLiteral("FTPPass"), UnprotectedForm(QStringLiteral("legacy-secret")));

    auto page = FilledPage(
        {QStringLiteral("ftp.example.com"), QStringLiteral("me"), QStringLiteral("hunter2")}, true);
    QElapsedTimer clock;
    clock.start();
    page->SaveCredentials();
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));

    VerifyNoticeShown(*page, "not saved");
    QCOMPARE(Stored(QStringLiteral("FTPSaveValues")).toInt(), 1);
    QCOMPARE(Stored(QStringLiteral("FTPServer")).toString(), QStringLiteral("ftp.example.com"));
    QCOMPARE(Stored(QStringLiteral("FTPUser")).toString(), QStringLiteral("me"));
    QCOMPARE(Stored(QStringLiteral("FTPPass")).toString(), QString());
    const QByteArray bytes = ConfigFileBytes();
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!bytes.contains("hunter2"));
    QVERIFY(!bytes.contains("legacy-secret"));
    QVERIFY(bytes.contains("FTPPass=\n") || bytes.contains("FTPPass=\r\n"));

    page.reset();
    CConnectDlg reloaded;
    QCOMPARE(reloaded.ServerName(), QStringLiteral("ftp.example.com"));
    QCOMPARE(reloaded.Password(), QString());
}

void TestConnectDlgNoKeyring::storedPasswordNotReadWithoutKeyring()
{
    Store(QStringLiteral("FTPSaveValues"), 1);
    Store(QStringLiteral("FTPServer"), QStringLiteral("host"));
    Store(QStringLiteral("FTPUser"), QStringLiteral("user"));
    Store(QStringLiteral("FTPPass"), QString(CConnectDlg::kKeyringMarker));

    QElapsedTimer clock;
    clock.start();
    CConnectDlg page;
    QVERIFY(clock.elapsed() < 5000);
    page.show();
    QCOMPARE(page.UserName(), QStringLiteral("user"));
    QCOMPARE(page.Password(), QString());
    VerifyNoticeShown(page, "could not be read");
}

void TestConnectDlgNoKeyring::nextFollowsServerAndUser()
{
    Store(QStringLiteral("FTPSaveValues"), 1);
    Store(QStringLiteral("FTPServer"), QStringLiteral("host"));
    Store(QStringLiteral("FTPUser"), QString());

    CConnectDlg page;
    page.show();
    QSignalSpy spy(&page, &CConnectDlg::EnableButtonsRequested);
    QCOMPARE(page.IsNextAllowed(), false);
    auto* server = Child<QLineEdit>(page, "serverEdit");
    auto* user = Child<QLineEdit>(page, "userEdit");
    auto* password = Child<QLineEdit>(page, "passwordEdit");

    // One row per keystroke: prev is always enabled, next only with both texts.
    const auto lastRequest = [&spy] {
        return qMakePair(spy.last().at(0).toBool(), spy.last().at(1).toBool());
    };
    QTest::keyClick(server, Qt::Key_X);
    QCOMPARE(lastRequest(), qMakePair(true, false));
    QTest::keyClick(user, Qt::Key_U);
    QCOMPARE(lastRequest(), qMakePair(true, true));
    QCOMPARE(page.IsNextAllowed(), true);
    const qsizetype requests = spy.size();
    QTest::keyClicks(password, QStringLiteral("pw"));
    Child<QCheckBox>(page, "saveCredentialsCheck")->click();
    QCOMPARE(spy.size(), requests);
    QTest::keyClick(user, Qt::Key_Backspace);
    QCOMPARE(lastRequest(), qMakePair(true, false));
    QCOMPARE(page.IsNextAllowed(), false);
    server->clear();
    user->setText(QStringLiteral("u"));
    QCOMPARE(lastRequest(), qMakePair(true, false));
}

void TestConnectDlgNoKeyring::userFromTheServerField_data()
{
    QTest::addColumn<QString>("typedUser");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("user");
    QTest::newRow("user@host") << QString() << "alice@ftp.example.com"
                               << "alice";
    QTest::newRow("with scheme, port and folder") << QString() << "sftp://bob@example.com:2222/www"
                                                  << "bob";
    QTest::newRow("replaces what was typed") << "typed"
                                             << "carol@example.com"
                                             << "carol";
    QTest::newRow("escaped @") << QString() << "ftp://me%40mail.example@example.com"
                               << "me@mail.example";
    QTest::newRow("no user in the field") << "typed"
                                          << "ftp.example.com/www"
                                          << "typed";
    QTest::newRow("not a server address") << "typed"
                                          << "eve:secret@example.com"
                                          << "typed";
}

void TestConnectDlgNoKeyring::userFromTheServerField()
{
    QFETCH(QString, typedUser);
    QFETCH(QString, server);
    QFETCH(QString, user);
    CConnectDlg page;
    page.show();
    QSignalSpy spy(&page, &CConnectDlg::EnableButtonsRequested);
    QTest::keyClicks(Child<QLineEdit>(page, "userEdit"), typedUser);
    QTest::keyClicks(Child<QLineEdit>(page, "serverEdit"), server);
    QCOMPARE(page.UserName(), user);
    QCOMPARE(page.ServerName(), server);
    // The filled name counts as given.
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().at(1).toBool(), !user.isEmpty());
}

void TestConnectDlgNoKeyring::passwordInTheServerFieldIsNotStored_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("stored");
    QTest::newRow("user:password@host") << "me:hunter2@example.com"
                                        << "me@example.com";
    QTest::newRow("with scheme, port and folder") << "ftp://me:hunter2@example.com:21/www"
                                                  << "ftp://me@example.com:21/www";
    QTest::newRow("empty user") << ":hunter2@example.com"
                                << "@example.com";
    QTest::newRow("no password") << "me@example.com:2121"
                                 << "me@example.com:2121";
    QTest::newRow("@ in the folder only") << "example.com:21/hunter2@x"
                                          << "example.com:21/hunter2@x";
}

void TestConnectDlgNoKeyring::passwordInTheServerFieldIsNotStored()
{
    QFETCH(QString, server);
    QFETCH(QString, stored);
    auto page = FilledPage({server, QStringLiteral("me"), QString()}, true);
    page->SaveCredentials();
    QCOMPARE(Stored(QStringLiteral("FTPServer")).toString(), stored);
    if (stored != server)
        QVERIFY(!ConfigFileBytes().contains("hunter2"));
}

// Declared last: once the bus connection hangs, every later keyring job in this process would too.
void TestConnectDlgNoKeyring::silentKeyringTimesOut()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bus"));
    SilentSocket silent(path);
    QVERIFY(silent.IsListening());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(path));

    auto page =
        FilledPage({QStringLiteral("host"), QStringLiteral("user"), QStringLiteral("pw")}, true, 700ms);
    QElapsedTimer clock;
    clock.start();
    page->SaveCredentials();
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= 600 && elapsed < 3000, qPrintable(QString::number(elapsed)));
    VerifyNoticeShown(*page, "did not answer in time");
    QCOMPARE(Stored(QStringLiteral("FTPPass")).toString(), QString());
    QVERIFY(!ConfigFileBytes().contains("pw"));
}

int main(int argc, char** argv)
{
    // run_with_keyring.sh says when a private keyring is there; otherwise no bus may be reached at all.
    const bool privateKeyring = qEnvironmentVariableIsSet("QUILLORY_PRIVATE_KEYRING");
    if (!privateKeyring)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillory-test-bus");

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillory"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillory v1.0"));
    QTemporaryDir configFolder;
    g_configFolder = &configFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configFolder.path());

    if (privateKeyring) {
        TestConnectDlgKeyring test;
        return QTest::qExec(&test, argc, argv);
    }
    TestConnectDlgNoKeyring test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_connectdlg.moc"
