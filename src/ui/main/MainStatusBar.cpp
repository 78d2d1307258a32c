/*
 * Builds the main window's status bar from AppState and keeps each part current through AppState's
 * signals. Settings, printer and profile changes refresh the printer line, the ink bars and the
 * paper picker; preset changes refresh the picker; order changes refresh the totals. The picker
 * lists sheet papers or roll widths depending on the printer profile, and choosing an entry writes
 * it to the settings and saves them at once. Each refresh method also runs once at the end of the
 * constructor, so the bar starts filled.
 */
#include "ui/main/MainStatusBar.h"

#include "app/AppState.h"
#include "app/AppVersion.h"
#include "ui/shell/Dialogs.h"
#include "ui/controls/InkBar.h"
#include "ui/controls/ReadField.h"
#include "ui/controls/T.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kInkHeight = 22;
constexpr int kLineWidth = 300;

// Creates a label in the app's font at the given point size, owned by parent.
QLabel* text(const QString& s, double size, QWidget* parent)
{
    auto* l = new QLabel(s, parent);
    l->setFont(T::font(size));
    return l;
}

} // namespace

QString MainStatusBar::printerLine(const AppState& state)
{
    // PDF mode takes precedence over any detected printer, and an empty queue counts as no
    // printer.
    if (state.settings().pdfMode)
        return QStringLiteral("PDF modu");
    if (!state.printer().queue.isEmpty())
        return state.profile().title() + QStringLiteral(" — ") + state.printer().summary();
    return QStringLiteral("Yazıcı bulunamadı");
}

QString MainStatusBar::rollText(double mm)
{
    // The value always has one decimal with a comma separator, so 152.0 becomes "152,0 mm". The C
    // locale keeps the digits independent of the system locale.
    return QLocale::c().toString(mm, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" mm");
}

bool MainStatusBar::sheetPicker(const AppState& state)
{
    const PrinterKind kind = state.profile().kind;
    // Sheet papers are offered for any profile kind that is neither a roll nor none; a none
    // profile therefore gets the roll widths.
    return !kind.isRoll() && kind != PrinterKind::none;
}

MainStatusBar::MainStatusBar(AppState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(12);

    const QIcon icon = QApplication::windowIcon();
    // The icon is added only when the application has one set.
    if (!icon.isNull()) {
        auto* image = new QLabel(this);
        image->setPixmap(icon.pixmap(40, 40));
        image->setFixedSize(40, 40);
        row->addWidget(image);
    }

    auto* name = new QVBoxLayout;
    name->setSpacing(3);
    name->addWidget(text(QStringLiteral("Kirimat · ") + appVersion(), 12, this));
    m_printer = text(QString(), 12, this);
    // The fixed size keeps the bar from resizing as the printer text changes; refreshPrinter
    // elides the text to fit.
    m_printer->setFixedSize(kLineWidth, 20);
    m_printer->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; padding: 0px 4px; color: %3; }")
                                 .arg(T::field.name(), T::line.name(), T::text.name()));
    name->addWidget(m_printer);
    row->addLayout(name);
    row->addStretch(1);

    m_inks = new QHBoxLayout;
    m_inks->setSpacing(4);
    m_inks->addWidget(text(QStringLiteral("Seviye"), 11, this));
    // This placeholder is shown only while the printer reports no inks.
    m_noInk = text(QStringLiteral("—"), 11, this);
    m_inks->addWidget(m_noInk);
    row->addLayout(m_inks);

    auto* paper = new QVBoxLayout;
    paper->setSpacing(3);
    m_pickerLabel = text(QString(), 12, this);
    m_pickerLabel->setAlignment(Qt::AlignHCenter);
    paper->addWidget(m_pickerLabel, 0, Qt::AlignHCenter);
    m_picker = new QComboBox(this);
    m_picker->setFont(T::font(12));
    paper->addWidget(m_picker, 0, Qt::AlignHCenter);
    row->addLayout(paper);
    // activated fires only when the user picks an entry, not on the setCurrentIndex calls in
    // refreshPicker, so refilling the list never saves settings.
    connect(m_picker, &QComboBox::activated, this, &MainStatusBar::choose);

    auto* totals = new QGridLayout;
    totals->setVerticalSpacing(4);
    totals->setHorizontalSpacing(8);
    m_orders = new ReadField(QString(), this);
    m_copies = new ReadField(QString(), this);
    m_orders->setFixedWidth(60);
    m_copies->setFixedWidth(60);
    totals->addWidget(text(QStringLiteral("Total Orders:"), 12, this), 0, 0);
    totals->addWidget(m_orders, 0, 1);
    totals->addWidget(text(QStringLiteral("No. of Copies:"), 12, this), 1, 0);
    totals->addWidget(m_copies, 1, 1);
    row->addLayout(totals);

    connect(&state, &AppState::settingsChanged, this, [this] {
        refreshPrinter();
        refreshPicker();
    });
    connect(&state, &AppState::printerChanged, this, [this] {
        refreshPrinter();
        refreshInks();
    });
    connect(&state, &AppState::profileChanged, this, [this] {
        refreshPrinter();
        refreshPicker();
    });
    connect(&state, &AppState::presetsChanged, this, &MainStatusBar::refreshPicker);
    connect(&state, &AppState::ordersChanged, this, &MainStatusBar::refreshTotals);
    refreshPrinter();
    refreshInks();
    refreshPicker();
    refreshTotals();
}

