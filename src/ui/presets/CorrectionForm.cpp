/*
 * Builds two widget groups that edit one Adjustments value through caller-supplied read and edit
 * functions: a row of Y/M/C/D step boxes, and a column with an automatic switch, a mode combo and
 * four sliders. The form holds no copy of the correction. Each control reads through m_read and
 * writes only through m_edit, passing a small function that changes a single member. Every control
 * also registers a refresher, and refresh() runs them in creation order to show the current value
 * again.
 */
#include "ui/presets/CorrectionForm.h"

#include "model/CorrectionMode.h"
#include "ui/controls/SliderFormats.h"
#include "ui/controls/SliderRow.h"
#include "ui/controls/T.h"
#include "ui/controls/YMCDBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

// Both widget groups are parented to the caller's widget, and the form is that widget's QObject
// child, so all of them are destroyed with it.
CorrectionForm::CorrectionForm(Read read, Edit edit, QWidget* parent)
    : QObject(parent), m_read(std::move(read)), m_edit(std::move(edit)), m_steps(new QWidget(parent)),
      m_automatic(new QWidget(parent))
{
    // Reads a field of the shown correction, 0 (or off) without one.
    auto value = [this](auto field) {
        // V is the member's own type, so the fallback is 0 for the qint64 boxes, 0.0 for the
        // sliders and false for a flag.
        return [this, field] {
            using V = std::decay_t<decltype(Adjustments().*field)>;
            const std::optional<Adjustments> a = m_read();
            return a ? (*a).*field : V{};
        };
    };

    auto* steps = new QHBoxLayout(m_steps);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(8);
    // Each entry pairs a box label and colour with the qint64 member that box edits; the array
    // order is the left-to-right order of the boxes.
    const std::tuple<QString, QColor, qint64 Adjustments::*> boxes[] = {
        {QStringLiteral("Y"), yColor, &Adjustments::y},
        {QStringLiteral("M"), mColor, &Adjustments::m},
        {QStringLiteral("C"), cColor, &Adjustments::c},
        {QStringLiteral("D"), dColor, &Adjustments::d}};
    for (const auto& [label, color, field] : boxes) {
        // Each box reads its member through value(field) and writes only that member through
        // m_edit.
        auto* b = new YMCDBox(label, color, {value(field), [this, field = field](qint64 v) {
                                                 m_edit([&](Adjustments& a) { a.*field = v; });
                                             }});
        m_refreshers.push_back([b] { b->refresh(); });
        steps->addWidget(b);
    }
    steps->addStretch();

    auto* column = new QVBoxLayout(m_automatic);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* autoBox = new QCheckBox(QStringLiteral("Güvenli otomatik renk / ışık"));
    autoBox->setFont(T::font(12));
    // clicked fires only on user action, so setChecked in the refresher never writes back through
    // m_edit.
    connect(autoBox, &QCheckBox::clicked, this, [this](bool on) { m_edit([&](Adjustments& a) { a.isAuto = on; }); });
    m_refreshers.push_back([this, autoBox] {
        // Signals are blocked while the check state is set; the box shows unchecked when there is
        // no correction.
        const QSignalBlocker block(autoBox);
        const std::optional<Adjustments> a = m_read();
        autoBox->setChecked(a && a->isAuto);
    });
    column->addWidget(autoBox);

    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(6);
    auto* modeLabel = new QLabel(QStringLiteral("Correction Mode"));
    modeLabel->setFont(T::font(12));
    modeRow->addWidget(modeLabel);
    auto* mode = new QComboBox;
    for (CorrectionMode m : CorrectionMode::allCases())
        mode->addItem(m.title(), m.rawValue());
    connect(mode, &QComboBox::activated, this, [this, mode](int i) {
        const QString raw = mode->itemData(i).toString();
        m_edit([&](Adjustments& a) { a.mode = raw; });
    });
    m_refreshers.push_back([this, mode] {
        const QSignalBlocker block(mode);
        const std::optional<Adjustments> a = m_read();
        // With no correction, or a raw value that matches no item, findData gives -1 and the combo
        // shows no choice.
        mode->setCurrentIndex(a ? mode->findData(a->mode) : -1);
    });
    modeRow->addWidget(mode, 1);
    column->addLayout(modeRow);

    // Creates one slider row, registers its refresh and appends it to the automatic column.
    auto slider = [&](const QString& title, Binding<double> v, double lo, double hi, double step,
                      QString (*format)(double)) {
        auto* s = new SliderRow(title, std::move(v), lo, hi, step, format);
        m_refreshers.push_back([s] { s->refresh(); });
        column->addWidget(s);
    };
    auto decimal = [&](double Adjustments::*field) {
        return Binding<double>{value(field), [this, field](double v) { m_edit([&](Adjustments& a) { a.*field = v; }); }};
    };
    // A whole number on a decimal slider: a written value is cut toward zero.
    slider(QStringLiteral("Seviye"),
           {[this] {
                const std::optional<Adjustments> a = m_read();
                return a ? double(a->level) : 0.0;
            },
            [this](double v) { m_edit([&](Adjustments& a) { a.level = qint64(std::trunc(v)); }); }},
           -5, 5, 1, SliderFormats::whole);
    slider(QStringLiteral("Etki"), decimal(&Adjustments::autoStrength), 0, 1, 0.05, SliderFormats::percent);
    slider(QStringLiteral("Noise Reduction"), decimal(&Adjustments::noise), 0, 1, 0.1, SliderFormats::tens);
    slider(QStringLiteral("Smooth Skin"), decimal(&Adjustments::smoothSkin), 0, 1, 0.1, SliderFormats::tens);
}

// Runs in creation order: the four boxes, then the switch, the mode and the sliders.
void CorrectionForm::refresh()
{
    for (const auto& r : m_refreshers)
        r();
}
