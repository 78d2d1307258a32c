/*
 * Adapts a whole-number binding to NumberField's double binding: reads widen to double, and writes
 * go through roundToInt64.
 */
#include "ui/controls/IntField.h"

#include "ui/controls/NumberText.h"

IntField::IntField(Binding<qint64> value, int width, QWidget* parent)
    : NumberField(Binding<double>{[get = value.get] { return double(get()); },
                                  [set = value.set](double v) { set(roundToInt64(v)); }},
                  width, parent)
{
}
