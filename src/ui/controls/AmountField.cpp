/*
 * Wraps the caller's binding so every write from NumberField passes a check first: a negative or
 * non-finite amount is refused and not written. The refusal mark and tooltip stay until a usable
 * value is typed, the text stops reading as a number, or the field loses focus.
 */
#include "ui/controls/AmountField.h"

#include <cmath>

AmountField::AmountField(Binding<double> value, int width, QWidget* parent)
    : NumberField(Binding<double>{value.get,
                                  [this, set = value.set](double v) {
                                      // NaN and infinity fail isfinite and are refused like
                                      // negatives; 0 is accepted.
                                      const bool usable = std::isfinite(v) && v >= 0;
                                      setRefused(!usable);
                                      if (usable)
                                          set(v);
                                  }},
                  width, parent)
{
    // Text that does not read at all is NumberField's own case.
    connect(this, &NumberField::unusableChanged, this, [this](bool unusable) {
        // Text that does not read as a number is marked by NumberField itself, so the refusal mark
        // and tooltip are dropped.
        if (unusable)
            setRefused(false);
    });
}

void AmountField::setRefused(bool refused)
{
    if (refused == m_refused)
        return;
    m_refused = refused;
    setToolTip(refused ? refusedMessage() : QString());
    update();
}

void AmountField::focusOutEvent(QFocusEvent* event)
{
    NumberField::focusOutEvent(event);
    setRefused(false);
}
