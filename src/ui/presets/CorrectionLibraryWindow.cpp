/*
 * Lays out the correction library window over a CorrectionLibraryState: a sample preview column on
 * the left, the entry list with its buttons and an editor stack on the right, and a message row
 * with save and close at the bottom. Widgets pass user actions to the state object. The state's
 * draftChanged and messageChanged signals both run refresh(), which writes the draft back into
 * every control, and sampleChanged updates the two preview boxes. The editor combines its own
 * controls with a CorrectionForm whose refresh is one of the window's refreshers, so both show the
 * same draft.
 */
#include "ui/presets/CorrectionLibraryWindow.h"

#include "app/AppState.h"
#include "ui/shell/Actions.h"
#include "ui/shell/Dialogs.h"
#include "ui/controls/Box.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/presets/CorrectionForm.h"
#include "ui/presets/CorrectionLibraryState.h"
#include "ui/presets/CorrectionListModel.h"
#include "ui/presets/SampleImageBox.h"
#include "ui/controls/SliderFormats.h"
#include "ui/controls/SliderRow.h"
#include "ui/controls/T.h"
#include "ui/shell/Windows.h"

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

namespace {

// Label helper with the T font at the given point size, 12 by default.
QLabel* text(const QString& s, double size = 12)
{
    auto* l = new QLabel(s);
    l->setFont(T::font(size));
    return l;
}

// Asks for a single file and returns the first one, or an empty string when cancelled, which
// pickSample treats as no choice.
QString chooseSample()
{
    const QStringList files =
        Dialogs::openFiles(QStringLiteral("Select Sample Image"), Actions::photoPanelStart(), Actions::imageFilter(), false);
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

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
    // The sample column keeps its own width, and the library box takes the extra space.
    boxes->addWidget(sampleColumn(), 0, Qt::AlignTop);
    boxes->addWidget(libraryBox(), 1, Qt::AlignTop);
    column->addLayout(boxes);
    column->addStretch();
    column->addWidget(bottomRow());

    // Both signals lead to the same full refresh, since a new message also needs its colour
    // chosen.
    connect(m_state, &CorrectionLibraryState::draftChanged, this, &CorrectionLibraryWindow::refresh);
    connect(m_state, &CorrectionLibraryState::messageChanged, this, &CorrectionLibraryWindow::refresh);
    connect(m_state, &CorrectionLibraryState::sampleChanged, this, [this] {
        m_before->setImage(m_state->before());
        m_after->setImage(m_state->after());
    });
    // With no draft yet, this first refresh shows the hint page and disables the draft buttons.
    refresh();
}

void CorrectionLibraryWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs after the base handler on every show; appear() selects the first entry only when
    // nothing is selected.
    m_state->appear();
}

