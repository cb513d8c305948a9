// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/CSettingsDlg.h"

#include "publish/CKindTab.h"
#include "publish/CNumberEdit.h"
#include "publish/CPublishDlg.h"
#include "publish/CVisitorsTab.h"
#include "publish/CWhereTab.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// Builds the wizard's options page, fills it from stored options and turns what it shows back into
// the units those options use. The constructor creates every control before connecting any,
// because the handlers reach across tabs, and then loads defaults. SetDisplayOptions,
// SetTimingOptions and SetScriptAsDat bring stored values in; the getters read the current state
// on each call. Kept beside the controls are the user's own backdrop choice, whether a close area
// exists and whether the script was published as .dat. The Update methods derive from all this
// what is enabled, visible or warned about.
constexpr int kMsPerSecond = 1000;
// The largest times whose milliseconds still fit the script's 32-bit numbers.
constexpr int kMaxSeconds = std::numeric_limits<std::int32_t>::max() / kMsPerSecond;
constexpr int kMaxPercent = 100;

} // namespace

// The control pointers have no initial value, so no handler may run before its controls exist.
// That is why the connections come after the last tab and the warning row, and the defaults after
// the connections.
CSettingsDlg::CSettingsDlg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("optionsPage"));
    setFixedSize(CPublishDlg::kPageWidth, CPublishDlg::kPageHeight);

    auto* tabs = m_tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("optionsTabs"));
    // Five tabs share the page's width, in German too.
    tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    // Created without a parent: addTab hands the widget to the tab widget, which then owns it. The
    // kind, visitors and where tabs are handed over the same way.
    auto* closeTab = new QWidget;
    closeTab->setObjectName(QStringLiteral("closeRepeatTab"));

    auto* closeBox = new QGroupBox(tr("Close options"), closeTab);
    closeBox->setObjectName(QStringLiteral("closeOptionsGroup"));
    m_neverClose = new QRadioButton(tr("Ne&ver close automatically"), closeBox);
    m_neverClose->setObjectName(QStringLiteral("neverCloseRadio"));
    m_closeAfter = new QRadioButton(tr("Close &after"), closeBox);
    m_closeAfter->setObjectName(QStringLiteral("closeAfterRadio"));
    m_closeSeconds = new CNumberEdit(kMaxSeconds, closeBox);
    m_closeSeconds->setObjectName(QStringLiteral("closeSecondsEdit"));
    m_secondsText = new QLabel(tr("(sec.)"), closeBox);
    m_secondsText->setObjectName(QStringLiteral("secondsText"));

    auto* repeatBox = new QGroupBox(tr("Repeat visitor options"), closeTab);
    repeatBox->setObjectName(QStringLiteral("repeatOptionsGroup"));
    m_showAlways = new QRadioButton(tr("Show every&time"), repeatBox);
    m_showAlways->setObjectName(QStringLiteral("showAlwaysRadio"));
    m_showEvery = new QRadioButton(tr("Show &every"), repeatBox);
    m_showEvery->setObjectName(QStringLiteral("showEveryRadio"));
    // Minutes is the entry the unit list starts on, and UpdateRepeatRange is not connected yet, so
    // the matching maximum is given here by hand.
    m_repeatMinutes = new CNumberEdit(kMaxRepeatSeconds / RepeatUnitSeconds(RepeatUnit::Minutes), repeatBox);
    m_repeatMinutes->setObjectName(QStringLiteral("repeatMinutesEdit"));
    m_repeatUnit = new QComboBox(repeatBox);
    m_repeatUnit->setObjectName(QStringLiteral("repeatUnitList"));
    // Each entry carries its RepeatUnit as data, so reading and finding a unit depends neither on
    // the entry's position nor on the translated text.
    m_repeatUnit->addItem(tr("minutes"), int(RepeatUnit::Minutes));
    m_repeatUnit->addItem(tr("hours"), int(RepeatUnit::Hours));
    m_repeatUnit->addItem(tr("days"), int(RepeatUnit::Days));
    m_repeatUnit->addItem(tr("weeks"), int(RepeatUnit::Weeks));

    m_doNotPublish = new QCheckBox(tr("&Do not publish to web server"), closeTab);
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
    // Compact, so that both groups and the warning below the tabs fit the page.
    closeLayout->setContentsMargins(8, 2, 8, 4);
    closeLayout->setVerticalSpacing(2);

    auto* repeatLayout = new QGridLayout(repeatBox);
    repeatLayout->addWidget(m_showAlways, 0, 0, 1, 4);
    repeatLayout->addWidget(m_showEvery, 1, 0);
    repeatLayout->addWidget(m_repeatMinutes, 1, 1);
    repeatLayout->addWidget(m_repeatUnit, 1, 2);
    repeatLayout->setColumnStretch(3, 1);
    repeatLayout->setContentsMargins(8, 2, 8, 4);
    repeatLayout->setVerticalSpacing(2);

    auto* closeTabLayout = new QVBoxLayout(closeTab);
    closeTabLayout->setContentsMargins(6, 4, 6, 2);
    closeTabLayout->setSpacing(4);
    closeTabLayout->addWidget(closeBox);
    closeTabLayout->addWidget(repeatBox);
    closeTabLayout->addWidget(m_doNotPublish);
    closeTabLayout->addStretch();
    tabs->addTab(closeTab, tr("&Close and repeat"));
    tabs->addTab(CreateDisplayTab(), tr("Di&splay"));
    m_kindTab = new CKindTab;
    tabs->addTab(m_kindTab, tr("&Kind"));
    m_visitors = new CVisitorsTab;
    tabs->addTab(m_visitors, tr("Visit&ors"));
    m_where = new CWhereTab;
    tabs->addTab(m_where, tr("W&here"));

    m_warning = new QLabel(tr("Visitors will have no way to close this popup."), this);
    m_warning->setObjectName(QStringLiteral("noWayToCloseText"));
    m_warning->setWordWrap(true);
    m_turnOnCloseButton = new QPushButton(tr("Add a c&lose button"), this);
    m_turnOnCloseButton->setObjectName(QStringLiteral("turnOnCloseButton"));
    // In a dialog a push button is auto-default, so Enter could press this one and tick the close
    // button while the user is doing something else.
    m_turnOnCloseButton->setAutoDefault(false);
    auto* warningRow = new QHBoxLayout;
    warningRow->addWidget(m_warning, 1);
    warningRow->addWidget(m_turnOnCloseButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(tabs, 1);
    layout->addLayout(warningRow);

    setTabOrder(m_neverClose, m_closeAfter);
    setTabOrder(m_closeAfter, m_closeSeconds);
    setTabOrder(m_closeSeconds, m_showAlways);
    setTabOrder(m_showAlways, m_showEvery);
    setTabOrder(m_showEvery, m_repeatMinutes);
    setTabOrder(m_repeatMinutes, m_repeatUnit);
    setTabOrder(m_repeatUnit, m_doNotPublish);

    // clicked comes from the user alone, not from setChecked. Code that sets these radios has to
    // call UpdateControls itself, as SetTimingOptions does.
    for (QRadioButton* radio : {m_neverClose, m_closeAfter, m_showAlways, m_showEvery})
        connect(radio, &QRadioButton::clicked, this, &CSettingsDlg::UpdateControls);
    // The text, not the value: emptying the field makes it 0 before the value follows.
    connect(m_closeSeconds, &QSpinBox::textChanged, this, &CSettingsDlg::UpdateWarning);
    // toggled also reports setChecked. The button beside the warning relies on that: it ticks this
    // box, UpdateWarning runs, and the text and the button disappear together.
    connect(m_closeButton, &QCheckBox::toggled, this, &CSettingsDlg::UpdateWarning);
    connect(m_backdrop, &QCheckBox::toggled, this, [this](bool checked) {
        // What a kind shows in the box is its own; the user's choice is what they ticked.
        if (m_backdrop->isEnabled())
            m_ownBackdrop = checked;
        UpdateWarning();
    });
    connect(m_kindTab, &CKindTab::KindChanged, this, &CSettingsDlg::UpdateBackdrop);
    connect(m_trigger, &QComboBox::currentIndexChanged, this, &CSettingsDlg::UpdateControls);
    connect(m_turnOnCloseButton, &QPushButton::clicked, this, [this] { m_closeButton->setChecked(true); });
    connect(m_publishAsJs, &QCheckBox::toggled, this, &CSettingsDlg::UpdateScriptName);
    connect(m_repeatUnit, &QComboBox::currentIndexChanged, this, &CSettingsDlg::UpdateRepeatRange);
    // The visitors tab cannot see the repeat radios, so the page passes their state in.
    // ShowProblem emits nothing itself, so this does not loop.
    connect(m_visitors, &CVisitorsTab::Changed, this, [this] { m_visitors->ShowProblem(IsRepeat()); });

    // The starting numbers, 60 seconds and 5 minutes, wait in disabled fields until their radio is
    // chosen; until then CloseAfterMs and RepeatSeconds give 0.
    m_neverClose->setChecked(true);
    m_showAlways->setChecked(true);
    m_closeSeconds->setValue(60);
    m_repeatMinutes->setValue(5);
    SetDisplayOptions(PublishOptions());
    SetScriptAsDat(false);
}

