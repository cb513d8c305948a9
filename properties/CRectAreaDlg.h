#pragma once

#include "model/LinkKind.h"
#include "model/LinkProperties.h"

#include <QDialog>
#include <QString>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The link properties dialog: what a link area does when clicked. It edits its own copies of the
// values only; the area decides which of them it keeps after OK. Nothing typed is checked.
class CRectAreaDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CRectAreaDlg(const LinkProperties& properties, QWidget* parent = nullptr);

    // After OK, the values read from the controls.
    LinkProperties Properties() const;

    // Runs the dialog modally on properties; true, with properties updated, when it ended with OK.
    static bool Run(LinkProperties& properties, QWidget* parent);

    // The target list's entries as shown, and the target each stands for, in list order.
    static const QStringList& TargetNames();
    static const QStringList& TargetValues();

public slots:
    void accept() override;

private:
    void CreateControls();
    void UpdateEnabling();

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
};
