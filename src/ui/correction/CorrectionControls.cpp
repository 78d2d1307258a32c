/*
 * Builds the three Sections of the correction window and ties each control to one Adjustments
 * value behind a Binding. Every user action either runs edit(), which copies the current value,
 * changes fields and sets it back once, or sets the result of a CorrectionEdits function. Sliders
 * and Y/M/C/D boxes get their own Bindings whose getters read fields of that same value, so
 * refresh() only asks each of them to re-read. refresh() must run after all three builders,
 * because it uses every widget pointer they fill in.
 */
#include "ui/correction/CorrectionControls.h"

#include "model/CorrectionMode.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/CopiesControl.h"
#include "ui/correction/CorrectionEdits.h"
#include "ui/controls/Section.h"
#include "ui/controls/SliderRow.h"
#include "ui/controls/T.h"
#include "ui/controls/TextLabel.h"
#include "ui/controls/YMCDBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

namespace E = CorrectionEdits;

namespace {

QPushButton* symbol(const QString& name, const QString& help, QWidget* parent)
{
    QPushButton* b = ClassicButtonStyle::symbolButton(name, QColor(), parent);
    b->setToolTip(help);
    return b;
}

} // namespace

CorrectionControls::CorrectionControls(Binding<Adjustments> a, Binding<qint64> copies,
                                       std::function<Preset()> preset, QWidget* parent)
    : QObject(parent), m_a(std::move(a)), m_copiesValue(std::move(copies)), m_preset(std::move(preset))
{
    // The Sections are children of the given widget, not of this object; other code reaches them
    // through trimming(), manual() and automatic().
    m_trimming = new Section(QStringLiteral("Trimming"), QStringLiteral("crop"), parent);
    m_trimming->body()->addWidget(buildTrimming(m_trimming));
    m_manual = new Section(QStringLiteral("Manual Correction"), QStringLiteral("slider.horizontal.3"), parent);
    m_manual->body()->addWidget(buildManual(m_manual));
    m_automatic = new Section(QStringLiteral("Renk (Y M C D) ve Automatic Correction"),
                              QStringLiteral("wand.and.stars"), parent);
    m_automatic->body()->addWidget(buildAutomatic(m_automatic));
    // Fills every control from the current values once all widgets exist.
    refresh();
}

void CorrectionControls::edit(const std::function<void(Adjustments&)>& change)
{
    // Read-modify-write on a copy: the binding is set exactly once per edit, however many fields
    // the change touches.
    Adjustments next = m_a.get();
    change(next);
    m_a.set(next);
}

SliderRow* CorrectionControls::addSlider(QWidget* parent, const QString& title, double lower, double upper,
                                         double step, std::function<QString(double)> format,
                                         std::function<double(const Adjustments&)> read,
                                         std::function<void(Adjustments&, double)> write, int labelWidth)
{
    // The getter reads one field from the live value on every call. The setter goes through
    // edit(), so a slider move replaces the whole Adjustments with only that field altered.
    Binding<double> b{[this, read] { return read(m_a.get()); },
                      [this, write](double v) { edit([&](Adjustments& x) { write(x, v); }); }};
    auto* row = new SliderRow(title, std::move(b), lower, upper, step, std::move(format), labelWidth, parent);
    // The title doubles as the object name, which is how slider() finds the row again.
    row->setObjectName(title);
    m_sliders.append(row);
    return row;
}

SliderRow* CorrectionControls::slider(const QString& title) const
{
    // Linear search. With a duplicate title the first row added wins, and an unknown title gives
    // nullptr.
    for (SliderRow* s : m_sliders)
        if (s->objectName() == title)
            return s;
    return nullptr;
}