// The child widgets are deleted by the QWidget base after this body has run, when the object is no
// longer a CSettingsDlg and its slots must not be entered. findChildren searches recursively, so
// the controls inside the tabs are cut off too.
CSettingsDlg::~CSettingsDlg()
{
    // A spin box hidden with a number still pending reports it while the page is being taken apart,
    // also through the tabs that pass its reports on.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// The backdrop choice is stored before the kind is set, because a change of kind runs
// UpdateBackdrop, which reads it. The explicit call after that covers a kind that stayed the same
// and so reported no change.
void CSettingsDlg::SetDisplayOptions(const PublishOptions& options)
{
    m_closeButton->setChecked(options.closeButton);
    m_ownBackdrop = options.backdrop;
    m_kindTab->SetOptions(options);
    UpdateBackdrop();
    // findData gives -1 for a trigger the list does not hold; the max turns that into the first
    // entry, "At once".
    m_trigger->setCurrentIndex(std::max(0, m_trigger->findData(int(options.showTrigger))));
    m_delaySeconds->setValue(options.showDelaySeconds);
    m_scrollPercent->setValue(options.showScrollPercent);
    m_inactivitySeconds->setValue(std::clamp(options.inactivitySeconds, 0, kMaxSeconds));
    m_phoneExit->setChecked(options.exitIntentOnPhones);
    m_description->setText(options.description);
    // Needed even though the trigger list is connected: when the index was already the right one
    // no signal comes, and the number fields would keep their old visibility.
    UpdateControls();
}

// Numbers are loaded only for the choices that are on. With closing or repeating off, the field
// keeps what it held, ready for when the user turns the choice on.
void CSettingsDlg::SetTimingOptions(const PublishOptions& options)
{
    (options.closeAfterEnabled ? m_closeAfter : m_neverClose)->setChecked(true);
    // The field holds whole seconds and the division rounds down: 2500 ms shows as 2.
    if (options.closeAfterEnabled)
        m_closeSeconds->setValue(options.closeAfterMs / kMsPerSecond);
    (options.repeatEnabled ? m_showEvery : m_showAlways)->setChecked(true);
    if (options.repeatEnabled) {
        // A period that is no whole number of its unit shows in the largest unit that holds it whole.
        const std::int32_t seconds = RepeatPeriodSeconds(options);
        // The search starts at the stored unit and steps down only, so 120 minutes stay minutes
        // and do not become 2 hours. It relies on the RepeatUnit values being consecutive and
        // rising with length. With an hour of 3600 seconds, a period of 5400 seconds stored in
        // hours leaves 1800, steps down to minutes and shows as 90. Minutes ends the search
        // without a test, so a remainder below a minute is dropped by the division.
        RepeatUnit unit = options.repeatUnit;
        while (unit != RepeatUnit::Minutes && seconds % RepeatUnitSeconds(unit) != 0)
            unit = RepeatUnit(int(unit) - 1);
        // The unit goes before the number: changing it runs UpdateRepeatRange, and a number set
        // first would be measured against the old unit's maximum and could be cut down.
        m_repeatUnit->setCurrentIndex(std::max(0, m_repeatUnit->findData(int(unit))));
        m_repeatMinutes->setValue(seconds / RepeatUnitSeconds(unit));
    }
    m_visitors->SetOptions(options);
    m_where->SetOptions(options);
    m_doNotPublish->setChecked(options.doNotPublish);
    // The radios were set by code, which sends no clicked, so the fields beside them and the
    // visitors tab's problem text are brought up to date here.
    UpdateControls();
}

// The tick is cleared so that a design published as .dat stays .dat until the user decides
// otherwise. UpdateScriptName is called outright because setChecked sends no signal when the box
// was already unticked.
void CSettingsDlg::SetScriptAsDat(bool publishedAsDat)
{
    m_publishedAsDat = publishedAsDat;
    m_publishAsJs->setChecked(false);
    UpdateScriptName();
}

// A tick left in the hidden box has no effect on a design that was not published as .dat: the
// first condition already makes this false.
bool CSettingsDlg::IsScriptAsDat() const
{
    return m_publishedAsDat && !m_publishAsJs->isChecked();
}

void CSettingsDlg::UpdateScriptName()
{
    m_publishAsJs->setVisible(m_publishedAsDat);
    m_replaceLine->setVisible(m_publishedAsDat && m_publishAsJs->isChecked());
}

// Fills the member pointers of the display tab as well as returning it, so the constructor has to
// call it before it connects or loads those controls. The returned widget has no parent; the
// caller's addTab takes it over.
QWidget* CSettingsDlg::CreateDisplayTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("displayTab"));
    m_closeButton = new QCheckBox(tr("Show a close &button"), tab);
    m_closeButton->setObjectName(QStringLiteral("closeButtonCheck"));
    m_backdrop = new QCheckBox(tr("Di&m the page behind the popup"), tab);
    m_backdrop->setObjectName(QStringLiteral("backdropCheck"));

    m_trigger = new QComboBox(tab);
    m_trigger->setObjectName(QStringLiteral("showTriggerList"));
    // The first entry doubles as the fallback for a stored trigger that is not in the list.
    m_trigger->addItem(tr("At once"), int(ShowTrigger::AtOnce));
    m_trigger->addItem(tr("After"), int(ShowTrigger::AfterDelay));
    m_trigger->addItem(tr("At a scroll depth of"), int(ShowTrigger::AtScrollDepth));
    m_trigger->addItem(tr("When the pointer leaves the window"), int(ShowTrigger::OnExitIntent));
    m_trigger->addItem(tr("On a click on the page"), int(ShowTrigger::OnClick));
    m_trigger->addItem(tr("After no activity for"), int(ShowTrigger::AfterInactivity));
    // The list opens as wide as its longest entry; closed it leaves room for the number beside it.
    m_trigger->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_trigger->setMinimumContentsLength(14);
    m_delaySeconds = new CNumberEdit(kMaxSeconds, tab);
    m_delaySeconds->setObjectName(QStringLiteral("showDelayEdit"));
    m_delayText = new QLabel(tr("(sec.)"), tab);
    m_delayText->setObjectName(QStringLiteral("showDelayText"));
    m_scrollPercent = new CNumberEdit(kMaxPercent, tab);
    m_scrollPercent->setObjectName(QStringLiteral("showScrollEdit"));
    m_scrollText = new QLabel(QStringLiteral("%"), tab);
    m_scrollText->setObjectName(QStringLiteral("showScrollText"));
    m_inactivitySeconds = new CNumberEdit(kMaxSeconds, tab);
    m_inactivitySeconds->setObjectName(QStringLiteral("inactivityEdit"));
    m_inactivityText = new QLabel(tr("(sec.)"), tab);
    m_inactivityText->setObjectName(QStringLiteral("inactivityText"));
    m_phoneExit = new QCheckBox(tr("Also on mob&ile"), tab);
    m_phoneExit->setObjectName(QStringLiteral("phoneExitCheck"));
    m_phoneExit->setToolTip(tr("On a touch screen: when the visitor, after reading some of the page, "
                               "quickly scrolls back up"));
    // All the number fields share this one row. Hidden widgets take no room in a layout, so the
    // field UpdateControls shows moves up beside the list.
    auto* whenRow = new QHBoxLayout;
    whenRow->addWidget(m_trigger);
    whenRow->addWidget(m_delaySeconds);
    whenRow->addWidget(m_delayText);
    whenRow->addWidget(m_scrollPercent);
    whenRow->addWidget(m_scrollText);
    whenRow->addWidget(m_inactivitySeconds);
    whenRow->addWidget(m_inactivityText);
    whenRow->addWidget(m_phoneExit);
    whenRow->addStretch();

    m_description = new QLineEdit(tab);
    m_description->setObjectName(QStringLiteral("descriptionEdit"));
    m_description->setPlaceholderText(tr("The popup's texts"));

    auto* form = new QFormLayout(tab);
    form->setContentsMargins(6, 4, 6, 2);
    form->setVerticalSpacing(3);
    form->addRow(m_closeButton);
    form->addRow(m_backdrop);
    // Beside the list and a number, "When to show:" would be cut short: the row goes under it, whichever
    // number shows.
    auto* whenLabel = new QLabel(tr("&When to show:"), tab);
    // A form layout ties a label to its field by itself only when both are added as one row. This
    // label has its own row, so without the buddy its Alt shortcut would not reach the list.
    whenLabel->setBuddy(m_trigger);
    form->addRow(whenLabel);
    form->addRow(whenRow);
    form->addRow(tr("Desc&ription:"), m_description);

    // The close tab has no room left; the script's name goes with what the visitor's browser loads.
    m_publishAsJs = new QCheckBox(tr("Publish as .&js"), tab);
    m_publishAsJs->setObjectName(QStringLiteral("publishAsJsCheck"));
    m_replaceLine = new QLabel(tr("The line on every page must be replaced."), tab);
    m_replaceLine->setObjectName(QStringLiteral("replaceLineText"));
    m_replaceLine->setWordWrap(true);
    form->addRow(m_publishAsJs);
    form->addRow(m_replaceLine);
    return tab;
}

