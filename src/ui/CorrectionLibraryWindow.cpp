/*
 * Builds the window for editing the library of image correction presets: a sample column with
 * before and after images, a table of presets, and an editor for the selected one. All data live
 * in a CorrectionLibraryState the window owns; each editor control writes through editDraft, and
 * the state's draftChanged and messageChanged signals drive refresh, which reruns the refresher
 * closures collected while the editor was built. The checkbox and combo refreshers block their
 * control's signals so following the draft does not write back into it. Sample images arrive
 * through sampleChanged, and appear runs on every show.
 */
#include "ui/CorrectionLibraryWindow.h"

#include "app/AppState.h"
#include "model/CorrectionMode.h"
#include "ui/Actions.h"
#include "ui/Box.h"
#include "ui/ClassicButtonStyle.h"
#include "ui/CorrectionLibraryState.h"
#include "ui/CorrectionListModel.h"
#include "ui/SampleImageBox.h"
#include "ui/SliderFormats.h"
#include "ui/SliderRow.h"
#include "ui/T.h"
#include "ui/Windows.h"
#include "ui/YMCDBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Label in the theme font at `size`, 12 unless given.
QLabel* text(const QString& s, double size = 12)
{
    auto* l = new QLabel(s);
    l->setFont(T::font(size));
    return l;
}

// Handed to the state as its way of asking for a sample: one file, starting where the photo panel
// starts; an empty string on cancel.
QString chooseSample()
{
    const QStringList files =
        Actions::openFiles(QStringLiteral("Select Sample Image"), Actions::photoPanelStart(), Actions::imageFilter(), false);
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

// m_model is built over *m_state, so m_state has to be initialized first, which follows member
// declaration order.
CorrectionLibraryWindow::CorrectionLibraryWindow(AppState& state, QWidget* parent)
    : QWidget(parent), m_state(new CorrectionLibraryState(state, chooseSample, this)),
      m_model(new CorrectionListModel(*m_state, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->addWidget(text(QStringLiteral("Edit Image Correction Values"), 14));
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(8);
    boxes->addWidget(sampleColumn(), 0, Qt::AlignTop);
    boxes->addWidget(libraryBox(), 1, Qt::AlignTop);
    column->addLayout(boxes);
    column->addStretch();
    column->addWidget(bottomRow());

    // Both signals redo the whole view; refresh reads the draft and message afresh each time
    // instead of tracking what changed.
    connect(m_state, &CorrectionLibraryState::draftChanged, this, &CorrectionLibraryWindow::refresh);
    connect(m_state, &CorrectionLibraryState::messageChanged, this, &CorrectionLibraryWindow::refresh);
    connect(m_state, &CorrectionLibraryState::sampleChanged, this, [this] {
        m_before->setImage(m_state->before());
        m_after->setImage(m_state->after());
    });
    // The first refresh shows the hint page and disables the draft buttons when the state starts
    // with no draft.
    refresh();
}

void CorrectionLibraryWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs after the base handler on every show, not only the first.
    m_state->appear();
}

QWidget* CorrectionLibraryWindow::sampleColumn()
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(text(QStringLiteral("Original Image:")));
    m_before = new SampleImageBox;
    column->addWidget(m_before);
    column->addWidget(text(QStringLiteral("Modified Image:")));
    m_after = new SampleImageBox;
    column->addWidget(m_after);
    auto* pick = ClassicButtonStyle::button(QStringLiteral("Select Sample Image"));
    connect(pick, &QPushButton::clicked, m_state, &CorrectionLibraryState::pickSample);
    column->addWidget(pick, 0, Qt::AlignLeft);
    auto* box = new Box(std::nullopt, column);
    // Fixed width keeps the sample column from growing with the window.
    box->setFixedWidth(250);
    return box;
}

