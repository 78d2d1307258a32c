/*
 * Builds the order editor page: the preset list on the left and, on the right, the order's fields,
 * the price rows, the template switch, comment, phone, delivery and the photo section. Controls
 * write the draft only from operator signals (textEdited, clicked, a list click or a date change
 * while a date is set), and refresh, run on every orderChanged, copies the draft back into each
 * control. refresh never causes a write: text is set only when it differs, and the date editor's
 * signals are blocked while it is set. centreOnPreset runs on each show to bring the order's
 * preset into view.
 */
#include "ui/editor/OrderSettingsPage.h"

#include "app/AppState.h"
#include "app/EditorText.h"
#include "app/OrderDraft.h"
#include "ui/controls/Box.h"
#include "ui/controls/FieldLabel.h"
#include "ui/editor/OrderPriceRows.h"
#include "ui/editor/PhotoListSection.h"
#include "ui/editor/PresetListModel.h"
#include "ui/editor/PresetRowDelegate.h"
#include "ui/controls/ReadField.h"
#include "ui/controls/T.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

namespace {

// Plain text format, so a name or preset text that looks like markup is shown exactly as stored.
QLabel* text(const QString& s, QWidget* parent, double size = 12)
{
    auto* l = new QLabel(s, parent);
    l->setFont(T::font(size));
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLineEdit* lineField(const QString& placeholder, QWidget* parent)
{
    auto* f = new QLineEdit(parent);
    f->setFont(T::font(12));
    f->setPlaceholderText(placeholder);
    return f;
}

// Writes the operator's text, exactly as typed.
void bindText(QLineEdit* field, OrderDraft& draft, QString Order::*member)
{
    // textEdited fires only for the operator's typing, not for setText, so showText in refresh
    // never writes back. The lambda holds the draft by reference, so the draft must outlive the
    // field. For example, &Order::phone makes typing "0532" set o.phone to "0532".
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [&draft, member](const QString& t) { draft.edit([&](Order& o) { o.*member = t; }); });
}

// setText moves the caret to the end and clears undo, so skipping an equal value keeps the
// operator's caret in place when their own edit comes back through refresh.
void showText(QLineEdit* field, const QString& value)
{
    if (field->text() != value)
        field->setText(value);
}

} // namespace

OrderSettingsPage::OrderSettingsPage(AppState& state, OrderDraft& draft, QWidget* parent)
    : QWidget(parent), m_state(state), m_draft(draft)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    // Preset list.
    m_presetModel = new PresetListModel(state, this);
    m_presets = new QListView(this);
    m_presets->setModel(m_presetModel);
    m_presets->setItemDelegate(new PresetRowDelegate(m_presets));
    m_presets->setUniformItemSizes(true);
    m_presets->setSelectionMode(QAbstractItemView::NoSelection);
    m_presets->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_presets->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_presets->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_presets->setStyleSheet(QStringLiteral("QListView { background: %1; border: 1px solid %2; }")
                                 .arg(T::field.name(), T::line.name()));
    connect(m_presets, &QListView::clicked, this, [this](const QModelIndex& index) {
        // Clicks do nothing while EditorText::editable says the order's state cannot be edited, or
        // when the click misses a row.
        if (!EditorText::editable(m_draft.order().state) || !index.isValid())
            return;
        // QList::value gives a default Preset for a row outside the list rather than reading past
        // its end.
        m_draft.selectPreset(m_state.presets().value(index.row()), m_state);
    });
    // The preset box keeps a fixed width of 250 and grows only vertically; the order box beside it
    // takes the remaining width.
    auto* presetBox = new Box(QStringLiteral("Preset List:"), m_presets, T::group, this);
    presetBox->setFixedWidth(250);
    presetBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(presetBox);

    // Order settings.
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // The grid has four columns: 140-wide labels in column 0, the customer name and company side
    // by side on row 1, and stretch 2:1 between columns 1 and 3.
    m_id = new ReadField(QString(), body);
    m_customer = lineField(QStringLiteral("Kişi adı ve soyadı"), body);
    m_company = lineField(QStringLiteral("Firma adı"), body);
    m_presetName = new ReadField(QString(), body);
    m_paper = text(QString(), body);
    m_quality = text(QString(), body);
    grid->addWidget(new FieldLabel(QStringLiteral("Order ID:"), 140, body), 0, 0);
    grid->addWidget(m_id, 0, 1, 1, 3);
    grid->addWidget(new FieldLabel(QStringLiteral("Kişi / Ad Soyad:"), 140, body), 1, 0);
    grid->addWidget(m_customer, 1, 1);
    grid->addWidget(text(QStringLiteral("Firma:"), body), 1, 2);
    grid->addWidget(m_company, 1, 3);
    grid->addWidget(new FieldLabel(QStringLiteral("Preset:"), 140, body), 2, 0);
    grid->addWidget(m_presetName, 2, 1, 1, 3);
    grid->addWidget(new FieldLabel(QStringLiteral("Paper Width / Length:"), 140, body), 3, 0);
    grid->addWidget(m_paper, 3, 1);
    grid->addWidget(m_quality, 3, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);

    m_tariff = new QLabel(body);
    // The price rows continue the same grid from row 4, below the four rows above, so these rows
    // must keep within rows 0 to 3. The tariff label sits under the grid.
    m_prices = new OrderPriceRows(state, draft, grid, 4, m_tariff, body);
    column->addWidget(m_tariff);

    m_template = new QCheckBox(QStringLiteral("Photoshop hazır şablonu — yerleşimi koru"), body);
    m_template->setFont(T::font(12));
    // clicked, unlike toggled, is not sent by setChecked, so refresh does not call
    // setTemplateForAll again.
    connect(m_template, &QCheckBox::clicked, this, [this](bool on) {
        m_draft.setTemplateForAll(on);
        refresh(); // without photos the box goes on showing the preset's flag
    });
    column->addWidget(m_template);
    m_templateNote = text(QString(), body, 11);
    column->addWidget(m_templateNote);

    auto* more = new QGridLayout;
    more->setHorizontalSpacing(8);
    more->setVerticalSpacing(6);
    m_comment = lineField(QString(), body);
    m_phone = lineField(QStringLiteral("05xx"), body);
    m_phone->setFixedWidth(150);
    more->addWidget(text(QStringLiteral("Comment:"), body), 0, 0);
    more->addWidget(m_comment, 0, 1);
    more->addWidget(text(QStringLiteral("Telefon:"), body), 0, 2);
    more->addWidget(m_phone, 0, 3);
    more->addWidget(text(QStringLiteral("Delivery:"), body), 1, 0);
    auto* deliveryRow = new QHBoxLayout;
    deliveryRow->setSpacing(6);
    m_delivery = new QCheckBox(body);
    m_deliveryEdit = new QDateTimeEdit(body);
    m_deliveryEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    m_deliveryEdit->setCalendarPopup(true);
    m_deliveryEdit->setFont(T::font(12));
    m_noDelivery = text(QStringLiteral("—"), body);
    deliveryRow->addWidget(m_delivery);
    deliveryRow->addWidget(m_deliveryEdit);
    deliveryRow->addWidget(m_noDelivery);
    deliveryRow->addStretch(1);
    more->addLayout(deliveryRow, 1, 1, 1, 3);
    more->setColumnStretch(1, 1);
    column->addLayout(more);
    // Ticking proposes one hour ahead (14:20 gives 15:20), unticking clears the date. The
    // resulting orderChanged runs refresh, which swaps in the editor or the dash.
    connect(m_delivery, &QCheckBox::clicked, this, [this](bool on) {
        m_draft.edit([on](Order& o) {
            if (on)
                o.deliveryDate = proposedDelivery(QDateTime::currentDateTime());
            else
                o.deliveryDate.reset();
        });
    });
    connect(m_deliveryEdit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& when) {
        // Showing a value blocks the signal: only the operator writes here.
        if (m_draft.order().deliveryDate)
            m_draft.edit([&](Order& o) { o.deliveryDate = when; });
    });

    auto* divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(T::line.name()));
    column->addWidget(divider);

    // Storage is passed through to the photo model, which turns asset names into file paths for
    // thumbnails.
    m_photos = new PhotoListSection(draft, state.storage(), body);
    column->addWidget(m_photos, 1);

    bindText(m_customer, draft, &Order::customer);
    bindText(m_company, draft, &Order::company);
    bindText(m_comment, draft, &Order::comment);
    bindText(m_phone, draft, &Order::phone);

    auto* settingsBox = new Box(QStringLiteral("Order Settings:"), body, T::group, this);
    settingsBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(settingsBox, 1);

    // Refresh on every draft change, and once now so the fields start with the draft's values.
    connect(&draft, &OrderDraft::orderChanged, this, &OrderSettingsPage::refresh);
    refresh();
}