QWidget* CorrectionControls::buildTrimming(QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* layouts = new QHBoxLayout;
    layouts->setSpacing(4);
    m_fit = symbol(QStringLiteral("rectangle.inset.filled"), QStringLiteral("Sığdır (Fit): fotoğrafın tamamı"), w);
    m_crop = symbol(QStringLiteral("crop"), QStringLiteral("Kırp (Crop): alanı doldur"), w);
    m_template = symbol(QStringLiteral("square.grid.2x2"), QStringLiteral("Photoshop hazır şablonu"), w);
    const std::pair<QPushButton*, E::Layout> choices[] = {
        {m_fit, E::Layout::fit}, {m_crop, E::Layout::crop}, {m_template, E::Layout::templ}};
    for (auto [button, layout] : choices) {
        layouts->addWidget(button);
        // Each button sets the layout choice through withLayout; which button shows as selected is
        // worked out later in refresh().
        connect(button, &QPushButton::clicked, this, [this, layout] { m_a.set(E::withLayout(m_a.get(), layout)); });
    }
    layouts->addStretch(1);
    column->addLayout(layouts);

    auto* turns = new QHBoxLayout;
    turns->setSpacing(3);
    // The helper captures the turns layout by reference, so it may only be called while this
    // builder runs.
    auto turn = [&](QPushButton* b, std::function<Adjustments(Adjustments)> fn) {
        turns->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, fn] { m_a.set(fn(m_a.get())); });
    };
    // Left is a 270° turn rather than −90°, so a rotation that starts non-negative stays
    // non-negative after the modulo.
    turn(symbol(QStringLiteral("rotate.left"), QStringLiteral("90° sola çevir"), w),
         [](Adjustments a) { return E::turned(a, 270); });
    turn(symbol(QStringLiteral("rotate.right"), QStringLiteral("90° sağa çevir"), w),
         [](Adjustments a) { return E::turned(a, 90); });
    for (auto [text, help] : {std::pair{QStringLiteral("180°"), QStringLiteral("Ters çevir")},
                              std::pair{QStringLiteral("0°"), QStringLiteral("Dönüşü sıfırla")}}) {
        QPushButton* b = ClassicButtonStyle::button(text, ButtonLook::classic, w);
        b->setFont(T::font(11));
        b->setToolTip(help);
        // The object names "180°" and "0°" identify these two buttons.
        b->setObjectName(text);
        // The choice follows the button text: 180° turns by half, and the other button clears both
        // the rotation and the fine angle.
        const bool half = text == QStringLiteral("180°");
        turn(b, [half](Adjustments a) { return half ? E::turned(a, 180) : E::zeroTurn(a); });
    }
    turns->addStretch(1);
    column->addLayout(turns);

    m_pad = new QWidget(w);
    auto* pad = new QVBoxLayout(m_pad);
    pad->setContentsMargins(0, 0, 0, 0);
    pad->setSpacing(3);
    auto arrow = [this](const QString& name, int dx, int dy) {
        QPushButton* b = ClassicButtonStyle::symbolButton(name, QColor(), m_pad);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, dx, dy] {
            // Only the centre button has (0, 0) and centres the photo; every other arrow nudges by
            // its own dx and dy.
            m_a.set(dx == 0 && dy == 0 ? E::centred(m_a.get()) : E::nudged(m_a.get(), dx, dy));
        });
        return b;
    };
    pad->addWidget(arrow(QStringLiteral("arrow.up"), 0, 1), 0, Qt::AlignHCenter);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(3);
    middle->addWidget(arrow(QStringLiteral("arrow.left"), 1, 0));
    QPushButton* centre = arrow(QStringLiteral("smallcircle.filled.circle"), 0, 0);
    centre->setToolTip(QStringLiteral("Ortala"));
    middle->addWidget(centre);
    middle->addWidget(arrow(QStringLiteral("arrow.right"), -1, 0));
    pad->addLayout(middle);
    pad->addWidget(arrow(QStringLiteral("arrow.down"), 0, -1), 0, Qt::AlignHCenter);
    column->addWidget(m_pad, 0, Qt::AlignHCenter);

    column->addWidget(addSlider(
        w, QStringLiteral("İnce açı"), -15, 15, 0.5, E::degrees, [](const Adjustments& a) { return a.straighten; },
        [](Adjustments& a, double v) { a.straighten = v; }));
    // refresh() fills this with the current rotation and the preset's auto-rotate state.
    m_rotationLine = textLabel(QString(), 11, T::Weight::regular, T::text, true, w);
    column->addWidget(m_rotationLine);
    return w;
}

