/*
 * Shows, for each paper type in Media::allCases(), whether a printer ICC profile is found, using a
 * coloured dot and a status line. The constructor builds one panel per media value and keeps three
 * parallel lists, marks, status labels and found flags, all indexed in media order. refresh()
 * looks up each media with ICC::profileURL against the folders given at construction and rewrites
 * the dot, the text and the flag. It runs at the end of construction, on every show, and on the
 * printer and profile change signals; rows() reads the results back.
 */
#include "ui/settings/ICCView.h"

#include "app/AppState.h"
#include "model/Media.h"
#include "ui/shell/Actions.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/WindowText.h"
#include "ui/shell/Windows.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Paints a filled 10×10 logical-pixel circle on a transparent pixmap. The pixmap is allocated at
// the size times dpr and then tagged with that ratio, so it stays sharp on dense screens; for
// example, dpr 2 gives 20×20 device pixels that paint as 10×10.
QPixmap dot(const QColor& color, qreal dpr)
{
    QPixmap pm(QSize(10, 10) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(0, 0, 10, 10));
    return pm;
}

// Status text used in place of a path when the lookup for a media returns nothing.
const QString kMissing = QStringLiteral("Bulunamadı — Epson bilgisayar sürücüsünü yeniden kurun (o zamana kadar sRGB "
                                        "ile basılır)");

} // namespace

ICCView::ICCView(AppState& state, ICC::Folders folders, QWidget* parent)
    : QWidget(parent), m_folders(std::move(folders))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(10);
    layout->addWidget(windowText(QStringLiteral("Epson SL-D700 — ICC Renk Profilleri"), 15));
    layout->addWidget(windowText(QStringLiteral("Kaynak JPEG renkleri sRGB olarak korunur. Baskıda seçilen Epson kâğıt "
                                                "profiline tek dönüşüm yapılır. Fiziksel eşleşme ekran kalibrasyonu, "
                                                "kâğıt ve mürekkebe de bağlıdır."),
                                 12, T::text, T::Weight::regular, true));

    // The mark, the status label and the flag are appended in the same pass, so index i in
    // m_marks, m_status and m_found refers to the same media.
    for (const Media& media : Media::allCases()) {
        const QString m = media.rawValue();
        auto* panel = new QWidget;
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, T::group);
        panel->setPalette(pal);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(10);
        auto* mark = new QLabel;
        // The label is 14 px tall, not 10, to hold the dot that refresh() draws 4 px down so it
        // lines up with the first text line.
        mark->setFixedSize(10, 14);
        mark->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
        row->addWidget(mark, 0, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(windowText(QStringLiteral("Photo Paper (") + m + QLatin1Char(')'), 13, T::text,
                                    T::Weight::semibold));
        lines->addWidget(windowText(QStringLiteral("EPSON SL-D700 Photo Paper (") + m + QStringLiteral(").icc"), 11));
        QLabel* status = windowText(QString(), 11, T::text, T::Weight::regular, true);
        lines->addWidget(status);
        row->addLayout(lines, 1);
        layout->addWidget(panel);
        m_marks.append(mark);
        m_status.append(status);
        // The flag stays false until refresh() runs its first lookup a few lines below.
        m_found.append(false);
    }

    layout->addWidget(windowText(QStringLiteral("ICC Proof yalnızca önizlemedir; fiziksel prova baskı kontrolü için "
                                                "kalır."),
                                 11, T::text, T::Weight::regular, true));
    layout->addStretch(1);
    QPushButton* tool = ClassicButtonStyle::button(QStringLiteral("Epson Bakım Aracı"));
    QPushButton* close = ClassicButtonStyle::button(QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(tool);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(tool, &QPushButton::clicked, this, [] { Actions::openMaintenanceTool(); });
    connect(close, &QPushButton::clicked, this, [] { Windows::close(QStringLiteral("icc")); });

    // The refresh may change the printer kind, whose profiles are searched.
    connect(&state, &AppState::printerChanged, this, &ICCView::refresh);
    // A profile change also triggers a re-search, so the dots follow whichever profile is now
    // active.
    connect(&state, &AppState::profileChanged, this, &ICCView::refresh);
    // The first lookup runs at construction, so rows() and the labels carry results before the
    // window is ever shown.
    refresh();
}

// The lookup runs again on every show, so a profile installed while the window was hidden appears
// the next time it opens.
void ICCView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void ICCView::refresh()
{
    const QList<Media>& media = Media::allCases();
    const qreal dpr = devicePixelRatioF();
    // The loop stops at the shorter of the media list and the built rows, so it never indexes past
    // what the constructor appended.
    for (int i = 0; i < media.size() && i < m_status.size(); ++i) {
        const std::optional<QString> url = ICC::profileURL(media[i].rawValue(), m_folders);
        m_found[i] = url.has_value();
        // The mark sits 4 px below the top of the first line.
        QPixmap mark(QSize(10, 14) * dpr);
        mark.setDevicePixelRatio(dpr);
        mark.fill(Qt::transparent);
        {
            QPainter p(&mark);
            // The 10 px dot drawn at y 4 fills rows 4 to 13 of the 14 px mark, with T::go when a
            // profile is found and T::stop otherwise.
            p.drawPixmap(QPointF(0, 4), dot(url ? T::go : T::stop, dpr));
        }
        m_marks[i]->setPixmap(mark);
        m_status[i]->setText(url ? QStringLiteral("Kurulu · ") + *url : kMissing);
    }
}

// Returns one Row per status label, in media order. The text is read from the label, so it
// reflects the most recent refresh().
QList<ICCView::Row> ICCView::rows() const
{
    QList<Row> out;
    for (int i = 0; i < m_status.size(); ++i)
        out.append(Row{m_found[i], m_status[i]->text()});
    return out;
}