QWidget* CorrectionLibraryWindow::libraryBox()
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_list = new QTableView;
    m_list->setModel(m_model);
    // The table is display only: no selection, editing or focus; clicks are read through clicked
    // and the state decides what is selected.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setShowGrid(false);
    m_list->setWordWrap(false);
    m_list->setFont(T::font(12));
    m_list->horizontalHeader()->hide();
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(22);
    QHeaderView* h = m_list->horizontalHeader();
    // Star and automatic columns stay fixed at 20 and 82, the name takes spare width and the
    // summary fits its text.
    h->setSectionResizeMode(CorrectionListModel::star, QHeaderView::Fixed);
    h->setSectionResizeMode(CorrectionListModel::name, QHeaderView::Stretch);
    h->setSectionResizeMode(CorrectionListModel::summary, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(CorrectionListModel::automatic, QHeaderView::Fixed);
    m_list->setColumnWidth(CorrectionListModel::star, 20);
    m_list->setColumnWidth(CorrectionListModel::automatic, 82);
    // At 140 high with 22-pixel rows, six full rows show before scrolling.
    m_list->setFixedHeight(140);
    m_list->setStyleSheet(QStringLiteral("QTableView { background: %1; border: 1px solid %2; }")
                              .arg(T::field.name(), T::line.name()));
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // The preset id held under kIdRole, not the row number, is what the state selects by.
        m_state->select(index.data(CorrectionListModel::kIdRole).toUuid());
    });
    column->addWidget(m_list);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    // Connects a button to a no-argument state slot; buttons that act on the current draft are
    // collected so refresh can disable them while none is selected.
    auto add = [&](const QString& title, void (CorrectionLibraryState::*fn)(), bool needsDraft) {
        auto* b = ClassicButtonStyle::button(title);
        connect(b, &QPushButton::clicked, m_state, fn);
        buttons->addWidget(b);
        if (needsDraft)
            m_draftButtons.append(b);
    };
    add(QStringLiteral("New"), &CorrectionLibraryState::newEntry, false);
    add(QStringLiteral("Copy"), &CorrectionLibraryState::copyEntry, true);
    add(QStringLiteral("Clear Values"), &CorrectionLibraryState::clearValues, true);
    add(QStringLiteral("Delete"), &CorrectionLibraryState::deleteEntry, true);
    buttons->addStretch();
    column->addLayout(buttons);

    // Hint and editor share one stack; refresh shows the editor only while a draft exists.
    m_stack = new QStackedWidget;
    auto* hint = text(QStringLiteral("Listeden bir renk ayarı seçin."));
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_hint = hint;
    // editor() fills m_refreshers, and it runs here, before the constructor's first refresh.
    m_editor = editor();
    m_stack->addWidget(m_hint);
    m_stack->addWidget(m_editor);
    column->addWidget(m_stack);

    return new Box(QStringLiteral("Image Correction Value List:"), column);
}