QWidget* CorrectionControls::buildManual(QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->setAlignment(Qt::AlignTop);

    auto* leftBox = new QWidget(w);
    // Fixed widths: 118 for the slider column, whose rows get a label width of 80, and 180 for the
    // colour column.
    leftBox->setFixedWidth(118);
    auto* left = new QVBoxLayout(leftBox);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(6);
    // The rows are created with w as parent, but adding them to the layout reparents them to
    // leftBox.
    left->addWidget(addSlider(w, QStringLiteral("Sharpness"), 0, 10, 1, E::whole,
                              [](const Adjustments& a) { return a.sharpness; },
                              [](Adjustments& a, double v) { a.sharpness = v; }, 80));
    left->addWidget(addSlider(w, QStringLiteral("Brightness"), -1, 1, 0.05, E::signedHundreds,
                              [](const Adjustments& a) { return a.brightness; },
                              [](Adjustments& a, double v) { a.brightness = v; }, 80));
    left->addWidget(addSlider(w, QStringLiteral("Contrast"), -1, 1, 0.05, E::signedHundreds,
                              [](const Adjustments& a) { return a.contrast; },
                              [](Adjustments& a, double v) { a.contrast = v; }, 80));
    left->addWidget(addSlider(w, QStringLiteral("Saturation"), -1, 1, 0.05, E::signedHundreds,
                              [](const Adjustments& a) { return a.saturation; },
                              [](Adjustments& a, double v) { a.saturation = v; }, 80));
    left->addStretch(1);
    row->addWidget(leftBox, 0, Qt::AlignTop);

    auto* rightBox = new QWidget(w);
    rightBox->setFixedWidth(180);
    auto* right = new QVBoxLayout(rightBox);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(6);
    right->addWidget(textLabel(QStringLiteral("Color Processing"), 12, T::Weight::semibold, T::text, false, w));
    // The group makes the three radios exclusive, and their ids 0, 1 and 2 equal the tone index
    // passed to setTone().
    auto* group = new QButtonGroup(w);
    int tone = 0;
    for (const QString& text : {QStringLiteral("Renkli (Color)"), QStringLiteral("Siyah beyaz (Monochrome)"),
                                QStringLiteral("Sepya (Sepia)")}) {
        auto* radio = new QRadioButton(text, w);
        radio->setFont(T::font(11));
        group->addButton(radio, tone);
        m_tones.append(radio);
        right->addWidget(radio);
        // tone is captured by value, so each radio keeps its own index after the loop variable
        // moves on.
        connect(radio, &QRadioButton::clicked, this, [this, tone] { edit([tone](Adjustments& a) { a.setTone(tone); }); });
        ++tone;
    }
    m_reset = ClassicButtonStyle::button(QStringLiteral("Reset"), ButtonLook::classic, w);
    // Reset writes colorReset's result in one set, so the controls change together.
    connect(m_reset, &QPushButton::clicked, this, [this] { m_a.set(E::colorReset(m_a.get())); });
    right->addWidget(m_reset, 0, Qt::AlignLeft);
    QLabel* hint = textLabel(QStringLiteral("Y / M / C: + renk baskınlığını azaltır, − artırır · D + koyulaştırır"),
                               10.5, T::Weight::regular, T::sub, true, w);
    right->addWidget(hint);
    right->addStretch(1);
    row->addWidget(rightBox, 0, Qt::AlignTop);
    return w;
}

