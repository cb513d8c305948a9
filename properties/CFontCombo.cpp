// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/CFontCombo.h"

#include "platform/LogicalFont.h"
#include "platform/MulDiv.h"
#include "platform/ScreenDpi.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QListView>
#include <QPainter>
#include <QPromise>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace {

constexpr int kItemPoints = 9;

// The font system names a family found at more than one foundry "Family [Foundry]"; the face is
// the family.
QString WithoutFoundry(const QString& family)
{
    const qsizetype bracket = family.lastIndexOf(QLatin1String(" ["));
    return bracket > 0 && family.endsWith(QLatin1Char(']')) ? family.left(bracket) : family;
}

// Draws each face name in its own face, in the list's colours.
class FaceDelegate : public QStyledItemDelegate
{
public:
    explicit FaceDelegate(CFontCombo* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QColor back = m_combo->ItemBackColor();
        QColor text = m_combo->ItemTextColor();
        if (!(option.state & QStyle::State_Enabled)) {
            back = option.palette.color(QPalette::Button);
        } else if (option.state & QStyle::State_Selected) {
            back = m_combo->SelectedBackColor();
            text = m_combo->SelectedTextColor();
        }
        painter->save();
        painter->fillRect(option.rect, back);
        if (index.isValid()) {
            painter->setFont(index.data(Qt::FontRole).value<QFont>());
            painter->setPen(text);
            painter->drawText(option.rect.adjusted(2, 0, 0, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              index.data(Qt::DisplayRole).toString());
        }
        painter->restore();
    }

private:
    CFontCombo* m_combo;
};

} // namespace

CFontCombo::CFontCombo(QWidget* parent)
    : QComboBox(parent), m_selBackColor(palette().color(QPalette::Highlight)),
      m_itemTextColor(palette().color(QPalette::Text)),
      m_selTextColor(palette().color(QPalette::HighlightedText)),
      m_itemBackColor(palette().color(QPalette::Base))
{
    setEditable(false);
    setItemDelegate(new FaceDelegate(this));
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    // A style whose lists pop up as menus turns the scroll bar off, and it stays off once the list
    // drops down instead; the list is longer than the rows it shows.
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(&m_installedFaces, &QFutureWatcher<void>::finished, this, &CFontCombo::FillIfNotYet);
    // A list on show waits for its first paint, since the font system serves one thread at a time and
    // the window's first paint needs it too; a list not on show asks at once.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isVisible())
                AskForFaces();
        },
        Qt::QueuedConnection);
}

void CFontCombo::AskForFaces()
{
    // A list filled on demand before has asked already, on this thread.
    if (m_asked || m_filled)
        return;
    m_asked = true;
    // Asking the font system for every face loads each one, which takes long where many fonts are
    // installed: that runs on a worker, and the list fills from the event loop once it is known.
    auto promise = std::make_shared<QPromise<void>>();
    m_installedFaces.setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise] {
        promise->start();
        InstalledFaces();
        promise->finish();
    });
}

const QStringList& CFontCombo::InstalledFaces()
{
    // Installing fonts later changes nothing: the list is filled once per run.
    static const QStringList faces = [] {
        QStringList names;
        for (const QString& family : QFontDatabase::families()) {
            if (!QFontDatabase::isSmoothlyScalable(family) || QFontDatabase::isPrivateFamily(family))
                continue;
            const QString face = WithoutFoundry(family);
            // "Sans Serif", "Monospace" and the like are drawn in some other family.
            const QString drawn = WithoutFoundry(QFontInfo(QFont(face)).family());
            if (drawn.compare(face, Qt::CaseInsensitive) == 0)
                names.append(face);
        }
        return names;
    }();
    return faces;
}

void CFontCombo::FillFontList()
{
    FillFontList(InstalledFaces());
}

void CFontCombo::FillFontList(const QStringList& faces)
{
    m_filled = true;
    clear();
    QStringList listed;
    for (const QString& face : faces) {
        if (face.startsWith(QLatin1Char('@')) || listed.contains(face, Qt::CaseInsensitive))
            continue;
        listed.append(face);
    }
    std::sort(listed.begin(), listed.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });

    for (const QString& face : listed) {
        FontDescription description;
        description.height = -MulDiv(kItemPoints, ScreenDpi(), 72);
        description.SetFaceName(face);
        addItem(face, QVariant::fromValue(description));
        setItemData(count() - 1, ItemFont(face), Qt::FontRole);
    }
    setCurrentIndex(-1);
}

QFont CFontCombo::ItemFont(const QString& face) const
{
    FontDescription description;
    description.height = -std::max(MulDiv(kItemPoints, ScreenDpi(), 72), QFontInfo(font()).pixelSize());
    description.SetFaceName(face);
    return LogicalFont::MakeFont(description);
}

void CFontCombo::changeEvent(QEvent* event)
{
    // A larger desktop font makes the faces larger too.
    if (event->type() == QEvent::FontChange) {
        for (int i = 0; i < count(); ++i)
            setItemData(i, ItemFont(itemText(i)), Qt::FontRole);
    }
    QComboBox::changeEvent(event);
}

void CFontCombo::FillIfNotYet()
{
    // Before the worker's report, this waits for the worker if it is still asking the font system.
    if (!m_filled)
        FillFontList();
}

void CFontCombo::showPopup()
{
    FillIfNotYet();
    QComboBox::showPopup();
}

void CFontCombo::SelectFaceName(const QString& name)
{
    FillIfNotYet();
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return;
        }
    }
}

int CFontCombo::GetSelectedLogFont(FontDescription& description) const
{
    const int index = currentIndex();
    if (index < 0)
        return -1;
    description = itemData(index).value<FontDescription>();
    return index;
}

void CFontCombo::paintEvent(QPaintEvent*)
{
    if (!m_asked)
        QMetaObject::invokeMethod(this, &CFontCombo::AskForFaces, Qt::QueuedConnection);
    // The selection field shows the chosen face in itself, as the list does.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QVariant font = currentIndex() >= 0 ? itemData(currentIndex(), Qt::FontRole) : QVariant();
    if (font.isValid())
        painter.setFont(font.value<QFont>());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
