#pragma once

// A number field for a whole number: what is typed is rounded to the
// nearest whole number, halves away from zero (2,5 stores 3, -2,5 stores -3).

#include "ui/controls/NumberField.h"

#include <QtGlobal>

class IntField : public NumberField {
    Q_OBJECT
public:
    explicit IntField(Binding<qint64> value, int width = 60, QWidget* parent = nullptr);
};
