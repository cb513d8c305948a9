// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/PublishOptions.h"

#include <QSize>
#include <QWidget>

#include <cstdint>

class CNumberEdit;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

// Wizard page 0: where the popup appears horizontally, which edge of the window it keeps its vertical
// offset from, and how wide it is on the page.
class CPositionDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 149;
    static constexpr int kLeftId = 1006;
    static constexpr int kCenterId = 1007;
    static constexpr int kRightId = 1009;
    static constexpr int kHorizontalOffsetId = 1027;
    static constexpr int kHorizontalTextId = 1028;
    static constexpr int kTopOffsetId = 1029;
    static constexpr int kTopTextId = 1030;
    // The widest popup the page takes, in CSS pixels; its copy for high-density screens is twice that.
    static constexpr int kMaxPageWidth = 4000;

    explicit CPositionDlg(QWidget* parent = nullptr);
    ~CPositionDlg() override;

    // "left", "center" or "right" for the chosen radio, empty when none is chosen.
    QString HorizontalAlign() const;
    // Pixels, whether or not an alignment is chosen.
    std::int32_t HorizontalOffset() const;
    VerticalAlign VerticalPlacement() const;
    // Pixels from the chosen vertical edge (below the middle for Middle).
    std::int32_t TopOffset() const;
    // The width typed, or 0 (the default size) when the field holds the default width, 0 or nothing.
    std::int32_t PageWidth() const;

    // The design's picture: the default width and the height in proportion come from it.
    void SetPictureSize(const QSize& pictureSize);
    // The design's texts by name with their font's character height in picture pixels: the page lists
    // those too small to read on a phone at the size typed.
    void SetTextSizes(const QList<QPair<QString, int>>& texts);
    // Shows a design's stored position and size on the page; an alignment that is none of the three
    // leaves no radio chosen.
    void SetPosition(const PublishOptions& options);

private:
    QWidget* CreateHorizontalGroup();
    QWidget* CreateVerticalGroup();
    QWidget* CreateSizeGroup();
    // Names what the horizontal offset is measured from for the alignment of that radio id.
    void SetReference(int alignmentId);
    void SetVerticalReference(int placement);
    // The height beside the width, the message under it and whether "Default size" has anything to do.
    void UpdateSize();
    std::int32_t DefaultWidth() const;

    QSize m_pictureSize;
    QButtonGroup* m_alignGroup;
    CNumberEdit* m_horizontalOffset;
    QLabel* m_horizontalText;
    QButtonGroup* m_verticalGroup;
    CNumberEdit* m_topOffset;
    QLabel* m_topText;
    CNumberEdit* m_pageWidth;
    QLabel* m_pageHeight;
    QPushButton* m_defaultSize;
    QLabel* m_sizeMessage;
    QLabel* m_phoneMessage;
    QList<QPair<QString, int>> m_textSizes;
};
