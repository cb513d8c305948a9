// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/PublishOptions.h"

#include <QWidget>

#include <cstdint>

class CKindTab;
class CNumberEdit;
class CVisitorsTab;
class CWhereTab;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// Wizard page 1: whether the popup closes by itself, how often a returning visitor sees it, and whether
// the files go to a web server at all; on its second tab how the popup shows: its close button, the
// backdrop, when it appears and what it is called for screen readers; on its third what kind of popup it
// is. The values live only in the controls. Below the tabs it warns, without blocking, when visitors would
// have no way to close it.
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
    ~CSettingsDlg() override;

    bool IsCloseAfter() const;
    // Milliseconds; 0 unless "Close after" is chosen.
    std::int32_t CloseAfterMs() const;
    bool IsRepeat() const;
    // Milliseconds, at most the largest 32-bit number; 0 unless "Show every" is chosen.
    std::int32_t RepeatIntervalMs() const;
    // The "Show every" period in seconds, at most kMaxRepeatSeconds; 0 unless "Show every" is chosen.
    std::int32_t RepeatSeconds() const;
    RepeatUnit RepeatPeriodUnit() const;
    // The rules of the visitors and where tabs put into options; the rest stays.
    void ApplyVisitorRules(PublishOptions& options) const;
    // What keeps the page's values from being used, as the page shows it; empty when nothing does.
    QString Problem() const;
    // True when the values can be used; otherwise brings forward the tab that names the problem.
    [[nodiscard]] bool CheckValues();
    bool IsDoNotPublish() const;

    bool HasCloseButton() const;
    // The user's own choice, kept while a kind that decides the backdrop for itself is chosen.
    bool HasBackdrop() const;
    PopupKind Kind() const;
    SlideCorner Corner() const;
    BarEdge Edge() const;
    ShowTrigger Trigger() const;
    std::int32_t ShowDelaySeconds() const;
    std::int32_t ShowScrollPercent() const;
    std::int32_t InactivitySeconds() const;
    [[nodiscard]] bool ExitIntentOnPhones() const;
    // As typed; empty leaves the name to the popup's texts.
    QString Description() const;

    // Shows a design's stored display settings (close button to description, and the kind); the rest
    // stays.
    void SetDisplayOptions(const PublishOptions& options);
    // Shows a design's stored closing, repeating and "Do not publish".
    void SetTimingOptions(const PublishOptions& options);

    // Whether the design's script was published as .dat before: only then the page offers "Publish as
    // .js", unticked, with what that means for the pages that show the popup.
    void SetScriptAsDat(bool publishedAsDat);
    // The script is published as .dat: the design's was, and "Publish as .js" is not ticked.
    bool IsScriptAsDat() const;

    // Whether the design has a drawn close area; the wizard tells the page before it is shown.
    void SetHasCloseArea(bool hasCloseArea);
    // No close area, no close button, no closing after some seconds and no backdrop to tap: a touch
    // visitor could not get rid of the popup.
    [[nodiscard]] bool NobodyCanClose() const;

    // The time fields and their unit texts are usable only while their radio is chosen.
    void UpdateControls();

private:
    QWidget* CreateDisplayTab();
    void UpdateWarning();
    void UpdateScriptName();
    void UpdateRepeatRange();
    void UpdateBackdrop();

    bool m_hasCloseArea = false;
    bool m_publishedAsDat = false;
    QRadioButton* m_neverClose;
    QRadioButton* m_closeAfter;
    CNumberEdit* m_closeSeconds;
    QLabel* m_secondsText;
    QRadioButton* m_showAlways;
    QRadioButton* m_showEvery;
    CNumberEdit* m_repeatMinutes;
    QComboBox* m_repeatUnit;
    CVisitorsTab* m_visitors;
    CWhereTab* m_where;
    CKindTab* m_kindTab;
    QTabWidget* m_tabs;
    QCheckBox* m_doNotPublish;
    QCheckBox* m_publishAsJs;
    QLabel* m_replaceLine;
    QCheckBox* m_closeButton;
    QCheckBox* m_backdrop;
    bool m_ownBackdrop = false;
    QComboBox* m_trigger;
    CNumberEdit* m_delaySeconds;
    QLabel* m_delayText;
    CNumberEdit* m_scrollPercent;
    QLabel* m_scrollText;
    CNumberEdit* m_inactivitySeconds;
    QLabel* m_inactivityText;
    QCheckBox* m_phoneExit;
    QLineEdit* m_description;
    QLabel* m_warning;
    QPushButton* m_turnOnCloseButton;
};
