/*
 * Builds the editing form for the state's draft preset as four boxes in a row: print settings,
 * borders, initial correction and a stretching preview. Each control writes through
 * m_state.editDraft on user input and registers a refresher in m_refreshers that reads the draft
 * back. refresh() runs them all on draftChanged, iccProofChanged and the app's settingsChanged.
 * Refreshers block their control's signals while they set values, so showing a draft never writes
 * it back. Number fields are also watched so their unusable state is shown as the state's message.
 */
#include "ui/presets/PresetForm.h"

#include "app/AppState.h"
#include "model/Media.h"
#include "model/TextHelpers.h"
#include "ui/shell/Actions.h"
#include "ui/controls/Box.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/presets/CorrectionForm.h"
#include "ui/controls/FieldLabel.h"
#include "ui/controls/IntField.h"
#include "ui/controls/NumberField.h"
#include "ui/presets/PresetEditorState.h"
#include "ui/presets/PresetProofView.h"
#include "ui/controls/T.h"
#include "ui/presets/TariffRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QLabel* text(const QString& s, double size = 12)
{
    auto* l = new QLabel(s);
    l->setFont(T::font(size));
    return l;
}

// The preset's initial correction with its own automatic switch and strength.
Adjustments shownCorrection(const Preset& p)
{
    Adjustments a = p.initial;
    a.isAuto = p.autoCorrect;
    a.autoStrength = p.autoStrength;
    return a;
}

// Splits an edited value back apart. isAuto and autoStrength go to the preset's own fields, and
// initial keeps its previous isAuto and autoStrength. Example: with initial.isAuto false, turning
// auto on sets p.autoCorrect true while p.initial.isAuto stays false.
void takeCorrection(Preset& p, Adjustments a)
{
    p.autoCorrect = a.isAuto;
    p.autoStrength = a.autoStrength;
    a.isAuto = p.initial.isAuto;
    a.autoStrength = p.initial.autoStrength;
    p.initial = a;
}

// A column of the form's rows, `spacing` apart.
QVBoxLayout* stack(int spacing)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// A titled Box at a fixed width, so the three settings boxes do not stretch; only the preview
// takes extra room.
QWidget* fixedBox(const QString& title, QLayout* content, int width)
{
    auto* box = new Box(title, content);
    box->setFixedWidth(width);
    return box;
}

} // namespace

PresetForm::PresetForm(PresetEditorState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(printSettings(), 0, Qt::AlignTop);
    row->addWidget(borders(), 0, Qt::AlignTop);
    row->addWidget(initialCorrection(), 0, Qt::AlignTop);
    // Only the preview has stretch factor 1; the other boxes sit at the top and keep their width.
    row->addWidget(preview(), 1);
    // The table takes no focus, so a field being typed in keeps it across a
    // row click; it would then go on showing, and writing into, the wrong
    // preset. Ending its edit as losing the focus does lets it show the new one.
    connect(&state, &PresetEditorState::selectionChanging, this, [this] {
        QWidget* focused = window()->focusWidget();
        if (focused && isAncestorOf(focused))
            focused->clearFocus();
    });
    // Every refresher runs on each of these signals, and once immediately below so the form starts
    // filled.
    connect(&state, &PresetEditorState::draftChanged, this, &PresetForm::refresh);
    connect(&state, &PresetEditorState::iccProofChanged, this, &PresetForm::refresh);
    connect(&state.app(), &AppState::settingsChanged, this, &PresetForm::refresh);
    refresh();
}

// Refreshers run in the order they were registered, which is the order the boxes were built.
void PresetForm::refresh()
{
    for (const auto& r : m_refreshers)
        r();
}

// Binds a double member of Preset to a NumberField. The getter returns 0.0 while there is no
// draft; the setter writes through editDraft.
NumberField* PresetForm::numberField(double Preset::*field, int width)
{
    auto* f = new NumberField({[this, field] { return m_state.draft() ? (*m_state.draft()).*field : 0.0; },
                               [this, field](double v) { m_state.editDraft([&](Preset& p) { p.*field = v; }); }},
                              width);
    watch(f);
    return f;
}

// A field turning unusable posts the shared unusable message. Turning usable clears the message
// only if it is still that message, so any other message set in the meantime is kept.
void PresetForm::watch(NumberField* field)
{
    connect(field, &NumberField::unusableChanged, this, [this](bool unusable) {
        if (unusable)
            m_state.setMessage(NumberField::unusableMessage());
        else if (m_state.message() == NumberField::unusableMessage())
            m_state.setMessage(QString());
    });
    m_refreshers.push_back([field] { field->refresh(); });
}

