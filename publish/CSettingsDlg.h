#pragma once

#include <QWidget>

#include <cstdint>

class CNumberEdit;
class QCheckBox;
class QLabel;
class QRadioButton;

// Wizard page 1: whether the popup closes by itself, how often a returning visitor sees it, and whether
// the files go to a web server at all. The values live only in the controls.
class CSettingsDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 137;
    static constexpr int kNeverCloseId = 1006;
    static constexpr int kCloseAfterId = 1007;
    static constexpr int kCloseSecondsId = 1008;
    static constexpr int kShowAlwaysId = 1009;
    static constexpr int kShowEveryId = 1010;
    static constexpr int kRepeatMinutesId = 1011;
    static constexpr int kDoNotPublishId = 1012;
    static constexpr int kSecondsTextId = 1018;
    static constexpr int kMinutesTextId = 1019;

    explicit CSettingsDlg(QWidget* parent = nullptr);

    bool IsCloseAfter() const;
    // Milliseconds; 0 unless "Close after" is chosen.
    std::int32_t CloseAfterMs() const;
    bool IsRepeat() const;
    // Milliseconds; 0 unless "Show every" is chosen.
    std::int32_t RepeatIntervalMs() const;
    bool IsDoNotPublish() const;

    // The time fields and their unit texts are usable only while their radio is chosen.
    void UpdateControls();

private:
    QRadioButton* m_neverClose;
    QRadioButton* m_closeAfter;
    CNumberEdit* m_closeSeconds;
    QLabel* m_secondsText;
    QRadioButton* m_showAlways;
    QRadioButton* m_showEvery;
    CNumberEdit* m_repeatMinutes;
    QLabel* m_minutesText;
    QCheckBox* m_doNotPublish;
};
