#pragma once

// A label of fixed width in front of a value; a longer text wraps.

#include <QLabel>

class FieldLabel : public QLabel {
    Q_OBJECT
public:
    explicit FieldLabel(const QString& text, int width = 110, QWidget* parent = nullptr);
};
