/*
 * Builds one photo's verify tile: a preview drawn from a PreviewSlot, the photo's name, four Y M C
 * D step boxes, a correction button and a copies control. The tile finds its photo in the shared
 * draft by id on every read and changes it only through the draft's edit call, so it holds no
 * separate copy of the order. Each showing of the tile requests a preview. A later draft change
 * refreshes the controls and requests a new preview only while the tile is visible and the photo
 * or the order's preset differs from the last request.
 */
#include "ui/editor/VerifyTile.h"

#include "app/AppState.h"
#include "app/OrderDraft.h"
#include "app/PreviewSlot.h"
#include "ui/shell/Actions.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/CopiesControl.h"
#include "ui/controls/ElidedLabel.h"
#include "ui/controls/T.h"
#include "ui/controls/YMCDBox.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// The preview area: the picture fitted with a soft shadow, else the
// failure in red, else a busy bar. A double click opens the correction.
class TilePreview : public QWidget {
public:
    TilePreview(PreviewSlot& slot, int height, std::function<void()> open, QWidget* parent)
        : QWidget(parent), m_slot(slot), m_height(height), m_open(std::move(open)), m_busy(new QProgressBar(this))
    {
        // The full height when the editor has room for it, less in a small window.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        // With min(height, 80), a 440-pixel preview can shrink down to 80, while a height below 80
        // stays fixed.
        setMinimumHeight(std::min(height, 80));
        setMaximumHeight(height);
        // A 0–0 range puts the bar into its indeterminate busy mode.
        m_busy->setRange(0, 0);
        m_busy->setTextVisible(false);
        m_busy->setFixedSize(48, 8);
    }

    QSize sizeHint() const override { return QSize(160, m_height); }

    void sync()
    {
        // The busy bar shows only while the slot has neither a picture nor an error message.
        m_busy->setVisible(!m_slot.image() && m_slot.error().isEmpty());
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The bar is a plain child that no layout places, so it is re-centred by hand on every
        // resize.
        m_busy->move((width() - m_busy->width()) / 2, (height() - m_busy->height()) / 2);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_open();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), colorFromHex(0xB4B9BF));
        const QRectF room = QRectF(rect()).adjusted(6, 6, -6, -6);
        // An empty optional and a null image both fall through, to the error text or to a bare
        // grey plate.
        if (const std::optional<QImage>& image = m_slot.image(); image && !image->isNull()) {
            QSizeF size = QSizeF(image->size());
            // The picture is fitted inside the 6-pixel inset with its aspect ratio kept. For
            // example, a 3000 × 2000 image in a 148 × 178 room scales to 148 × 98.67 and is
            // centred vertically.
            size.scale(room.size(), Qt::KeepAspectRatio);
            const QRectF r(room.center() - QPointF(size.width() / 2, size.height() / 2), size);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setPen(Qt::NoPen);
            // Two translucent rounded rectangles, 2 and then 1 pixel larger than the picture,
            // overlap into a shadow that is darker close to the picture's edge.
            for (int i = 2; i >= 1; --i) {
                p.setBrush(QColor(0, 0, 0, 42));
                p.drawRoundedRect(r.adjusted(-i, -i, i, i), i, i);
            }
            p.drawImage(r, *image);
        } else if (!m_slot.error().isEmpty()) {
            p.setFont(T::font(11));
            p.setPen(T::stop);
            p.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, m_slot.error());
        }
    }

private:
    PreviewSlot& m_slot;
    int m_height;
    std::function<void()> m_open;
    QProgressBar* m_busy;
};