void OrderSettingsPage::refresh()
{
    const Order& o = m_draft.order();
    m_presetModel->setHighlighted(o.preset.id);
    m_id->setText(o.id);
    m_presetName->setText(o.preset.name);
    m_paper->setText(EditorText::paperText(o.preset));
    m_quality->setText(EditorText::qualityText(o.preset));
    showText(m_customer, o.customer);
    showText(m_company, o.company);
    showText(m_comment, o.comment);
    showText(m_phone, o.phone);

    // With no photos the preset's flag is shown; otherwise only the first photo's flag is read.
    const bool templ = o.photos.isEmpty() ? o.preset.isTemplate : o.photos.first().adjustments.isTemplate;
    m_template->setChecked(templ);
    // The bleed note appears only when there are photos and the template flag is on; the preset
    // note covers every other case.
    m_templateNote->setText(!o.photos.isEmpty() && templ
                                ? QStringLiteral("Şablon tek parça basılır; kenar taşması uygulanmaz.")
                                : QStringLiteral("Ön ayarın kenar boşlukları ve kırpma ayarları uygulanır."));

    // The checkbox, the editor and the dash all follow whether the order has a delivery date.
    m_delivery->setChecked(o.deliveryDate.has_value());
    m_deliveryEdit->setVisible(o.deliveryDate.has_value());
    m_noDelivery->setVisible(!o.deliveryDate.has_value());
    // While the editor has focus its value is left alone, so a half-typed date is not replaced.
    // The blocker stops dateTimeChanged from sending the shown value back into the draft, and the
    // stored time is shown in local time.
    if (o.deliveryDate && !m_deliveryEdit->hasFocus()) {
        const QSignalBlocker quiet(m_deliveryEdit);
        m_deliveryEdit->setDateTime(o.deliveryDate->toLocalTime());
    }
}

void OrderSettingsPage::showEvent(QShowEvent* event)
{
    // The base handler runs first, then the list scrolls on every show, since the preset may have
    // changed or the list been scrolled while hidden.
    QWidget::showEvent(event);
    centreOnPreset();
}

void OrderSettingsPage::centreOnPreset()
{
    const int row = m_presetModel->rowOf(m_draft.order().preset.id);
    // rowOf gives -1 for a preset not in the list, and then the list is left where it is.
    if (row >= 0)
        m_presets->scrollTo(m_presetModel->index(row), QAbstractItemView::PositionAtCenter);
}