bool CSettingsDlg::IsCloseAfter() const
{
    return m_closeAfter->isChecked();
}

// The product cannot overflow: the field stops at 2147483 seconds, which makes 2147483000 ms, just
// below the 32-bit limit of 2147483647.
std::int32_t CSettingsDlg::CloseAfterMs() const
{
    return IsCloseAfter() ? m_closeSeconds->Number() * kMsPerSecond : 0;
}

bool CSettingsDlg::IsRepeat() const
{
    return m_showEvery->isChecked();
}

// Multiplied in 64 bits and then capped, because a period that fits in seconds may not fit in
// milliseconds. 300 seconds give 300000; a period of 2592000 seconds would give 2592000000 and
// comes back as 2147483647. RepeatSeconds has the uncapped period.
std::int32_t CSettingsDlg::RepeatIntervalMs() const
{
    return std::int32_t(
        std::min<qint64>(qint64(RepeatSeconds()) * kMsPerSecond, std::numeric_limits<std::int32_t>::max()));
}

RepeatUnit CSettingsDlg::RepeatPeriodUnit() const
{
    return RepeatUnit(m_repeatUnit->currentData().toInt());
}

// The multiplication stays within kMaxRepeatSeconds because UpdateRepeatRange sets the field's
// maximum to that limit divided by the unit, rounded down.
std::int32_t CSettingsDlg::RepeatSeconds() const
{
    return IsRepeat() ? m_repeatMinutes->Number() * RepeatUnitSeconds(RepeatPeriodUnit()) : 0;
}