// Both row lambdas share the counter r, captured by reference, so rows go down the grid in the
// order they are added. The lambdas only run while this function runs.
QWidget* PresetForm::printSettings()
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(6);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    int r = 0;
    auto addRow = [&](QWidget* label, QWidget* control) {
        grid->addWidget(label, r, 0);
        grid->addWidget(control, r, 1, Qt::AlignLeft);
        ++r;
    };
    // A checkbox row: the label column is empty, so the text may use it too.
    auto addCheck = [&](QWidget* box) {
        auto* indented = new QHBoxLayout;
        indented->setContentsMargins(0, 0, 0, 0);
        indented->addWidget(box);
        grid->addLayout(indented, r, 0, 1, 2);
        ++r;
    };
    // Items carry their data value. A user pick writes the item's data through set; the refresher
    // selects with findData. The combo is left blank (index -1) without a draft, and also when the
    // draft's value matches no item.
    auto combo = [&](const QList<std::pair<QString, QVariant>>& items, int width,
                     std::function<QVariant(const Preset&)> get, std::function<void(Preset&, const QVariant&)> set) {
        auto* c = new QComboBox;
        c->setFixedWidth(width);
        for (const auto& [label, value] : items)
            c->addItem(label, value);
        connect(c, &QComboBox::activated, this, [this, c, set](int i) {
            const QVariant v = c->itemData(i);
            m_state.editDraft([&](Preset& p) { set(p, v); });
        });
        m_refreshers.push_back([this, c, get] {
            const QSignalBlocker block(c);
            c->setCurrentIndex(m_state.draft() ? c->findData(get(*m_state.draft())) : -1);
        });
        return c;
    };
    // The qint64 counterpart of numberField, returning 0 while there is no draft.
    auto integer = [&](qint64 Preset::*field, int width) {
        auto* f = new IntField({[this, field] { return m_state.draft() ? (*m_state.draft()).*field : qint64(0); },
                                [this, field](qint64 v) { m_state.editDraft([&](Preset& p) { p.*field = v; }); }},
                               width);
        watch(f);
        return f;
    };
    // The refresher shows the box unchecked when there is no draft.
    auto check = [&](const QString& title, bool Preset::*field) {
        auto* b = new QCheckBox(title);
        b->setFont(T::font(12));
        connect(b, &QCheckBox::clicked, this, [this, field](bool on) { m_state.editDraft([&](Preset& p) { p.*field = on; }); });
        m_refreshers.push_back([this, b, field] {
            const QSignalBlocker block(b);
            b->setChecked(m_state.draft() && (*m_state.draft()).*field);
        });
        return b;
    };

    QList<std::pair<QString, QVariant>> media;
    for (Media m : Media::allCases())
        media.append({m.rawValue(), m.rawValue()});
    addRow(new FieldLabel(QStringLiteral("Paper Type")),
           combo(media, 110, [](const Preset& p) { return QVariant(p.media); },
                 [](Preset& p, const QVariant& v) { p.media = v.toString(); }));
    // Print Mode stores qint64 1 for Standard and 2 for Quality; a preset holding any other value
    // shows a blank combo.
    addRow(new FieldLabel(QStringLiteral("Print Mode")),
           combo({{QStringLiteral("Standard"), qint64(1)}, {QStringLiteral("Quality"), qint64(2)}}, 110,
                 [](const Preset& p) { return QVariant(p.quality); },
                 [](Preset& p, const QVariant& v) { p.quality = v.toLongLong(); }));
    addRow(new FieldLabel(QStringLiteral("Paper Width (mm)")), numberField(&Preset::width, 70));
    addRow(new FieldLabel(QStringLiteral("Paper Length (mm)")), numberField(&Preset::height, 70));
    addRow(new FieldLabel(QStringLiteral("Layout")),
           combo({{QStringLiteral("Crop"), QStringLiteral("Crop")}, {QStringLiteral("Fit"), QStringLiteral("Fit")}}, 90,
                 [](const Preset& p) { return QVariant(p.layout); },
                 [](Preset& p, const QVariant& v) { p.layout = v.toString(); }));
    addCheck(check(QStringLiteral("Otomatik 90° dönüş"), &Preset::autoRotate));

    // The pricing rows come and go with the pricing switch; their labels
    // carry the currency.
    auto* saleLabel = new FieldLabel(QString());
    auto* costLabel = new FieldLabel(QString());
    auto* perSheetLabel = new FieldLabel(QStringLiteral("Bir baskıdaki foto"));
    QWidget* sale = numberField(&Preset::price, 70);
    QWidget* cost = numberField(&Preset::cost, 70);
    QWidget* perSheet = integer(&Preset::photosPerSheet, 70);
    addRow(saleLabel, sale);
    addRow(costLabel, cost);
    addRow(perSheetLabel, perSheet);
    addRow(new FieldLabel(QStringLiteral("Time / sheet (sec)")), integer(&Preset::secondsPerPrint, 70));
    addCheck(check(QStringLiteral("Favorite Preset"), &Preset::favorite));

    m_tariff = ClassicButtonStyle::button(QString());
    connect(m_tariff, &QPushButton::clicked, this, &PresetForm::tariffRequested);
    // On each refresh, the labels take the app's current currency, for example "Satış / sayfa
    // (TL)" for currency "TL". The three pricing rows and the tariff button are shown only while
    // app pricing is on. The button text is built from the draft, or from a default Preset when
    // there is none.
    m_refreshers.push_back([this, saleLabel, costLabel, perSheetLabel, sale, cost, perSheet] {
        const bool pricing = m_state.app().pricing();
        const QString currency = m_state.app().currency();
        saleLabel->setText(QStringLiteral("Satış / sayfa (") + currency + QStringLiteral(")"));
        costLabel->setText(QStringLiteral("Maliyet / sayfa (") + currency + QStringLiteral(")"));
        for (QWidget* w : {static_cast<QWidget*>(saleLabel), static_cast<QWidget*>(costLabel),
                           static_cast<QWidget*>(perSheetLabel), sale, cost, perSheet, static_cast<QWidget*>(m_tariff)})
            w->setVisible(pricing);
        m_tariff->setText(TariffRows::buttonText(m_state.draft().value_or(Preset{})));
    });

    QVBoxLayout* column = stack(8);
    column->addLayout(grid);
    column->addWidget(m_tariff, 0, Qt::AlignLeft);
    // The tariff button sits under the grid; clicking it only emits tariffRequested.
    return fixedBox(QStringLiteral("Print Settings:"), column, 270);
}