VerifyTile::VerifyTile(AppState& state, OrderDraft& draft, const QUuid& photoId, bool tall, int height,
                       QWidget* parent)
    : QWidget(parent), m_state(state), m_draft(draft), m_id(photoId), m_tall(tall), m_slot(new PreviewSlot(this))
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, T::panel);
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    // The lambda captures this; the preview is a child of the tile, so it cannot outlive it.
    m_preview = new TilePreview(*m_slot, height, [this] { openCorrection(); }, this);
    column->addWidget(m_preview);

    m_name = new ElidedLabel(QString(), this);
    m_name->setFont(T::font(11));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setFixedHeight(18);
    m_name->setAutoFillBackground(true);
    QPalette np = m_name->palette();
    np.setColor(QPalette::Window, T::header);
    np.setColor(QPalette::WindowText, T::text);
    m_name->setPalette(np);
    column->addWidget(m_name);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addStretch(1);
    // Each step pairs a label and colour with a pointer to a member of Adjustments, so one loop
    // builds all four boxes.
    const std::tuple<QString, QColor, qint64 Adjustments::*> steps[] = {
        {QStringLiteral("Y"), yColor, &Adjustments::y},
        {QStringLiteral("M"), mColor, &Adjustments::m},
        {QStringLiteral("C"), cColor, &Adjustments::c},
        {QStringLiteral("D"), dColor, &Adjustments::d}};
    for (const auto& [label, color, field] : steps) {
        // The getter reads the live value from the draft and gives 0 once the photo has left the
        // order. The setter writes through edit, so the change lands in the shared draft.
        Binding<qint64> b{[this, field] {
                              const std::optional<PhotoItem> p = photo();
                              return p ? p->adjustments.*field : 0;
                          },
                          [this, field](qint64 v) { edit([&](PhotoItem& p) { p.adjustments.*field = v; }); }};
        auto* box = new YMCDBox(label, color, std::move(b), false, this);
        m_boxes.append(box);
        row->addWidget(box, 0, Qt::AlignVCenter);
    }
    m_brush = ClassicButtonStyle::symbolButton(QStringLiteral("paintbrush.pointed.fill"), T::accent, this);
    m_brush->setToolTip(QStringLiteral("Image Correction"));
    row->addWidget(m_brush, 0, Qt::AlignVCenter);
    m_copies = new CopiesControl(Binding<qint64>{[this] { return m_draft.copies(m_id); },
                                                 [this](qint64 v) { m_draft.setCopies(m_id, v); }},
                                 this);
    row->addWidget(m_copies, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addLayout(row);

    connect(m_brush, &QPushButton::clicked, this, &VerifyTile::openCorrection);
    // When the slot changes, the preview recomputes its busy bar and repaints.
    connect(m_slot, &PreviewSlot::changed, m_preview, &TilePreview::sync);
    connect(&draft, &OrderDraft::orderChanged, this, &VerifyTile::draftChanged);
    // The name is set here as well, because draftChanged runs only on later changes.
    if (const std::optional<PhotoItem> p = photo())
        m_name->setFullText(p->originalName);
    m_preview->sync();
}

QWidget* VerifyTile::preview() const { return m_preview; }

std::optional<PhotoItem> VerifyTile::photo() const
{
    // A linear search that returns a copy of the photo, or nullopt once the photo is no longer in
    // the order.
    for (const PhotoItem& p : m_draft.order().photos)
        if (p.id == m_id)
            return p;
    return std::nullopt;
}

void VerifyTile::edit(const std::function<void(PhotoItem&)>& change)
{
    const QUuid id = m_id;
    // Every photo carrying this id is changed. If none carries it, change is never called.
    m_draft.edit([&](Order& o) {
        for (PhotoItem& p : o.photos)
            if (p.id == id)
                change(p);
    });
}

void VerifyTile::showEvent(QShowEvent* event)
{
    // The base handler runs first. Then each showing requests a fresh preview of the photo as it
    // is at that moment.
    QWidget::showEvent(event);
    load();
}

void VerifyTile::load()
{
    const std::optional<PhotoItem> p = photo();
    if (!p)
        return;
    const Order& o = m_draft.order();
    // The photo and preset sent with this request are remembered, so draftChanged can tell whether
    // a new request is needed.
    m_loadedPhoto = p;
    m_loadedPreset = o.preset;
    // The resolution comes from dpi(): 110 in the one-photo layout, 60 otherwise.
    m_slot->request(m_state.storage(), PreviewRequest{.photo = *p,
                                                      .preset = o.preset,
                                                      .roll = o.rollWidth,
                                                      .paper = o.paper,
                                                      .proof = false,
                                                      .dpi = dpi()});
    m_preview->sync();
}

void VerifyTile::draftChanged()
{
    const std::optional<PhotoItem> p = photo();
    if (p)
        m_name->setFullText(p->originalName);
    // The boxes and the copies control re-read their values from the draft through their bindings.
    for (YMCDBox* box : m_boxes)
        box->refresh();
    m_copies->refresh();
    // A change of roll or paper alone waits for the next time the tile shows.
    if (p && isVisible() && (p != m_loadedPhoto || m_draft.order().preset != m_loadedPreset))
        load();
}

void VerifyTile::openCorrection() { Actions::correction(m_state, m_draft, m_id); }
