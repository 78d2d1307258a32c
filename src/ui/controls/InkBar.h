#pragma once

// One vertical ink gauge: a white track 10 wide, filled from the bottom in
// the ink's colour by its level, outlined, with the level as tooltip.

#include "model/InkLevel.h"

#include <QColor>
#include <QWidget>
#include <optional>

// The colour of an ink's colour text: hash signs at either end are dropped,
// then the first six characters must be hexadecimal digits ("#00FFFF",
// "00ffff", "##00ffff#"; a seventh and eighth digit are ignored). Anything
// else gives nothing.
std::optional<QColor> colorFromHexString(const QString& text);

class InkBar : public QWidget {
    Q_OBJECT
public:
    explicit InkBar(const InkLevel& ink, int height = 40, QWidget* parent = nullptr);

    static constexpr int kWidth = 10;
    // Height of the fill: the level held within 0 to 100, height × level / 100.
    static double fillHeight(double height, qint64 level);
    // The ink's colour, or 50 % grey when its text gives none.
    static QColor fillColor(const InkLevel& ink);
    // "Cyan: %42", or "Cyan: bilinmiyor" for a level below 0.
    static QString toolTipText(const InkLevel& ink);

    const InkLevel& ink() const { return m_ink; }
    void setInk(const InkLevel& ink);

    QSize sizeHint() const override { return {kWidth, m_height}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    InkLevel m_ink;
    int m_height;
};
