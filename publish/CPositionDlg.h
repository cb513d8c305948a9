#pragma once

#include <QWidget>

#include <cstdint>

class CNumberEdit;
class QButtonGroup;
class QLabel;
class QRadioButton;

// Wizard page 0: where the popup appears horizontally and how far from the top.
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

    explicit CPositionDlg(QWidget* parent = nullptr);

    // "left", "center" or "right" for the chosen radio, empty when none is chosen.
    QString HorizontalAlign() const;
    // Pixels, whether or not an alignment is chosen.
    std::int32_t HorizontalOffset() const;
    std::int32_t TopOffset() const;
    // Shows a design's stored position; an alignment that is none of the three leaves no radio chosen.
    void SetPosition(const QString& align, std::int32_t horizontalOffset, std::int32_t topOffset);

private:
    // Names what the horizontal offset is measured from for the alignment of that radio id.
    void SetReference(int alignmentId);

    QRadioButton* m_left;
    QRadioButton* m_center;
    QRadioButton* m_right;
    QButtonGroup* m_alignGroup;
    CNumberEdit* m_horizontalOffset;
    QLabel* m_horizontalText;
    CNumberEdit* m_topOffset;
    QLabel* m_topText;
};