QWidget* CorrectionControls::buildAutomatic(QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    // Pointers to members let one loop make all four boxes, each bound to its own qint64 field: Y
    // to y, M to m, C to c and D to d.
    const std::tuple<QString, QColor, qint64 Adjustments::*> steps[] = {
        {QStringLiteral("Y"), yColor, &Adjustments::y},
        {QStringLiteral("M"), mColor, &Adjustments::m},
        {QStringLiteral("C"), cColor, &Adjustments::c},
        {QStringLiteral("D"), dColor, &Adjustments::d}};
    for (const auto& [name, color, field] : steps) {
        // Same pattern as addSlider: the field is read live and written through edit(), so only
        // that field changes.
        Binding<qint64> b{[this, field] { return m_a.get().*field; },
                          [this, field](qint64 v) { edit([&](Adjustments& a) { a.*field = v; }); }};
        auto* box = new YMCDBox(name, color, std::move(b), true, w);
        m_boxes.append(box);
        top->addWidget(box, 0, Qt::AlignTop);
    }
    top->addStretch(1);
    auto* copies = new QVBoxLayout;
    copies->setSpacing(3);
    copies->addWidget(textLabel(QStringLiteral("Adet"), 11, T::Weight::regular, T::text, false, w), 0, Qt::AlignHCenter);
    // The copies count has its own binding, separate from the Adjustments value.
    m_copies = new CopiesControl(m_copiesValue, w);
    copies->addWidget(m_copies, 0, Qt::AlignHCenter);
    top->addLayout(copies);
    column->addLayout(top);

    // An HLine frame draws with the WindowText role, so the colour goes there, not on Window as in
    // dividerLine.
    auto* line = new QFrame(w);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette lp = line->palette();
    lp.setColor(QPalette::WindowText, T::line);
    line->setPalette(lp);
    column->addWidget(line);

    m_auto = new QCheckBox(QStringLiteral("Güvenli otomatik renk / ışık"), w);
    m_auto->setFont(T::font(12, T::Weight::semibold));
    // clicked fires only on user action, so refresh() setting the box does not write back.
    connect(m_auto, &QCheckBox::clicked, this, [this](bool on) { edit([on](Adjustments& a) { a.isAuto = on; }); });
    column->addWidget(m_auto);

    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(8);
    modeRow->addWidget(textLabel(QStringLiteral("Correction Mode"), 12, T::Weight::regular, T::text, false, w));
    m_mode = new QComboBox(w);
    m_mode->setFixedWidth(210);
    for (const CorrectionMode& mode : CorrectionMode::allCases())
        m_mode->addItem(mode.title(), mode.rawValue());
    // activated fires only for a user's choice, not for setCurrentIndex in refresh(). Choosing any
    // mode also turns automatic correction on.
    connect(m_mode, &QComboBox::activated, this, [this](int i) {
        // The item data is the mode's raw value, which is the form Adjustments::mode stores.
        const QString raw = m_mode->itemData(i).toString();
        edit([&](Adjustments& a) {
            a.mode = raw;
            a.isAuto = true;
        });
    });
    modeRow->addWidget(m_mode);
    modeRow->addStretch(1);
    column->addLayout(modeRow);

    // Two by two: the window's minimum height leaves no room for four rows.
    QList<SliderRow*> sliders;
    sliders.append(addSlider(w, QStringLiteral("Seviye"), -5, 5, 1, E::signedWhole,
                                [](const Adjustments& a) { return double(a.level); },
                                [](Adjustments& a, double v) {
                                    // trunc drops the fraction toward zero: 2.9 gives 2 and −2.9
                                    // gives −2. Moving Seviye or Etki also switches automatic
                                    // correction on.
                                    a.level = qint64(std::trunc(v));
                                    a.isAuto = true;
                                }));
    sliders.append(addSlider(w, QStringLiteral("Etki"), 0, 1, 0.05, E::cutPercent,
                                [](const Adjustments& a) { return a.autoStrength; },
                                [](Adjustments& a, double v) {
                                    a.autoStrength = v;
                                    a.isAuto = true;
                                }));
    // Unlike Seviye and Etki, these two sliders leave isAuto as it is.
    sliders.append(addSlider(w, QStringLiteral("Noise Reduction"), 0, 1, 0.1, E::tens,
                                [](const Adjustments& a) { return a.noise; },
                                [](Adjustments& a, double v) { a.noise = v; }));
    sliders.append(addSlider(w, QStringLiteral("Smooth Skin"), 0, 1, 0.1, E::tens,
                                [](const Adjustments& a) { return a.smoothSkin; },
                                [](Adjustments& a, double v) { a.smoothSkin = v; }));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    // Slider i goes to row i / 2, column i % 2: Seviye at (0,0), Etki at (0,1), Noise Reduction at
    // (1,0) and Smooth Skin at (1,1).
    for (int i = 0; i < sliders.size(); ++i)
        grid->addWidget(sliders[i], i / 2, i % 2);
    column->addLayout(grid);
    m_note = textLabel(QString(), 10.5, T::Weight::regular, T::sub, true, w);
    column->addWidget(m_note);
    return w;
}

void CorrectionControls::refresh()
{
    const Adjustments a = m_a.get();
    // The preset is fetched through the callback on each refresh, so a changed preset shows
    // without rebuilding.
    const Preset preset = m_preset();
    ClassicButtonStyle::setSelected(m_fit, E::layoutSelected(a, E::Layout::fit));
    ClassicButtonStyle::setSelected(m_crop, E::layoutSelected(a, E::Layout::crop));
    ClassicButtonStyle::setSelected(m_template, E::layoutSelected(a, E::Layout::templ));
    // The nudge pad is disabled whenever PageLayout::fitMode reports that the photo is placed
    // whole.
    m_pad->setEnabled(!E::cropLocked(a, preset));
    m_rotationLine->setText(E::rotationLine(a, preset));
    // Sliders, boxes and the copies control read their own bindings; nothing is passed to them.
    for (SliderRow* s : m_sliders)
        s->refresh();
    for (YMCDBox* b : m_boxes)
        b->refresh();
    m_copies->refresh();
    {
        // Signals are blocked while the state is set, so listeners of toggled or index changes
        // hear nothing. The clicked and activated handlers above would not fire anyway.
        const QSignalBlocker block(m_auto);
        m_auto->setChecked(a.isAuto);
    }
    {
        const QSignalBlocker block(m_mode);
        // For an unknown mode string findData returns −1, which leaves the combo with no current
        // item.
        m_mode->setCurrentIndex(m_mode->findData(a.mode));
    }
    // Each radio is checked exactly when its index equals a.tone().
    const int tone = a.tone();
    for (int i = 0; i < m_tones.size(); ++i) {
        const QSignalBlocker block(m_tones[i]);
        m_tones[i]->setChecked(i == tone);
    }
    m_note->setText(E::modeNote(a));
}
