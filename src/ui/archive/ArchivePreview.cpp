/*
 * Shows one archived order: either a centred placeholder, or a content block with the photo area,
 * a previous/next browser and up to nine label/value detail rows. showOrder resolves the chosen
 * photo's asset path and asks ThumbnailLoader for it at kPhotoMax. A ready result is drawn at
 * once; otherwise the area waits for the loader's ready signal, which photoReady accepts only
 * while both size and path still match. The browser buttons only emit signals, and the pane
 * changes photo only through another showOrder call. The query methods read back what is visible.
 */
#include "ui/archive/ArchivePreview.h"

#include "store/Storage.h"
#include "ui/archive/ArchiveTexts.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/FieldLabel.h"
#include "ui/controls/T.h"
#include "ui/archive/ThumbnailLoader.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPhotoHeight = 280;
constexpr int kPhotoMargin = 6;
constexpr int kLabelWidth = 84;
// The detail rows are made once; a details list longer than this shows only its first nine
// entries.
constexpr int kMaxRows = 9;
const QColor kPhotoBackground = colorFromHex(0xB4B9BF);

} // namespace

// The grey photo area: the picture fitted inside a margin, or a text.
class ArchivePreview::PhotoArea : public QWidget {
public:
    explicit PhotoArea(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(kPhotoHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // setImage and setText each clear the other, so paintEvent draws at most one of them.
    void setImage(const QImage& image)
    {
        m_image = image;
        m_text.clear();
        update();
    }
    void setText(const QString& text)
    {
        m_image = QImage();
        m_text = text;
        update();
    }
    const QImage& image() const { return m_image; }
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), kPhotoBackground);
        if (!m_image.isNull()) {
            // The picture is fitted inside a 6-pixel margin keeping its aspect ratio, then
            // centred; e.g. a 1600×1200 photo in a 400×280 area gets 388×268 and is drawn at about
            // 357×268.
            const QRectF area = QRectF(rect()).adjusted(kPhotoMargin, kPhotoMargin, -kPhotoMargin, -kPhotoMargin);
            const QSizeF size = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatio);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size), m_image);
        } else if (!m_text.isEmpty()) {
            p.setPen(T::text);
            p.setFont(T::font(12));
            p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_text);
        }
    }

private:
    QImage m_image;
    QString m_text;
};

ArchivePreview::ArchivePreview(const Storage& storage, ThumbnailLoader& thumbnails, QWidget* parent)
    : QWidget(parent), m_storage(storage), m_thumbnails(thumbnails)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_placeholder = new QLabel(QStringLiteral("Listeden bir kayıt seçin."), this);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setMinimumHeight(200);
    column->addWidget(m_placeholder);

    m_content = new QWidget(this);
    auto* parts = new QVBoxLayout(m_content);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(8);
    m_photo = new PhotoArea(m_content);
    parts->addWidget(m_photo);

    m_browser = new QWidget(m_content);
    auto* browse = new QHBoxLayout(m_browser);
    browse->setContentsMargins(0, 0, 0, 0);
    m_previous = ClassicButtonStyle::button(QStringLiteral("◀"), ButtonLook::classic, m_browser);
    m_next = ClassicButtonStyle::button(QStringLiteral("▶"), ButtonLook::classic, m_browser);
    m_counter = new QLabel(m_browser);
    m_counter->setAlignment(Qt::AlignCenter);
    browse->addWidget(m_previous);
    browse->addWidget(m_counter, 1);
    browse->addWidget(m_next);
    parts->addWidget(m_browser);
    connect(m_previous, &QPushButton::clicked, this, &ArchivePreview::previousClicked);
    connect(m_next, &QPushButton::clicked, this, &ArchivePreview::nextClicked);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    for (int i = 0; i < kMaxRows; ++i) {
        auto* label = new FieldLabel(QString(), kLabelWidth, m_content);
        auto* value = new QLabel(m_content);
        value->setFont(T::font(12));
        value->setWordWrap(true);
        // The Ignored horizontal policy makes long values wrap to the column width instead of
        // widening the pane.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The label is top-aligned so it lines up with the first line of a wrapped value.
        grid->addWidget(label, i, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(value, i, 1);
        m_rows.append({label, value});
    }
    grid->setColumnStretch(1, 1);
    parts->addLayout(grid);
    column->addWidget(m_content);

    connect(&thumbnails, &ThumbnailLoader::ready, this, &ArchivePreview::photoReady);
    // The pane starts in the no-order state, so the placeholder shows before the first selection.
    showOrder(std::nullopt, 0, false, QString());
}

