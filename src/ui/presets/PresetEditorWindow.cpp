/*
 * Builds the preset list editor around a PresetEditorState, created here with dialog callbacks,
 * and a PresetTableModel that reads from it. The window has a title band, a fixed-height table
 * with a side panel of filters and action buttons, a name band, a stack that shows either a hint
 * or the PresetForm, and a bottom band. Every user action goes straight to a state slot. The
 * window reads results back only in refresh(), which runs on draftChanged, messageChanged and the
 * app's presetsChanged, so labels, the name field and enabled states always follow the current
 * draft.
 */
#include "ui/presets/PresetEditorWindow.h"

#include "app/AppState.h"
#include "model/Media.h"
#include "ui/shell/Actions.h"
#include "ui/shell/Dialogs.h"
#include "ui/controls/Box.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/presets/PresetEditorState.h"
#include "ui/presets/PresetForm.h"
#include "ui/presets/PresetTableModel.h"
#include "ui/presets/PriceTariffSheet.h"
#include "ui/controls/T.h"
#include "ui/shell/Windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Makes a label whose font comes from T::font at the given size, 12 unless stated.
QLabel* text(const QString& s, double size = 12)
{
    auto* l = new QLabel(s);
    l->setFont(T::font(size));
    return l;
}

// A row on a filled band.
QWidget* band(QLayout* content)
{
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, T::group);
    w->setPalette(pal);
    w->setLayout(content);
    return w;
}

// Sets only the label's text colour, through its palette, leaving the rest of its palette as it
// was.
void colour(QLabel* label, const QColor& c)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, c);
    label->setPalette(pal);
}

// Connects the state's dialog hooks to the shell dialogs. The import and sample pickers allow one
// file each and return an empty QString when nothing was picked.
PresetEditorState::Dialogs dialogs()
{
    PresetEditorState::Dialogs d;
    d.confirm = [](const QString& title, const QString& text, const QString& ok) {
        return Dialogs::confirm(title, text, ok);
    };
    d.exportFile = [](const QString& proposed) {
        // The proposed name is placed in the Documents folder, so a proposal "a.json" opens the
        // save dialog at "<Documents>/a.json".
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return Dialogs::saveFile(QStringLiteral("Dışa aktar"), folder + QLatin1Char('/') + proposed);
    };
    d.importFile = [] {
        const QStringList files = Dialogs::openFiles(QStringLiteral("İçe aktar"), QString(),
                                                     QStringLiteral("JSON (*.json)"), false);
        return files.isEmpty() ? QString() : files.first();
    };
    d.sampleFile = [] {
        const QStringList files = Dialogs::openFiles(QStringLiteral("Fotoğraf seç"), Actions::photoPanelStart(),
                                                     Actions::imageFilter(), false);
        return files.isEmpty() ? QString() : files.first();
    };
    return d;
}

} // namespace