QWidget* CorrectionLibraryWindow::editor()
{
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(text(QStringLiteral("Image Correction Name")));
    m_name = new QLineEdit;
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& name) { m_state->editDraft([&](CorrectionPreset& c) { c.name = name; }); });
    nameRow->addWidget(m_name, 1);
    column->addLayout(nameRow);

    // The one path every value control writes by: a change to the adjustments wrapped in
    // editDraft.
    auto edit = [this](const std::function<void(Adjustments&)>& change) {
        m_state->editDraft([&](CorrectionPreset& c) { change(c.adjustments); });
    };
    // value(field) makes a getter for one Adjustments member; with no draft it returns a
    // value-initialized member, e.g. 0 for a qint64 and 0.0 for a double.
    auto value = [this](auto field) {
        return [this, field] {
            using V = std::decay_t<decltype(Adjustments().*field)>;
            return m_state->draft() ? m_state->draft()->adjustments.*field : V{};
        };
    };

    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    column->addLayout(columns);

    auto* steps = new QHBoxLayout;
    steps->setSpacing(8);
    // Four step boxes, each bound through a member pointer to one qint64 member of Adjustments.
    const std::tuple<QString, QColor, qint64 Adjustments::*> boxes[] = {
        {QStringLiteral("Y"), yColor, &Adjustments::y},
        {QStringLiteral("M"), mColor, &Adjustments::m},
        {QStringLiteral("C"), cColor, &Adjustments::c},
        {QStringLiteral("D"), dColor, &Adjustments::d}};
    for (const auto& [label, color, field] : boxes) {
        // The init-capture copies the structured binding, which a C++17 lambda cannot capture
        // directly.
        auto* b = new YMCDBox(label, color, {value(field), [edit, field = field](qint64 v) {
                                                 edit([&](Adjustments& a) { a.*field = v; });
                                             }});
        m_refreshers.push_back([b] { b->refresh(); });
        steps->addWidget(b);
    }
    steps->addStretch();
    left->addLayout(steps);

    // Makes a SliderRow bound to one double member with range lo to hi and the given step, and
    // adds its refresh to the list.
    auto slider = [&](QVBoxLayout* into, const QString& title, double Adjustments::*field, double lo, double hi,
                      double step, QString (*format)(double)) {
        auto* s = new SliderRow(title, {value(field), [edit, field](double v) { edit([&](Adjustments& a) { a.*field = v; }); }},
                                lo, hi, step, format);
        m_refreshers.push_back([s] { s->refresh(); });
        into->addWidget(s);
    };
    slider(left, QStringLiteral("Sharpness"), &Adjustments::sharpness, 0, 10, 1, SliderFormats::whole);
    // Brightness, contrast and saturation run from -1 to 1 in 0.05 steps, e.g. 0.35 is seven steps
    // above zero.
    slider(left, QStringLiteral("Brightness"), &Adjustments::brightness, -1, 1, 0.05, SliderFormats::hundreds);
    slider(left, QStringLiteral("Contrast"), &Adjustments::contrast, -1, 1, 0.05, SliderFormats::hundreds);
    slider(left, QStringLiteral("Saturation"), &Adjustments::saturation, -1, 1, 0.05, SliderFormats::hundreds);
    left->addStretch();

    auto* fav = new QCheckBox(QStringLiteral("Favorite Corr. Value"));
    fav->setFont(T::font(12));
    connect(fav, &QCheckBox::clicked, this,
            [this](bool on) { m_state->editDraft([&](CorrectionPreset& c) { c.favorite = on; }); });
    // With no draft the box shows unchecked; signals are blocked while it follows the draft.
    m_refreshers.push_back([this, fav] {
        const QSignalBlocker block(fav);
        fav->setChecked(m_state->draft() && m_state->draft()->favorite);
    });
    right->addWidget(fav);

    // Items carry their stored value as item data; the refresher selects by findData on the
    // draft's value, so no draft or a value not in the list shows no selection (index -1).
    auto combo = [&](const QString& title, int width, const QList<std::pair<QString, QVariant>>& items,
                     std::function<QVariant(const Adjustments&)> get, std::function<void(Adjustments&, const QVariant&)> set) {
        auto* row = new QHBoxLayout;
        auto* label = text(title);
        row->addWidget(label);
        auto* c = new QComboBox;
        for (const auto& [t, v] : items)
            c->addItem(t, v);
        // A width of 0 means no fixed width; the combo then takes stretch 1 in its row instead.
        if (width > 0)
            c->setFixedWidth(width);
        // activated fires only on the operator's choice, so the refresher's setCurrentIndex writes
        // nothing back.
        connect(c, &QComboBox::activated, this, [c, edit, set](int i) {
            const QVariant v = c->itemData(i);
            edit([&](Adjustments& a) { set(a, v); });
        });
        m_refreshers.push_back([this, c, get] {
            const QSignalBlocker block(c);
            c->setCurrentIndex(m_state->draft() ? c->findData(get(m_state->draft()->adjustments)) : -1);
        });
        row->addWidget(c, width > 0 ? 0 : 1);
        row->addStretch();
        right->addLayout(row);
    };
    // Tone values 0, 1 and 2 stand for the colour, black-and-white and sepia items listed here.
    combo(QStringLiteral("Color Processing"), 110,
          {{QStringLiteral("Renkli"), 0}, {QStringLiteral("Siyah beyaz"), 1}, {QStringLiteral("Sepya"), 2}},
          [](const Adjustments& a) { return QVariant(a.tone()); },
          [](Adjustments& a, const QVariant& v) { a.setTone(v.toInt()); });

    auto* autoBox = new QCheckBox(QStringLiteral("Güvenli otomatik renk / ışık"));
    autoBox->setFont(T::font(12));
    connect(autoBox, &QCheckBox::clicked, this, [edit](bool on) { edit([&](Adjustments& a) { a.isAuto = on; }); });
    m_refreshers.push_back([this, autoBox] {
        const QSignalBlocker block(autoBox);
        autoBox->setChecked(m_state->draft() && m_state->draft()->adjustments.isAuto);
    });
    right->addWidget(autoBox);

    // Mode items store each mode's rawValue; the setter stores the choice back with toString, and
    // the refresher finds it again by a.mode.
    QList<std::pair<QString, QVariant>> modes;
    for (CorrectionMode m : CorrectionMode::allCases())
        modes.append({m.title(), m.rawValue()});
    combo(QStringLiteral("Correction Mode"), 0, modes, [](const Adjustments& a) { return QVariant(a.mode); },
          [](Adjustments& a, const QVariant& v) { a.mode = v.toString(); });

    // Level is a qint64, so it has its own binding: read as a double and written truncated toward
    // zero, e.g. 2.7 becomes 2 and -2.7 becomes -2.
    auto* level = new SliderRow(QStringLiteral("Seviye"),
                                {[this] { return m_state->draft() ? double(m_state->draft()->adjustments.level) : 0.0; },
                                 [edit](double v) { edit([&](Adjustments& a) { a.level = qint64(std::trunc(v)); }); }},
                                -5, 5, 1, SliderFormats::whole);
    m_refreshers.push_back([level] { level->refresh(); });
    right->addWidget(level);
    // Strength runs from 0 to 1 in 0.05 steps and is shown as a percent.
    slider(right, QStringLiteral("Etki"), &Adjustments::autoStrength, 0, 1, 0.05, SliderFormats::percent);
    slider(right, QStringLiteral("Noise Reduction"), &Adjustments::noise, 0, 1, 0.1, SliderFormats::tens);
    slider(right, QStringLiteral("Smooth Skin"), &Adjustments::smoothSkin, 0, 1, 0.1, SliderFormats::tens);
    right->addStretch();
    return w;
}

