// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/PublishOptions.h"

#include <QWidget>

class CNumberEdit;
class QCheckBox;
class QComboBox;
class QLabel;

// The options page's tab of rules about each visitor: whether one who closed the popup or followed one of
// its links is spared it, how many times one visitor sees it at most, and whether what visitors did goes
// to the page's analytics. The values live in the controls;
// a choice that cannot work is named on the tab itself.
class CVisitorsTab : public QWidget
{
    Q_OBJECT
public:
    explicit CVisitorsTab(QWidget* parent = nullptr);

    // Shows a design's stored rules.
    void SetOptions(const PublishOptions& options);
    // Puts the rules shown into options; the rest stays.
    void ApplyTo(PublishOptions& options) const;

    StopRule StopAfterClose() const;
    StopRule StopAfterClick() const;
    // 0 when "Maximum" is not ticked.
    std::int32_t MaxShows() const;
    [[nodiscard]] bool ReportsToAnalytics() const;

    // What is wrong with the rules shown when "Show every" is on or off; empty when nothing is.
    QString Problem(bool repeatOn) const;
    // Shows Problem(repeatOn) on the tab.
    void ShowProblem(bool repeatOn);

signals:
    void Changed();

private:
    QComboBox* CreateStopList(const char* name);
    void UpdateControls();

    QComboBox* m_stopClosed;
    QComboBox* m_stopClicked;
    QCheckBox* m_atMost;
    CNumberEdit* m_maxShows;
    QLabel* m_timesText;
    QLabel* m_problem;
    QCheckBox* m_analytics;
};