// One NumberField per border, listed top, left, right, bottom, each bound to its Preset member.
QWidget* PresetForm::borders()
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(8);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const std::pair<QString, double Preset::*> rows[] = {{QStringLiteral("Top"), &Preset::top},
                                                         {QStringLiteral("Left"), &Preset::left},
                                                         {QStringLiteral("Right"), &Preset::right},
                                                         {QStringLiteral("Bottom"), &Preset::bottom}};
    int r = 0;
    for (const auto& [title, field] : rows) {
        grid->addWidget(new FieldLabel(title, 60), r, 0);
        grid->addWidget(numberField(field, 60), r, 1, Qt::AlignLeft);
        ++r;
    }
    // Each border is its own write of the draft, left, top, right, bottom.
    auto all = [this](double v) {
        for (double Preset::*field : {&Preset::left, &Preset::top, &Preset::right, &Preset::bottom})
            m_state.editDraft([&](Preset& p) { p.*field = v; });
    };
    auto* zero = ClassicButtonStyle::button(QStringLiteral("Border: 0 mm"));
    // The buttons set all four borders to 0 mm or to -1 mm.
    connect(zero, &QPushButton::clicked, this, [all] { all(0); });
    auto* bleed = ClassicButtonStyle::button(QStringLiteral("Kenarsız (−1 mm)"));
    connect(bleed, &QPushButton::clicked, this, [all] { all(-1); });
    auto* help = text(QStringLiteral("Artı değer boşluk bırakır. Eksi değer görüntüyü taşırır. "
                                     "Hazır şablonda bu kenarlar uygulanmaz."),
                      11);
    help->setWordWrap(true);

    QVBoxLayout* column = stack(8);
    column->addLayout(grid);
    column->addWidget(zero, 0, Qt::AlignLeft);
    column->addWidget(bleed, 0, Qt::AlignLeft);
    column->addWidget(help);
    column->addWidget(text(QStringLiteral("Margin Color: White")));
    return fixedBox(QStringLiteral("Border (mm):"), column, 170);
}