void ArchivePreview::showOrder(const std::optional<Order>& order, int photoIndex, bool pricing, const QString& currency)
{
    m_placeholder->setVisible(!order);
    m_content->setVisible(order.has_value());
    if (!order) {
        // A cleared path makes any later ready signal fail the match in photoReady.
        m_photoPath.clear();
        return;
    }
    const qsizetype count = order->photos.size();
    // An out-of-range index falls back to the first photo: index 5 with 3 photos shows photo 1 and
    // the counter "1 / 3".
    const int shown = photoIndex >= 0 && photoIndex < count ? photoIndex : 0;
    // With no photos, or an empty URL from storage, the missing-photo text is shown.
    m_photoPath = count > 0 ? m_storage.assetURL(order->photos.at(shown).asset) : QString();
    if (m_photoPath.isEmpty()) {
        m_photo->setText(QStringLiteral("Fotoğraf arşivde bulunamadı"));
    } else {
        const ThumbnailLoader::Result r = m_thumbnails.get(m_photoPath, kPhotoMax);
        if (r.status == ThumbnailLoader::Status::ready)
            m_photo->setImage(r.image);
        else if (r.status == ThumbnailLoader::Status::missing)
            m_photo->setText(QStringLiteral("Fotoğraf arşivde bulunamadı"));
        else
            m_photo->setText(QString()); // an empty area until the picture is made
    }

    // The browser appears only from two photos on; with one photo the counter is still set but
    // hidden.
    m_browser->setVisible(count >= 2);
    m_counter->setText(QString::number(shown + 1) + QStringLiteral(" / ") + QString::number(count));

    const QList<ArchiveTexts::Row> rows = ArchiveTexts::details(*order, pricing, currency);
    // Unused rows are hidden, not cleared; detailRows tells them apart by visibility.
    for (int i = 0; i < kMaxRows; ++i) {
        const bool used = i < rows.size();
        m_rows[i].first->setVisible(used);
        m_rows[i].second->setVisible(used);
        if (used) {
            m_rows[i].first->setText(rows.at(i).label);
            m_rows[i].second->setText(rows.at(i).value);
        }
    }
}

void ArchivePreview::photoReady(const QString& path, int max, const QImage& image)
{
    if (max != kPhotoMax || path != m_photoPath)
        return; // a photo no longer shown
    // A null picture is shown as the missing-photo text, the same as a missing status in
    // showOrder.
    if (image.isNull())
        m_photo->setText(QStringLiteral("Fotoğraf arşivde bulunamadı"));
    else
        m_photo->setImage(image);
}

QString ArchivePreview::placeholderText() const
{
    // isVisibleTo(this) judges visibility relative to the pane, so these answers hold even while
    // the pane itself is not on screen.
    return m_placeholder->isVisibleTo(this) ? m_placeholder->text() : QString();
}

QString ArchivePreview::photoText() const { return m_photo->text(); }

bool ArchivePreview::showsPhoto() const { return !m_photo->image().isNull(); }

QString ArchivePreview::counterText() const
{
    return m_browser->isVisibleTo(this) ? m_counter->text() : QString();
}

QList<QPair<QString, QString>> ArchivePreview::detailRows() const
{
    QList<QPair<QString, QString>> out;
    for (const auto& [label, value] : m_rows)
        if (label->isVisibleTo(this))
            out.append({label->text(), value->text()});
    return out;
}
