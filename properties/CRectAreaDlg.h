// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/LinkKind.h"
#include "model/LinkProperties.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The link properties dialog: what a link area does when clicked. It edits its own copies of the
// values only; the area decides which of them it keeps after OK. On OK a web address without a scheme
// gets the offer of "https://", a mail address loses a "mailto:" typed in front of it, and one without
// "@" gets a warning that keeps the dialog open.
class CRectAreaDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CRectAreaDlg(const LinkProperties& properties, QWidget* parent = nullptr);

    // After OK, the values read from the controls.
    LinkProperties Properties() const;

    // Runs the dialog modally on properties; true, with properties updated, when it ended with OK.
    [[nodiscard]] static bool Run(LinkProperties& properties, QWidget* parent);

    // The target list's entries as shown, and the target each stands for, in list order.
    static QStringList TargetNames();
    static const QStringList& TargetValues();

    // Whether a web address as typed would become a relative link though it may mean another site:
    // neither a scheme ("https:", "mailto:", ...) nor plainly relative ("/", "#", "?", "./", "../").
    // Empty is left alone.
    [[nodiscard]] static bool LacksScheme(const QString& address);

    // A mail address as typed, without the blanks around it and without a "mailto:" in front (in any
    // letter case, typed once or more), which the link puts there itself.
    static QString MailAddress(const QString& typed);

    // What the user is asked and told; message boxes by default, tests answer them instead.
    // The question gets Yes (add "https://"), No (keep the address as typed) or Cancel (back to it).
    using SchemeQuestion = std::function<QMessageBox::StandardButton(const QString& text)>;
    using MessageReporter = std::function<void(const QString& text)>;
    void SetSchemeQuestion(SchemeQuestion question) { m_askForScheme = std::move(question); }
    void SetMessageReporter(MessageReporter reporter) { m_reportMessage = std::move(reporter); }

public slots:
    void accept() override;

private:
    void CreateControls();
    void UpdateEnabling();
    // Only the checked kind is a tab stop; the arrow keys move between the kinds.
    void UpdateKindTabStop();
    // False when the dialog has to stay open for the user to mend an address.
    [[nodiscard]] bool CheckAddresses();

    QString m_url;
    QString m_target;
    LinkKind m_kind = LinkKind::Close;
    QString m_mail;
    QString m_linkText;

    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_urlLabel = nullptr;
    QLineEdit* m_urlEdit = nullptr;
    QComboBox* m_targetCombo = nullptr;
    QLabel* m_targetLabel = nullptr;
    QRadioButton* m_closeRadio = nullptr;
    QRadioButton* m_webRadio = nullptr;
    QRadioButton* m_mailRadio = nullptr;
    QLabel* m_mailLabel = nullptr;
    QLineEdit* m_mailEdit = nullptr;
    QLabel* m_linkTextLabel = nullptr;
    QLineEdit* m_linkTextEdit = nullptr;
    QButtonGroup* m_kindGroup = nullptr;

    SchemeQuestion m_askForScheme;
    MessageReporter m_reportMessage;
};