// The linked combo has a placeholder at index 0 with a null value, then one entry per library
// correction, with favourites starred and the name as data.
QWidget* PresetForm::initialCorrection()
{
    QVBoxLayout* column = stack(6);

    // The linked library correction; a stored name no entry has shows none.
    auto* linked = new QComboBox;
    linked->setFixedWidth(200);
    auto fill = [this, linked] {
        const QSignalBlocker block(linked);
        linked->clear();
        linked->addItem(QStringLiteral("Kayıtlı renk ayarı seç"), QVariant());
        for (const CorrectionPreset& c : m_state.app().corrections())
            linked->addItem((c.favorite ? QStringLiteral("★ ") : QString()) + c.name, c.name);
    };
    // Without a draft the combo is blank; with no linked name it shows the placeholder. Otherwise
    // it searches from index 1 for the name and stays at -1 when no entry matches.
    auto show = [this, linked] {
        const QSignalBlocker block(linked);
        const auto& d = m_state.draft();
        if (!d || !d->correctionName) {
            linked->setCurrentIndex(d ? 0 : -1);
            return;
        }
        int found = -1;
        for (int i = 1; i < linked->count() && found < 0; ++i)
            if (linked->itemData(i).toString() == *d->correctionName)
                found = i;
        linked->setCurrentIndex(found);
    };
    fill();
    // clear() in fill drops the selection, so show runs right after to pick it again for the
    // draft.
    connect(&m_state.app(), &AppState::correctionsChanged, this, [fill, show] {
        fill();
        show();
    });
    // Choosing the placeholder, or index -1, removes the link; any other index stores that entry's
    // name.
    connect(linked, &QComboBox::activated, this, [this, linked](int i) {
        const QVariant v = linked->itemData(i);
        m_state.editDraft([&](Preset& p) {
            p.correctionName = i <= 0 ? std::nullopt : std::optional<QString>(v.toString());
        });
    });
    m_refreshers.push_back(show);
    column->addWidget(linked);

    auto* edit = ClassicButtonStyle::button(QStringLiteral("Renk ayarlarını düzenle"));
    connect(edit, &QPushButton::clicked, this, [this] { Actions::corrections(m_state.app()); });
    column->addWidget(edit, 0, Qt::AlignLeft);

    // The preset keeps its own automatic switch and strength beside the
    // correction it hands to new photos; the form shows them as one.
    auto* correction = new CorrectionForm(
        [this]() -> std::optional<Adjustments> {
            const auto& d = m_state.draft();
            return d ? std::optional<Adjustments>(shownCorrection(*d)) : std::nullopt;
        },
        [this](const std::function<void(Adjustments&)>& change) {
            m_state.editDraft([&](Preset& p) {
                Adjustments a = shownCorrection(p);
                change(a);
                takeCorrection(p, a);
            });
        },
        this);
    m_refreshers.push_back([correction] { correction->refresh(); });
    // The form's steps come first, then the Sharpness row, then the automatic controls.
    column->addWidget(correction->steps());

    auto* sharp = new QHBoxLayout;
    sharp->setSpacing(6);
    sharp->addWidget(new FieldLabel(QStringLiteral("Sharpness"), 70));
    sharp->addWidget(numberField(&Preset::sharpness, 50));
    sharp->addStretch();
    column->addLayout(sharp);

    column->addWidget(correction->automatic());

    return fixedBox(QStringLiteral("Initial Correction Value:"), column, 260);
}

// Picking a sample and the proof view go through the state. Of the checkboxes, only the template
// box writes the preset; the ICC box sets the state's proof switch.
QWidget* PresetForm::preview()
{
    QVBoxLayout* column = stack(6);
    auto* pick = ClassicButtonStyle::button(QStringLiteral("Fotoğraf seç"));
    connect(pick, &QPushButton::clicked, this, [this] { m_state.pickSample(); });
    column->addWidget(pick, 0, Qt::AlignRight);
    column->addWidget(new PresetProofView(m_state), 1);

    auto* size = text(QString(), 11);
    auto* templ = new QCheckBox(QStringLiteral("Photoshop hazır şablonu"));
    templ->setFont(T::font(12));
    connect(templ, &QCheckBox::clicked, this, [this](bool on) { m_state.editDraft([&](Preset& p) { p.isTemplate = on; }); });
    auto* icc = new QCheckBox(QStringLiteral("Epson ICC Proof"));
    icc->setFont(T::font(12));
    connect(icc, &QCheckBox::clicked, this, [this](bool on) { m_state.setIccProof(on); });
    auto* roll = text(QString(), 11);
    // The size line is shown only with a draft. The ICC box is enabled only when the state reports
    // ICC as available. The roll line appears only when rollLayout() has a value, and it shows the
    // settings' roll width beside the layout's page height.
    m_refreshers.push_back([this, size, templ, icc, roll] {
        const auto& d = m_state.draft();
        size->setVisible(d.has_value());
        if (d)
            size->setText(fmtMM(d->width) + QStringLiteral(" × ") + fmtMM(d->height)
                          + QStringLiteral(" mm · Fotoğraf seçerek prova yapın"));
        {
            const QSignalBlocker block(templ);
            templ->setChecked(d && d->isTemplate);
        }
        {
            const QSignalBlocker block(icc);
            icc->setChecked(m_state.iccProof());
        }
        icc->setEnabled(m_state.iccAvailable());
        const auto layout = m_state.rollLayout();
        roll->setVisible(layout.has_value());
        if (layout)
            roll->setText(fmtMM(m_state.app().settings().rollWidth) + QStringLiteral(" mm rulo eni × ")
                          + fmtMM(layout->pageH) + QStringLiteral(" mm kesim"));
    });
    column->addWidget(size);
    column->addWidget(templ);
    column->addWidget(icc);
    column->addWidget(roll);
    auto* box = new Box(QStringLiteral("Print Preview"), column);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return box;
}