// Runs on each change of unit, by the user or by SetTimingOptions. A number that was lowered does
// not grow back when the earlier unit is chosen again.
void CSettingsDlg::UpdateRepeatRange()
{
    // Every unit stops at the longest period; a number too large for the new unit comes down to it.
    m_repeatMinutes->setMaximum(kMaxRepeatSeconds / RepeatUnitSeconds(RepeatPeriodUnit()));
}

void CSettingsDlg::ApplyVisitorRules(PublishOptions& options) const
{
    m_visitors->ApplyTo(options);
    m_where->ApplyTo(options);
}

// Reports one problem at a time, the visitors tab's before the where tab's. CheckValues picks its
// tab in the same order; change both together, or the tab brought forward will not be the one
// whose text was reported.
QString CSettingsDlg::Problem() const
{
    const QString visitors = m_visitors->Problem(IsRepeat());
    return visitors.isEmpty() ? m_where->Problem() : visitors;
}

bool CSettingsDlg::CheckValues()
{
    if (Problem().isEmpty())
        return true;
    // The where tab is the right one when the visitors tab has nothing to report, since some
    // problem is known to exist here. The cast gives both branches a common pointer type.
    m_tabs->setCurrentWidget(m_visitors->Problem(IsRepeat()).isEmpty() ? static_cast<QWidget*>(m_where)
                                                                       : m_visitors);
    return false;
}

