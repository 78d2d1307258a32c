#pragma once

// The correction fields that the preset editor and the correction library
// both show: the Y M C D step boxes, and below them the automatic
// correction switch, its mode and the "Seviye", "Etki", "Noise Reduction"
// and "Smooth Skin" sliders. They edit a correction through the caller's
// functions and show it again on refresh() without writing anything back.

#include "model/Adjustments.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

class CorrectionForm : public QObject {
    Q_OBJECT
public:
    // The correction shown; none while there is nothing to edit.
    using Read = std::function<std::optional<Adjustments>()>;
    // Applies the operator's change to the edited correction.
    using Edit = std::function<void(const std::function<void(Adjustments&)>&)>;

    CorrectionForm(Read read, Edit edit, QWidget* parent);

    // The row of the four step boxes.
    QWidget* steps() const { return m_steps; }
    // The switch, the mode row and the four sliders, top to bottom.
    QWidget* automatic() const { return m_automatic; }

    void refresh();

private:
    Read m_read;
    Edit m_edit;
    QWidget* m_steps;
    QWidget* m_automatic;
    std::vector<std::function<void()>> m_refreshers;
};
