// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/CVisitorsTab.h"

#include "publish/CNumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <utility>

namespace {

// Lets the user choose when a returning visitor stops seeing the popup, how often it is shown at
// most and whether it reports to analytics. SetOptions loads these choices and ApplyTo writes them
// back. Whether they can be used also depends on the repeat choice, which lies outside this tab:
// the tab emits Changed, and its owner answers by calling ShowProblem with that choice.
constexpr int kMaxShowsLimit = 9999;
// Stands in the field while "Maximum" is unticked; MaxShows gives 0 until the box is ticked.
constexpr int kDefaultMaxShows = 3;

} // namespace

// The closing UpdateControls emits Changed, but nobody outside can be connected yet, so the owner
// has to ask for the first ShowProblem itself.
CVisitorsTab::CVisitorsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("visitorsTab"));
    m_stopClosed = CreateStopList("stopClosedList");
    m_stopClicked = CreateStopList("stopClickedList");

    m_atMost = new QCheckBox(tr("Ma&ximum"), this);
    m_atMost->setObjectName(QStringLiteral("atMostCheck"));
    m_maxShows = new CNumberEdit(kMaxShowsLimit, this);
    m_maxShows->setObjectName(QStringLiteral("maxShowsEdit"));
    m_maxShows->setValue(kDefaultMaxShows);
    m_timesText = new QLabel(tr("times per visitor"), this);
    m_timesText->setObjectName(QStringLiteral("timesText"));
    auto* atMostRow = new QHBoxLayout;
    atMostRow->addWidget(m_atMost);
    atMostRow->addWidget(m_maxShows);
    atMostRow->addWidget(m_timesText);
    atMostRow->addStretch();

    m_analytics = new QCheckBox(tr("Report to the pa&ge's analytics"), this);
    m_analytics->setObjectName(QStringLiteral("analyticsCheck"));

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("visitorsProblemText"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00020"));
    m_problem->hide();

    auto* form = new QFormLayout(this);
    form->setContentsMargins(6, 4, 6, 2);
    form->setVerticalSpacing(3);
    // Each list under its question: beside it, the German question would leave the list no room.
    // No letters are left for these on the page: each list carries its question as its name.
    for (const auto& [text, list] :
         {std::pair<QString, QComboBox*>{tr("When a visitor closed it:"), m_stopClosed},
          {tr("When a visitor followed one of its links:"), m_stopClicked}}) {
        list->setAccessibleName(text);
        form->addRow(new QLabel(text, this));
        form->addRow(list);
    }
    form->addRow(atMostRow);
    form->addRow(m_analytics);
    form->addRow(m_problem);

    // The box reaches Changed through UpdateControls, so it needs no second connection. The
    // analytics box has none because Problem does not look at it.
    connect(m_atMost, &QCheckBox::toggled, this, &CVisitorsTab::UpdateControls);
    connect(m_maxShows, &CNumberEdit::NumberEdited, this, &CVisitorsTab::Changed);
    for (QComboBox* list : {m_stopClosed, m_stopClicked})
        connect(list, &QComboBox::currentIndexChanged, this, &CVisitorsTab::Changed);
    UpdateControls();
}

// The entry data carries the StopRule, so the texts can be translated freely. "Keep showing it"
// comes first and is therefore the fallback for an unknown stored rule.
QComboBox* CVisitorsTab::CreateStopList(const char* name)
{
    auto* list = new QComboBox(this);
    list->setObjectName(QLatin1String(name));
    list->addItem(tr("Keep showing it"), int(StopRule::Never));
    list->addItem(tr("Stop for the \"Show every\" period"), int(StopRule::ForPeriod));
    list->addItem(tr("Stop for ever"), int(StopRule::Forever));
    return list;
}

// Changed can go out while only some of the controls are set; the UpdateControls at the end sends
// it once more when all of them are in place.
void CVisitorsTab::SetOptions(const PublishOptions& options)
{
    m_stopClosed->setCurrentIndex(std::max(0, m_stopClosed->findData(int(options.stopAfterClose))));
    m_stopClicked->setCurrentIndex(std::max(0, m_stopClicked->findData(int(options.stopAfterClick))));
    m_atMost->setChecked(options.maxShows > 0);
    // A stored 0 unticks the box and leaves the number alone; a stored 12000 is cut to 9999.
    if (options.maxShows > 0)
        m_maxShows->setValue(std::min(options.maxShows, kMaxShowsLimit));
    m_analytics->setChecked(options.reportToAnalytics);
    UpdateControls();
}

void CVisitorsTab::ApplyTo(PublishOptions& options) const
{
    options.stopAfterClose = StopAfterClose();
    options.stopAfterClick = StopAfterClick();
    options.maxShows = MaxShows();
    options.reportToAnalytics = ReportsToAnalytics();
}

StopRule CVisitorsTab::StopAfterClose() const
{
    return StopRule(m_stopClosed->currentData().toInt());
}

StopRule CVisitorsTab::StopAfterClick() const
{
    return StopRule(m_stopClicked->currentData().toInt());
}

// 0 stands for no limit. A ticked box with 0 in its field gives the same result, which is why
// Problem reports that case.
std::int32_t CVisitorsTab::MaxShows() const
{
    return m_atMost->isChecked() ? m_maxShows->Number() : 0;
}

bool CVisitorsTab::ReportsToAnalytics() const
{
    return m_analytics->isChecked();
}

// Names the first problem found, the missing period before the number. One list set to stop for
// the period is enough to need "Show every".
QString CVisitorsTab::Problem(bool repeatOn) const
{
    const bool forPeriod = StopAfterClose() == StopRule::ForPeriod || StopAfterClick() == StopRule::ForPeriod;
    if (forPeriod && !repeatOn)
        return tr("Stopping for the \"Show every\" period needs a period: choose \"Show every\" on the first "
                  "tab, or stop for ever.");
    if (m_atMost->isChecked() && m_maxShows->Number() < 1)
        return tr("\"Maximum\" needs a number of times from 1.");
    return {};
}

// Emits nothing, so it can be called from a handler of Changed without calling itself again.
void CVisitorsTab::ShowProblem(bool repeatOn)
{
    const QString problem = Problem(repeatOn);
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

// Emits Changed on each call, even when nothing differs, so listeners must cope with repeats.
void CVisitorsTab::UpdateControls()
{
    m_maxShows->setEnabled(m_atMost->isChecked());
    m_timesText->setEnabled(m_atMost->isChecked());
    emit Changed();
}