bool CSettingsDlg::IsDoNotPublish() const
{
    return m_doNotPublish->isChecked();
}

bool CSettingsDlg::HasCloseButton() const
{
    return m_closeButton->isChecked();
}

// The box itself would be the wrong source: after the user ticks it for a centred popup and then
// picks a bar, it shows unticked while this still returns true.
bool CSettingsDlg::HasBackdrop() const
{
    return m_ownBackdrop;
}

PopupKind CSettingsDlg::Kind() const
{
    return m_kindTab->Kind();
}

SlideCorner CSettingsDlg::Corner() const
{
    return m_kindTab->Corner();
}

BarEdge CSettingsDlg::Edge() const
{
    return m_kindTab->Edge();
}

// Enabling comes before ticking because the box's toggled handler takes a change as the user's
// choice only while the box is enabled. Going from a ticked centred popup to a bar, the box is
// disabled first, so unticking it leaves m_ownBackdrop true, and returning to centred ticks it
// again.
void CSettingsDlg::UpdateBackdrop()
{
    // A slide-in and a bar never dim the page; a full-screen popup always covers it.
    const PopupKind kind = Kind();
    m_backdrop->setEnabled(kind == PopupKind::Centred);
    m_backdrop->setChecked(kind == PopupKind::Centred ? m_ownBackdrop : kind == PopupKind::FullScreen);
}