QWidget* CorrectionLibraryWindow::sampleColumn()
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(text(QStringLiteral("Original Image:")));
    // m_before and m_after are created here, before the constructor connects sampleChanged to
    // them.
    m_before = new SampleImageBox;
    column->addWidget(m_before);
    column->addWidget(text(QStringLiteral("Modified Image:")));
    m_after = new SampleImageBox;
    column->addWidget(m_after);
    auto* pick = ClassicButtonStyle::button(QStringLiteral("Select Sample Image"));
    connect(pick, &QPushButton::clicked, m_state, &CorrectionLibraryState::pickSample);
    column->addWidget(pick, 0, Qt::AlignLeft);
    // An untitled Box holds the column at a fixed width of 250 pixels.
    auto* box = new Box(std::nullopt, column);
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
    // Qt selection is off; a click instead passes the row's id from kIdRole to the state's select.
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
    // The star and automatic columns are fixed, name takes the remaining width and summary fits
    // its content.
    h->setSectionResizeMode(CorrectionListModel::star, QHeaderView::Fixed);
    h->setSectionResizeMode(CorrectionListModel::name, QHeaderView::Stretch);
    h->setSectionResizeMode(CorrectionListModel::summary, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(CorrectionListModel::automatic, QHeaderView::Fixed);
    m_list->setColumnWidth(CorrectionListModel::star, 20);
    m_list->setColumnWidth(CorrectionListModel::automatic, 82);
    m_list->setFixedHeight(140);
    m_list->setStyleSheet(QStringLiteral("QTableView { background: %1; border: 1px solid %2; }")
                              .arg(T::field.name(), T::line.name()));
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // A click on the row that is already selected leaves the draft untouched, because select
        // ignores an unchanged id.
        m_state->select(index.data(CorrectionListModel::kIdRole).toUuid());
    });
    column->addWidget(m_list);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    // Buttons marked needsDraft are collected so refresh() can disable them while there is no
    // draft; New always stays enabled.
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

    m_stack = new QStackedWidget;
    auto* hint = text(QStringLiteral("Listeden bir renk ayarı seçin."));
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_hint = hint;
    // The stack's two pages are the hint, shown while there is no draft, and the editor; refresh()
    // switches between them.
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
    // textEdited fires only on typing, not on setText, so refresh writing the name back does not
    // edit the draft. Each keystroke replaces the draft's name.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& name) { m_state->editDraft([&](CorrectionPreset& c) { c.name = name; }); });
    nameRow->addWidget(m_name, 1);
    column->addLayout(nameRow);

    // Routes an Adjustments change into the draft's adjustments, so CorrectionForm and the sliders
    // here edit the same draft.
    auto edit = [this](const std::function<void(Adjustments&)>& change) {
        m_state->editDraft([&](CorrectionPreset& c) { change(c.adjustments); });
    };
    // Getter for one member of the draft's adjustments, with the member type's zero value when
    // there is no draft.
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

    auto* correction = new CorrectionForm(
        [this]() -> std::optional<Adjustments> {
            const auto& d = m_state->draft();
            return d ? std::optional<Adjustments>(d->adjustments) : std::nullopt;
        },
        edit, w);
    // Adding the form's refresh to m_refreshers lets refresh() update it together with the
    // window's own controls.
    m_refreshers.push_back([correction] { correction->refresh(); });
    left->addWidget(correction->steps());

    auto slider = [&](QVBoxLayout* into, const QString& title, double Adjustments::*field, double lo, double hi,
                      double step, QString (*format)(double)) {
        auto* s = new SliderRow(title, {value(field), [edit, field](double v) { edit([&](Adjustments& a) { a.*field = v; }); }},
                                lo, hi, step, format);
        m_refreshers.push_back([s] { s->refresh(); });
        into->addWidget(s);
    };
    // Sharpness runs from 0 to 10 in steps of 1; brightness, contrast and saturation run from -1
    // to 1 in steps of 0.05.
    slider(left, QStringLiteral("Sharpness"), &Adjustments::sharpness, 0, 10, 1, SliderFormats::whole);
    slider(left, QStringLiteral("Brightness"), &Adjustments::brightness, -1, 1, 0.05, SliderFormats::hundreds);
    slider(left, QStringLiteral("Contrast"), &Adjustments::contrast, -1, 1, 0.05, SliderFormats::hundreds);
    slider(left, QStringLiteral("Saturation"), &Adjustments::saturation, -1, 1, 0.05, SliderFormats::hundreds);
    left->addStretch();

    auto* fav = new QCheckBox(QStringLiteral("Favorite Corr. Value"));
    fav->setFont(T::font(12));
    connect(fav, &QCheckBox::clicked, this,
            [this](bool on) { m_state->editDraft([&](CorrectionPreset& c) { c.favorite = on; }); });
    m_refreshers.push_back([this, fav] {
        // Signals are blocked so that setting the box never calls editDraft; the box shows
        // unchecked without a draft.
        const QSignalBlocker block(fav);
        fav->setChecked(m_state->draft() && m_state->draft()->favorite);
    });
    right->addWidget(fav);

    auto* toneRow = new QHBoxLayout;
    toneRow->addWidget(text(QStringLiteral("Color Processing")));
    auto* tone = new QComboBox;
    tone->setFixedWidth(110);
    tone->addItem(QStringLiteral("Renkli"), 0);
    tone->addItem(QStringLiteral("Siyah beyaz"), 1);
    tone->addItem(QStringLiteral("Sepya"), 2);
    // The items carry 0, 1 and 2 as data, and setTone receives that value.
    connect(tone, &QComboBox::activated, this, [tone, edit](int i) {
        const int v = tone->itemData(i).toInt();
        edit([&](Adjustments& a) { a.setTone(v); });
    });
    m_refreshers.push_back([this, tone] {
        const QSignalBlocker block(tone);
        // The refresher selects the item whose data equals tone(), or shows none (-1) without a
        // draft or when no item matches.
        tone->setCurrentIndex(m_state->draft() ? tone->findData(m_state->draft()->adjustments.tone()) : -1);
    });
    toneRow->addWidget(tone);
    toneRow->addStretch();
    right->addLayout(toneRow);

    // The form's steps row sits in the left column, and its automatic group sits below the tone
    // row on the right.
    right->addWidget(correction->automatic());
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
    // The platform's standard Save key also saves, with the shortcut parented to this window.
    auto* shortcut = new QShortcut(QKeySequence::Save, this);
    connect(shortcut, &QShortcut::activated, m_state, &CorrectionLibraryState::save);
    auto* close = ClassicButtonStyle::button(QStringLiteral("Close"));
    // Closing goes through Windows by the key "corrections", not through this widget directly.
    connect(close, &QPushButton::clicked, this, [] { Windows::close(QStringLiteral("corrections")); });
    row->addWidget(save);
    row->addWidget(close);
    return w;
}

void CorrectionLibraryWindow::refresh()
{
    const auto& d = m_state->draft();
    // Switches to the editor page while there is a draft and to the hint otherwise.
    m_stack->setCurrentWidget(d ? m_editor : m_hint);
    for (QPushButton* b : m_draftButtons)
        b->setEnabled(d.has_value());
    const QString name = d ? d->name : QString();
    // The name is rewritten only when it differs, so refreshing after each keystroke does not
    // reset the text or the cursor.
    if (m_name->text() != name) {
        const QSignalBlocker block(m_name);
        m_name->setText(name);
    }
    // Runs the slider, checkbox and tone refreshers and the form's refresh, in creation order.
    for (const auto& r : m_refreshers)
        r();
    const QString message = m_state->message();
    m_message->setText(message);
    QPalette pal = m_message->palette();
    // A message starting with "Kaydedildi", the start of savedMessage(), is shown in T::go; every
    // other message, including an empty one, is shown in T::stop.
    pal.setColor(QPalette::WindowText, message.startsWith(QStringLiteral("Kaydedildi")) ? T::go : T::stop);
    m_message->setPalette(pal);
}