// m_state is built before m_model because the header declares it first; the model takes *m_state,
// so that order must stay.
PresetEditorWindow::PresetEditorWindow(AppState& state, QWidget* parent)
    : QWidget(parent), m_state(new PresetEditorState(state, dialogs(), this)),
      m_model(new PresetTableModel(*m_state, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    column->addWidget(titleRow());

    m_table = new QTableView;
    m_table->setModel(m_model);
    // The view neither selects nor edits; a click is turned into the state's select(id) below, so
    // the selection lives only in the state.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setSortingEnabled(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(24);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setFixedHeight(22);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_table->setFont(T::font(12));
    m_table->setStyleSheet(QStringLiteral(
        "QTableView { background: %1; border: 1px solid %2; }"
        "QHeaderView::section { background: %3; color: %4; border: none; border-right: 1px solid %2; padding: 0px; }")
                               .arg(T::table.name(), T::line.name(), T::header.name(), T::text.name()));
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        m_state->select(index.data(PresetTableModel::kIdRole).toLongLong());
    });
    // Column widths come from the model's column list, so they are set again after every reset;
    // the direct call covers the first layout.
    connect(m_model, &QAbstractItemModel::modelReset, this, &PresetEditorWindow::fitColumns);
    fitColumns();

    auto* listRow = new QHBoxLayout;
    listRow->setSpacing(8);
    listRow->addWidget(m_table, 1);
    listRow->addWidget(sidePanel());
    auto* listHolder = new QWidget;
    listHolder->setLayout(listRow);
    listRow->setContentsMargins(0, 0, 0, 0);
    listHolder->setFixedHeight(250);
    column->addWidget(listHolder);

    column->addWidget(nameRow());

    auto* stack = new QStackedWidget;
    auto* hint = text(QStringLiteral("Düzenlemek için listeden bir preset seçin."));
    hint->setAlignment(Qt::AlignCenter);
    hint->setMinimumHeight(300);
    // The hint sits in the stack's first page until a draft exists.
    m_stackHint = new Box(std::nullopt, hint);
    m_form = new PresetForm(*m_state);
    connect(m_form, &PresetForm::tariffRequested, this, &PresetEditorWindow::openTariff);
    stack->addWidget(m_stackHint);
    stack->addWidget(m_form);
    column->addWidget(stack, 1);
    column->addWidget(bottomRow());

    // With a draft the form is shown, otherwise the hint; the cast gives both branches of the
    // ternary the same pointer type.
    connect(m_state, &PresetEditorState::draftChanged, this, [this, stack] {
        stack->setCurrentWidget(m_state->draft() ? static_cast<QWidget*>(m_form) : m_stackHint);
        refresh();
    });
    connect(m_state, &PresetEditorState::messageChanged, this, &PresetEditorWindow::refresh);
    connect(&state, &AppState::presetsChanged, this, &PresetEditorWindow::refresh);
    // Starts on the hint and fills every label once, before any signal has fired.
    stack->setCurrentWidget(m_stackHint);
    refresh();
}

// The base handler runs first, then the state is told each time the window is shown.
void PresetEditorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_state->appear();
}

// The default preset's name label stays empty here; refresh() fills it.
QWidget* PresetEditorWindow::titleRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(text(QStringLiteral("Edit Preset List"), 13));
    row->addStretch();
    m_defaultName = text(QString());
    row->addWidget(m_defaultName);
    QWidget* w = band(row);
    w->setFixedHeight(28);
    return w;
}

// Builds the filters and the action buttons. textEdited and clicked fire only on user input, so
// filter controls never write back to the state when set from code.
QWidget* PresetEditorWindow::sidePanel()
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(text(QStringLiteral("Search Preset:")));
    auto* search = new QLineEdit;
    search->setPlaceholderText(QStringLiteral("Preset adı"));
    connect(search, &QLineEdit::textEdited, m_state, &PresetEditorState::setSearch);
    column->addWidget(search);
    auto* fav = new QCheckBox(QStringLiteral("Favorites"));
    fav->setFont(T::font(12));
    connect(fav, &QCheckBox::clicked, m_state, &PresetEditorState::setFavOnly);
    column->addWidget(fav);
    auto* mediaRow = new QHBoxLayout;
    mediaRow->addWidget(text(QStringLiteral("Paper Type")));
    auto* media = new QComboBox;
    media->addItem(QStringLiteral("All"));
    // Index 0 is "All", followed by one entry per media case; the filter gets the item's text, so
    // it receives the literal "All" for no filter.
    for (Media m : Media::allCases())
        media->addItem(m.rawValue());
    connect(media, &QComboBox::activated, this, [this, media](int i) { m_state->setMediaFilter(media->itemText(i)); });
    mediaRow->addWidget(media, 1);
    column->addLayout(mediaRow);

    auto* buttons = new QWidget;
    auto* list = new QVBoxLayout(buttons);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(5);
    // Each button is connected to a state member or to a lambda. Buttons flagged needsDraft go
    // into m_draftButtons, which refresh() enables only while a draft exists.
    auto add = [&](const QString& title, auto fn, bool needsDraft) {
        auto* b = ClassicButtonStyle::button(title);
        connect(b, &QPushButton::clicked, m_state, fn);
        list->addWidget(b, 0, Qt::AlignLeft);
        if (needsDraft)
            m_draftButtons.append(b);
        return b;
    };
    add(QStringLiteral("New"), &PresetEditorState::newPreset, false);
    add(QStringLiteral("Copy"), &PresetEditorState::copyPreset, true);
    // move(-1) moves the preset up the list and move(1) moves it down.
    add(QStringLiteral("↑ Yukarı taşı"), [this] { m_state->move(-1); }, true);
    add(QStringLiteral("↓ Aşağı taşı"), [this] { m_state->move(1); }, true);
    add(QStringLiteral("Default"), &PresetEditorState::makeDefault, true);
    // Delete is kept outside the draft list, because refresh() enables it from canDelete()
    // instead.
    m_delete = add(QStringLiteral("Delete"), &PresetEditorState::deletePreset, false);
    add(QStringLiteral("Export"), &PresetEditorState::exportPresets, false);
    add(QStringLiteral("Import"), &PresetEditorState::importPresets, false);
    list->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidget(buttons);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area and its inner page are made transparent so the Box behind them shows
    // through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    column->addWidget(scroll, 1);

    auto* box = new Box(std::nullopt, column);
    box->setFixedWidth(150);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return box;
}

