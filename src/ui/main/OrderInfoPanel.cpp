/*
 * Shows the selected order as a heading, with a one-line message and a preview button, above a
 * three-by-three grid of labels and read-only fields. refresh rebuilds all nine values from
 * shownOrder whenever orders, selection or settings change, and the preview button opens that same
 * order in the editor. elideMessage cuts the message to the heading's width by reading the full
 * text back from the tooltip, so it runs again after each layout pass and resize. The panel paints
 * its own rounded background.
 */
#include "ui/main/OrderInfoPanel.h"

#include "app/AppState.h"
#include "model/TextHelpers.h"
#include "ui/shell/Actions.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/FieldLabel.h"
#include "ui/controls/ReadField.h"
#include "ui/controls/T.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {

// Zero shows as "N", a positive step gets a plus sign and a negative one keeps its minus: 2 gives
// "+2" and -1 gives "-1".
QString step(qint64 v)
{
    if (v == 0)
        return QStringLiteral("N");
    return (v > 0 ? QStringLiteral("+") : QString()) + QString::number(v);
}

QLabel* label(const QString& text, double size, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(T::font(size));
    return l;
}

} // namespace

QString OrderInfoPanel::corrText(const Order& order)
{
    if (order.photos.isEmpty())
        return {};
    const Adjustments& a = order.photos.first().adjustments;
    // The photo's sharpness and the preset's sharpness are added and the fraction is dropped: 1.7
    // + 0.5 gives 2, and -1.5 + 0.2 gives -1.
    const double sum = std::trunc(a.sharpness + order.preset.sharpness);
    // Out of the whole-number range the sum is shown as "—".
    const bool usable = std::isfinite(sum) && std::abs(sum) < 9.0e15;
    const QString sharp = usable ? QString::number(qint64(sum)) : QStringLiteral("—");
    QString text = QStringLiteral("Y:") + step(a.y) + QStringLiteral(" M:") + step(a.m) + QStringLiteral(" C:")
                   + step(a.c) + QStringLiteral(" D:") + step(a.d) + QStringLiteral(" Sharpness:") + sharp;
    if (a.isAuto)
        text += QStringLiteral(" · Oto");
    return text;
}

OrderInfoPanel::OrderInfoPanel(AppState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);

    auto* heading = new QHBoxLayout;
    heading->addWidget(label(QStringLiteral("Order Info.:"), 12, this));
    m_message = label(QString(), 11, this);
    // The message owns the flexible space whether it shows or not, so the
    // heading holds still as orders with and without a message are chosen.
    QSizePolicy flexible(QSizePolicy::Ignored, QSizePolicy::Preferred);
    flexible.setRetainSizeWhenHidden(true);
    m_message->setSizePolicy(flexible);
    heading->addWidget(m_message, 1);
    heading->addWidget(label(QStringLiteral("Order Preview"), 12, this));
    m_preview = ClassicButtonStyle::symbolButton(QStringLiteral("doc.text.magnifyingglass"), QColor(), this);
    m_preview->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The order is looked up at click time, so a row that has left the table opens nothing.
    connect(m_preview, &QPushButton::clicked, this, [this] {
        if (const std::optional<Order> o = shownOrder())
            Actions::editor(m_state, *o, true);
    });
    heading->addWidget(m_preview);
    column->addLayout(heading);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    const QStringList labels[3] = {
        {QStringLiteral("Preset:"), QStringLiteral("Satış:"), QStringLiteral("Number of Copies:")},
        {QStringLiteral("Corr. Value:"), QStringLiteral("Date Accepted:"), QStringLiteral("CD/DVD Copies:")},
        {QStringLiteral("Comment:"), QStringLiteral("Delivery Date:"), QStringLiteral("Index Copies:")},
    };
    // Minimum label widths for each grid column, the same for all three rows.
    const int labelWidths[3] = {82, 92, 120};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The widths were laid out for a narrower face: a label keeps
            // to one line.
            const int fit = QFontMetrics(T::font(12)).horizontalAdvance(labels[r].at(c)) + 4;
            // A label gets the larger of its column's width and its measured text plus 4 pixels: a
            // text measuring 130 in column 2 gets 134 instead of 120.
            auto* l = new FieldLabel(labels[r].at(c), std::max(labelWidths[c], fit), this);
            // The label at row 0, column 1 is kept so refresh can switch its text with the pricing
            // setting.
            if (r == 0 && c == 1)
                m_saleLabel = l;
            auto* f = new ReadField(QString(), this);
            // The fields in columns 1 and 2 are fixed at 130 and 46 pixels; the field in column 0
            // takes the stretch set on grid column 1.
            if (c == 1)
                f->setFixedWidth(130);
            if (c == 2)
                f->setFixedWidth(46);
            grid->addWidget(l, r, 2 * c);
            grid->addWidget(f, r, 2 * c + 1);
            // Fields are appended row by row, so field r*3+c matches the indices that refresh and
            // values use.
            m_fields << f;
        }
    }
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    connect(&state, &AppState::ordersChanged, this, &OrderInfoPanel::refresh);
    connect(&state, &AppState::selectionChanged, this, &OrderInfoPanel::refresh);
    connect(&state, &AppState::settingsChanged, this, &OrderInfoPanel::refresh);
    refresh();
}