void MainStatusBar::refreshPrinter()
{
    const QString line = printerLine(m_state);
    // The text is elided to 10 pixels less than the label, matching the 4-pixel padding and
    // 1-pixel border on each side. The tooltip keeps the full line.
    m_printer->setText(m_printer->fontMetrics().elidedText(line, Qt::ElideRight, kLineWidth - 10));
    m_printer->setToolTip(line);
}

void MainStatusBar::refreshInks()
{
    // On every printer change the old bars are deleted and rebuilt, one for each reported ink.
    qDeleteAll(m_bars);
    m_bars.clear();
    const QList<InkLevel>& inks = m_state.printer().inks;
    m_noInk->setVisible(inks.isEmpty());
    for (const InkLevel& ink : inks) {
        auto* bar = new InkBar(ink, kInkHeight, this);
        m_inks->addWidget(bar, 0, Qt::AlignVCenter);
        bar->show();
        m_bars << bar;
    }
}

int MainStatusBar::inkCount() const { return int(m_bars.size()); }

// Refilling never writes: a stored value missing from the list shows no
// entry and stays as it is.
void MainStatusBar::refreshPicker()
{
    m_picker->clear();
    if (sheetPicker(m_state)) {
        m_pickerLabel->setText(QStringLiteral("Kâğıt (") + m_state.profile().title() + QStringLiteral(")"));
        m_picker->setFixedWidth(230);
        m_picker->addItem(QStringLiteral("Otomatik (presete göre)"), QString());
        for (const PaperSize& p : m_state.allPapers())
            m_picker->addItem(p.label + QStringLiteral(" · ") + p.sizeText(), p.name);
        m_picker->setCurrentIndex(m_picker->findData(m_state.settings().sheetPaper));
    } else {
        m_pickerLabel->setText(QStringLiteral("Photo Paper<") + m_state.defaultPreset().media + QStringLiteral(">"));
        m_picker->setFixedWidth(110);
        int current = -1;
        // The comparison is an exact double equality: the stored roll width must equal a listed
        // width to be selected, otherwise current stays -1 and nothing is shown.
        for (double w : rollWidths) {
            if (w == m_state.settings().rollWidth)
                current = m_picker->count();
            m_picker->addItem(rollText(w), w);
        }
        m_picker->setCurrentIndex(current);
    }
}

void MainStatusBar::choose(int index)
{
    // An index of -1 (no entry chosen) changes nothing.
    if (index < 0)
        return;
    // The whole settings object is copied, one field is changed, and the copy is written back.
    AppSettings s = m_state.settings();
    if (sheetPicker(m_state))
        s.sheetPaper = m_picker->itemData(index).toString();
    else
        s.rollWidth = m_picker->itemData(index).toDouble();
    m_state.setSettings(s);
    // The in-memory settings are replaced before the save runs; a failed save is reported through
    // Dialogs::guarded with its message.
    Dialogs::guarded(QStringLiteral("Ayarlar kaydedilemedi"), [this] { m_state.saveSettings(); });
}

void MainStatusBar::refreshTotals()
{
    // The copies figure sums each active order's totalSheets instead of counting orders. For
    // example, active orders of 3 and 5 sheets show 2 orders and 8 copies.
    const QList<Order> active = m_state.activeOrders();
    qint64 copies = 0;
    for (const Order& o : active)
        copies += o.totalSheets();
    m_orders->setText(QString::number(active.size()));
    m_copies->setText(QString::number(copies));
}

QString MainStatusBar::totalOrders() const { return m_orders->text(); }
QString MainStatusBar::totalCopies() const { return m_copies->text(); }

void MainStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 4, 4);
    p.fillPath(path, T::group);
}