QWidget* CorrectionLibraryWindow::bottomRow()
{
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    m_message = text(QString());
    m_message->setWordWrap(true);
    row->addWidget(m_message, 1);
    auto* save = ClassicButtonStyle::button(QStringLiteral("Register / Modify"));
    connect(save, &QPushButton::clicked, m_state, &CorrectionLibraryState::save);
    // The platform's Save key in this window saves just like the button.
    auto* shortcut = new QShortcut(QKeySequence::Save, this);
    connect(shortcut, &QShortcut::activated, m_state, &CorrectionLibraryState::save);
    auto* close = ClassicButtonStyle::button(QStringLiteral("Close"));
    // Closes by the same "corrections" key that Actions opens this window under.
    connect(close, &QPushButton::clicked, this, [] { Windows::close(QStringLiteral("corrections")); });
    row->addWidget(save);
    row->addWidget(close);
    return w;
}

void CorrectionLibraryWindow::refresh()
{
    const auto& d = m_state->draft();
    m_stack->setCurrentWidget(d ? m_editor : m_hint);
    for (QPushButton* b : m_draftButtons)
        b->setEnabled(d.has_value());
    const QString name = d ? d->name : QString();
    // setText only when the text differs, since setting a line edit's text moves its cursor, which
    // would disturb typing as each edit echoes back.
    if (m_name->text() != name) {
        const QSignalBlocker block(m_name);
        m_name->setText(name);
    }
    for (const auto& r : m_refreshers)
        r();
    const QString message = m_state->message();
    m_message->setText(message);
    QPalette pal = m_message->palette();
    // The colour is chosen from the text: a message starting with "Kaydedildi" shows in T::go, any
    // other, including an empty one, in T::stop.
    pal.setColor(QPalette::WindowText, message.startsWith(QStringLiteral("Kaydedildi")) ? T::go : T::stop);
    m_message->setPalette(pal);
}