QString OrderInfoPanel::secondLabel() const { return m_saleLabel->text(); }

QStringList OrderInfoPanel::values() const
{
    QStringList out;
    for (const ReadField* f : m_fields)
        out << f->text();
    return out;
}

// The selected order while the order table lists it: one that completed or
// was cancelled has left the table, and the panel empties as its row did.
std::optional<Order> OrderInfoPanel::shownOrder() const
{
    std::optional<Order> o = m_state.selectedOrder();
    if (o && !o->state.isActive())
        return std::nullopt;
    return o;
}

void OrderInfoPanel::refresh()
{
    const std::optional<Order> o = shownOrder();
    const bool pricing = m_state.pricing();
    m_saleLabel->setText(pricing ? QStringLiteral("Satış:") : QStringLiteral("Paper:"));
    m_preview->setEnabled(o.has_value());
    const QString dash = QStringLiteral("—");
    // Nine values in grid order. CD/DVD copies (5), delivery date (7) and index copies (8) start
    // as a dash and the rest as empty text, which is what shows when no order is selected.
    QStringList v(9);
    v[5] = dash;
    v[7] = dash;
    v[8] = dash;
    if (o) {
        v[0] = o->preset.name + QStringLiteral(" · ") + o->preset.sizeText();
        if (pricing) {
            // A sale shows once it is priced or set by hand, with a paid note when paid; otherwise
            // a placeholder text shows.
            v[1] = (o->priced || o->manualPrice)
                       ? fmtMoney(o->sale, m_state.currency()) + (o->paid ? QStringLiteral(" · ödendi") : QString())
                       : QStringLiteral("fiyat girilmedi");
        } else {
            v[1] = o->preset.media + QStringLiteral(" · ")
                   + (o->preset.quality < 2 ? QStringLiteral("Standard") : QStringLiteral("Quality"));
        }
        v[2] = QString::number(o->totalSheets());
        v[3] = corrText(*o);
        v[4] = o->approvedAt ? trDate(*o->approvedAt) : QString();
        QStringList parts;
        // Only the non-empty contact parts are joined: a customer and a comment alone give
        // "customer · comment".
        for (const QString& s : {o->customer, o->company, o->phone, o->comment})
            if (!s.isEmpty())
                parts << s;
        v[6] = parts.join(QStringLiteral(" · "));
        if (o->deliveryDate)
            v[7] = trDate(*o->deliveryDate);
    }
    for (int i = 0; i < 9; ++i) {
        m_fields.at(i)->setText(v.at(i));
        // The tooltip repeats the value so a text cut off by a narrow field can still be read.
        m_fields.at(i)->setToolTip(v.at(i));
    }
    const bool showMessage = o && !o->message.isEmpty();
    m_message->setVisible(showMessage);
    if (showMessage) {
        QPalette pal = m_message->palette();
        // A failed order's message takes the stop colour; any other takes the subdued one.
        pal.setColor(QPalette::WindowText, o->state == OrderState::failed ? T::stop : T::sub);
        m_message->setPalette(pal);
        // The tooltip has to be set before elideMessage runs, because elideMessage cuts the text
        // it reads from the tooltip.
        m_message->setToolTip(o->message);
        elideMessage();
        // Once the heading has laid the label out anew.
        QTimer::singleShot(0, this, &OrderInfoPanel::elideMessage);
    }
}

// One line, cut off at the end to the width the heading leaves it.
void OrderInfoPanel::elideMessage()
{
    const QString full = m_message->toolTip();
    // A negative width, before the label is laid out, counts as zero.
    m_message->setText(m_message->fontMetrics().elidedText(full, Qt::ElideRight, std::max(0, m_message->width())));
}

void OrderInfoPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_message->isVisible())
        QTimer::singleShot(0, this, &OrderInfoPanel::elideMessage);
}

void OrderInfoPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A rectangle with 4-pixel rounded corners over the whole panel, filled with the group colour.
    path.addRoundedRect(QRectF(rect()), 4, 4);
    p.fillPath(path, T::group);
}
