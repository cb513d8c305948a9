#include "publish/CSettingsDlg.h"

#include "publish/CNumberEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kMsPerSecond = 1000;
constexpr int kMsPerMinute = 60000;
constexpr int kTimeFieldWidth = 45;

} // namespace

CSettingsDlg::CSettingsDlg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("optionsPage"));
    setFixedSize(345, 250);

    auto* closeBox = new QGroupBox(QStringLiteral("Close options"), this);
    closeBox->setObjectName(QStringLiteral("closeOptionsGroup"));
    m_neverClose = new QRadioButton(QStringLiteral("Never close automatically"), closeBox);
    m_neverClose->setObjectName(QStringLiteral("neverCloseRadio"));
    m_closeAfter = new QRadioButton(QStringLiteral("Close after"), closeBox);
    m_closeAfter->setObjectName(QStringLiteral("closeAfterRadio"));
    m_closeSeconds = new CNumberEdit(closeBox);
    m_closeSeconds->setObjectName(QStringLiteral("closeSecondsEdit"));
    m_closeSeconds->setFixedWidth(kTimeFieldWidth);
    m_secondsText = new QLabel(QStringLiteral("(sec.)"), closeBox);
    m_secondsText->setObjectName(QStringLiteral("secondsText"));

    auto* repeatBox = new QGroupBox(QStringLiteral("Repeat visitor options"), this);
    repeatBox->setObjectName(QStringLiteral("repeatOptionsGroup"));
    m_showAlways = new QRadioButton(QStringLiteral("Show everytime"), repeatBox);
    m_showAlways->setObjectName(QStringLiteral("showAlwaysRadio"));
    m_showEvery = new QRadioButton(QStringLiteral("Show every"), repeatBox);
    m_showEvery->setObjectName(QStringLiteral("showEveryRadio"));
    m_repeatMinutes = new CNumberEdit(repeatBox);
    m_repeatMinutes->setObjectName(QStringLiteral("repeatMinutesEdit"));
    m_repeatMinutes->setFixedWidth(kTimeFieldWidth);
    m_minutesText = new QLabel(QStringLiteral("(min.)"), repeatBox);
    m_minutesText->setObjectName(QStringLiteral("minutesText"));

    m_doNotPublish = new QCheckBox(QStringLiteral("Do not publish to web server"), this);
    m_doNotPublish->setObjectName(QStringLiteral("doNotPublishCheck"));

    // Two separate choices: each pair is its own exclusive group.
    auto* closeGroup = new QButtonGroup(this);
    closeGroup->addButton(m_neverClose, kNeverCloseId);
    closeGroup->addButton(m_closeAfter, kCloseAfterId);
    auto* repeatGroup = new QButtonGroup(this);
    repeatGroup->addButton(m_showAlways, kShowAlwaysId);
    repeatGroup->addButton(m_showEvery, kShowEveryId);

    auto* closeLayout = new QGridLayout(closeBox);
    closeLayout->addWidget(m_neverClose, 0, 0, 1, 4);
    closeLayout->addWidget(m_closeAfter, 1, 0);
    closeLayout->addWidget(m_closeSeconds, 1, 1);
    closeLayout->addWidget(m_secondsText, 1, 2);
    closeLayout->setColumnStretch(3, 1);

    auto* repeatLayout = new QGridLayout(repeatBox);
    repeatLayout->addWidget(m_showAlways, 0, 0, 1, 4);
    repeatLayout->addWidget(m_showEvery, 1, 0);
    repeatLayout->addWidget(m_repeatMinutes, 1, 1);
    repeatLayout->addWidget(m_minutesText, 1, 2);
    repeatLayout->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(closeBox);
    layout->addWidget(repeatBox);
    layout->addWidget(m_doNotPublish);
    layout->addStretch();

    setTabOrder(m_neverClose, m_closeAfter);
    setTabOrder(m_closeAfter, m_closeSeconds);
    setTabOrder(m_closeSeconds, m_showAlways);
    setTabOrder(m_showAlways, m_showEvery);
    setTabOrder(m_showEvery, m_repeatMinutes);
    setTabOrder(m_repeatMinutes, m_doNotPublish);

    for (QRadioButton* radio : {m_neverClose, m_closeAfter, m_showAlways, m_showEvery})
        connect(radio, &QRadioButton::clicked, this, &CSettingsDlg::UpdateControls);

    m_neverClose->setChecked(true);
    m_showAlways->setChecked(true);
    m_closeSeconds->setText(QStringLiteral("60"));
    m_repeatMinutes->setText(QStringLiteral("5"));
    UpdateControls();
}

bool CSettingsDlg::IsCloseAfter() const
{
    return m_closeAfter->isChecked();
}

std::int32_t CSettingsDlg::CloseAfterMs() const
{
    return IsCloseAfter() ? m_closeSeconds->NumberTimes(kMsPerSecond) : 0;
}

bool CSettingsDlg::IsRepeat() const
{
    return m_showEvery->isChecked();
}

std::int32_t CSettingsDlg::RepeatIntervalMs() const
{
    return IsRepeat() ? m_repeatMinutes->NumberTimes(kMsPerMinute) : 0;
}

bool CSettingsDlg::IsDoNotPublish() const
{
    return m_doNotPublish->isChecked();
}

void CSettingsDlg::UpdateControls()
{
    const bool closeAfter = m_closeAfter->isChecked();
    m_closeSeconds->setEnabled(closeAfter);
    m_secondsText->setEnabled(closeAfter);
    const bool repeat = m_showEvery->isChecked();
    m_repeatMinutes->setEnabled(repeat);
    m_minutesText->setEnabled(repeat);
}