ShowTrigger CSettingsDlg::Trigger() const
{
    return ShowTrigger(m_trigger->currentData().toInt());
}

// Returned whichever trigger is chosen, unlike CloseAfterMs, which falls to 0 when its choice is
// off. The scroll depth, the inactivity time and the phone choice behave the same way, so a caller
// has to look at Trigger to know which one counts.
std::int32_t CSettingsDlg::ShowDelaySeconds() const
{
    return m_delaySeconds->Number();
}

std::int32_t CSettingsDlg::ShowScrollPercent() const
{
    return m_scrollPercent->Number();
}

std::int32_t CSettingsDlg::InactivitySeconds() const
{
    return m_inactivitySeconds->Number();
}

bool CSettingsDlg::ExitIntentOnPhones() const
{
    return m_phoneExit->isChecked();
}

QString CSettingsDlg::Description() const
{
    return m_description->text();
}

// Until this is called the page assumes there is no close area, so the warning may show for a
// design that has one.
void CSettingsDlg::SetHasCloseArea(bool hasCloseArea)
{
    m_hasCloseArea = hasCloseArea;
    UpdateWarning();
}

// Reads the box, not HasBackdrop: for a bar the user's kept choice may be true although no
// backdrop is there to tap. A full-screen popup shows the box ticked and so does not warn.
bool CSettingsDlg::NobodyCanClose() const
{
    // A "Close after" of no seconds never closes anything. The backdrop the kind shows is the one to tap.
    return !m_hasCloseArea && !HasCloseButton() && CloseAfterMs() <= 0 && !m_backdrop->isChecked();
}

void CSettingsDlg::UpdateWarning()
{
    const bool warn = NobodyCanClose();
    m_warning->setVisible(warn);
    m_turnOnCloseButton->setVisible(warn);
}

// Sets only enabled and visible states, never a value, so it can be called again at any time once
// the page is built.
void CSettingsDlg::UpdateControls()
{
    const bool closeAfter = m_closeAfter->isChecked();
    m_closeSeconds->setEnabled(closeAfter);
    m_secondsText->setEnabled(closeAfter);
    const bool repeat = m_showEvery->isChecked();
    m_repeatMinutes->setEnabled(repeat);
    m_repeatUnit->setEnabled(repeat);
    // Turning "Show every" off can make a stop rule on the visitors tab unusable, and turning it
    // on can cure that, so the text there is renewed with the radio.
    m_visitors->ShowProblem(repeat);
    // Only the number the chosen moment needs is shown; the other keeps its text.
    const ShowTrigger trigger = Trigger();
    for (QWidget* control : {static_cast<QWidget*>(m_delaySeconds), static_cast<QWidget*>(m_delayText)})
        control->setVisible(trigger == ShowTrigger::AfterDelay);
    for (QWidget* control : {static_cast<QWidget*>(m_scrollPercent), static_cast<QWidget*>(m_scrollText)})
        control->setVisible(trigger == ShowTrigger::AtScrollDepth);
    for (QWidget* control :
         {static_cast<QWidget*>(m_inactivitySeconds), static_cast<QWidget*>(m_inactivityText)})
        control->setVisible(trigger == ShowTrigger::AfterInactivity);
    m_phoneExit->setVisible(trigger == ShowTrigger::OnExitIntent);
    UpdateWarning();
}