// The number label is filled by refresh(); the line edit writes the draft's name on each user
// keystroke.
QWidget* PresetEditorWindow::nameRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 8, 8, 8);
    m_number = text(QString());
    row->addWidget(m_number);
    m_name = new QLineEdit;
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& name) { m_state->editDraft([&](Preset& p) { p.name = name; }); });
    row->addWidget(m_name, 1);
    row->addWidget(text(QStringLiteral("Printer Type:  EPSON SL-D700")));
    return band(row);
}

// Save can be triggered by the button or by the platform Save shortcut; both call the same state
// slot.
QWidget* PresetEditorWindow::bottomRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 8, 8, 8);
    m_message = text(QString());
    m_message->setWordWrap(true);
    row->addWidget(m_message, 1);
    auto* save = ClassicButtonStyle::button(QStringLiteral("Register / Modify"));
    connect(save, &QPushButton::clicked, m_state, &PresetEditorState::save);
    auto* shortcut = new QShortcut(QKeySequence::Save, this);
    connect(shortcut, &QShortcut::activated, m_state, &PresetEditorState::save);
    auto* close = ClassicButtonStyle::button(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, [] { Windows::close(QStringLiteral("presets")); });
    row->addWidget(save);
    row->addWidget(close);
    return band(row);
}

// Sets column i to the width of the model's i-th PCol; columns beyond that list keep their width.
void PresetEditorWindow::fitColumns()
{
    const QList<PCol>& cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i)
        m_table->setColumnWidth(i, cols.at(i).width);
}

// Brings every window-level control into line with the app and the state; it is safe to run
// repeatedly.
void PresetEditorWindow::refresh()
{
    AppState& app = m_state->app();
    // Without any presets the name is left empty, so defaultPreset() is never asked for on an
    // empty list.
    m_defaultName->setText(QStringLiteral("Default Preset:  ") + (app.presets().isEmpty() ? QString() : app.defaultPreset().name));
    const auto& d = m_state->draft();
    m_number->setText(QStringLiteral("Edit Preset:  No. ") + (d ? QString::number(d->id) : QStringLiteral("—")));
    const QString name = d ? d->name : QString();
    // The text is replaced only when it differs, so while the user types the field, and its
    // cursor, stay untouched; the blocker silences the field during the replacement.
    if (m_name->text() != name) {
        const QSignalBlocker block(m_name);
        m_name->setText(name);
    }
    m_name->setEnabled(d.has_value());
    for (QPushButton* b : m_draftButtons)
        b->setEnabled(d.has_value());
    m_delete->setEnabled(m_state->canDelete());
    const QString message = m_state->message();
    m_message->setText(message);
    // Messages beginning "Kaydedildi" are shown in T::go, and all others in T::stop.
    colour(m_message, message.startsWith(QStringLiteral("Kaydedildi")) ? T::go : T::stop);
}

// Opens the tariff sheet for the draft. It does nothing without a draft or while a sheet is
// already open. The sheet hands its result back through setDraft, and it deletes itself on close.
// Its destroyed signal clears m_sheet, so the next call can open a new sheet.
void PresetEditorWindow::openTariff()
{
    if (!m_state->draft() || m_sheet)
        return;
    auto* sheet = new PriceTariffSheet(m_state->app(), *m_state->draft(),
                                       [this](const Preset& p) { m_state->setDraft(p); }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    connect(sheet, &QObject::destroyed, this, [this] { m_sheet = nullptr; });
    sheet->open();
}
