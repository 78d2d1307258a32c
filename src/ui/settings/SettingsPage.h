#pragma once

// One page of the settings window: boxes one under the other, 10 points
// apart, held at the top of the page.

#include <QWidget>

#include <optional>

class QVBoxLayout;

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);

    // A new box at the foot of the page (untitled without `title`) around an
    // empty column with `spacing` between its rows; returns the column.
    QVBoxLayout* addBox(const std::optional<QString>& title, int spacing = 6);

private:
    QVBoxLayout* m_boxes;
};
