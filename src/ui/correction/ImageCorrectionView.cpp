/*
 * Builds and runs the correction window for one photo. The original sits on the left; on the right
 * is a stacked area holding the crop canvas, the printed page, a message or a busy spinner, with a
 * zoom bar under it, then the correction controls and the Close/Confirm bar. Every edit goes
 * through setAdjustments(), which stores m_a, calls refresh() to sync all widgets, and starts a
 * background prepared render only when something besides zoom and pan changed. render() tags each
 * request with a token so only the newest answer is taken. The draft changes only in confirm().
 */
#include "ui/correction/ImageCorrectionView.h"

#include "app/Background.h"
#include "app/AppState.h"
#include "app/OrderDraft.h"
#include "app/PreviewRender.h"
#include "app/PreviewSlot.h"
#include "render/ICC.h"
#include "render/Renderer.h"
#include "store/Storage.h"
#include "ui/shell/Actions.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/correction/CorrectionControls.h"
#include "ui/correction/CorrectionEdits.h"
#include "ui/correction/CropEditor.h"
#include "ui/correction/ImagePane.h"
#include "ui/controls/Section.h"
#include "ui/controls/T.h"
#include "ui/controls/TextLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QThreadPool>
#include <QVBoxLayout>
#include <cmath>

namespace E = CorrectionEdits;

namespace {

constexpr QColor kOriginalFill = colorFromHex(0xB4B9BF);
constexpr QColor kModifiedFill = colorFromHex(0x9AA0A7);
// The slider maps 0…3000 linearly onto zoom 1…4, so one unit is 0.001 of zoom.
constexpr int kZoomSteps = 3000; // slider units between zoom 1 and 4

QWidget* filled(QWidget* w, QColor color)
{
    // Autofill must be on for the palette's Window colour to be painted behind the widget;
    // returning w lets the call be used inline.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    return w;
}

// The correction with the crop's zoom and pan left out: what the prepared
// preview depends on.
Adjustments renderKey(Adjustments a)
{
    // Comparing two corrections through this key tells setAdjustments() whether a new prepared
    // render is needed; zoom or pan alone only moves the existing image in CropEditor.
    a.zoom = 1;
    a.offsetX = 0;
    a.offsetY = 0;
    return a;
}

} // namespace

ImageCorrectionView::ImageCorrectionView(AppState& state, OrderDraft& draft, const QUuid& photoId,
                                         std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_state(state), m_draft(draft), m_id(photoId), m_close(std::move(close)),
      m_pageSlot(new PreviewSlot(this))
{
    // build() must run before the connections and refresh(), because refresh() writes into every
    // label and widget it creates.
    build();
    // Any draft change re-reads the photo by id, so a removed photo or a changed preset shows up
    // in the labels, the crop geometry and the visible page.
    connect(&draft, &OrderDraft::orderChanged, this, &ImageCorrectionView::refresh);
    connect(m_pageSlot, &PreviewSlot::changed, this, [this] {
        // A slot change that carries no image leaves the last page on screen.
        if (m_pageSlot->image()) {
            m_page = *m_pageSlot->image();
            m_pagePane->setImage(m_page);
        }
    });
    refresh();
}

std::optional<PhotoItem> ImageCorrectionView::photo() const
{
    // The search runs on every call and returns a copy, so later draft edits do not alter a result
    // already taken.
    for (const PhotoItem& p : m_draft.order().photos)
        if (p.id == m_id)
            return p;
    return std::nullopt;
}

std::optional<PrintGeometry> ImageCorrectionView::geometry() const
{
    const Order& o = m_draft.order();
    // Any exception from PrintGeometry::make becomes no geometry. refresh() shows that as the
    // message page, and render() skips its request.
    try {
        return PrintGeometry::make(o.preset, o.rollWidth, o.paper);
    } catch (...) {
        return std::nullopt;
    }
}

bool ImageCorrectionView::cropLocked() const { return E::cropLocked(m_a, m_draft.order().preset); }

QWidget* ImageCorrectionView::imageArea() const { return m_area; }

void ImageCorrectionView::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);

    auto* title = filled(new QWidget(this), T::group);
    title->setFixedHeight(26);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(8, 0, 8, 0);
    titleRow->addWidget(textLabel(QStringLiteral("Image Correction"), 12, T::Weight::regular, T::text, false, title));
    titleRow->addStretch(1);
    m_titleName = textLabel(QString(), 12, T::Weight::regular, T::text, false, title);
    titleRow->addWidget(m_titleName);
    column->addWidget(title);

    auto* images = new QHBoxLayout;
    images->setSpacing(8);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(textLabel(QStringLiteral("Original Image:"), 12, T::Weight::regular, T::text, false, this));
    m_originalPane = new ImagePane(kOriginalFill, 6, false, this);
    m_originalPane->setFixedWidth(300);
    left->addWidget(m_originalPane, 1);
    images->addLayout(left);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_modified = textLabel(QString(), 12, T::Weight::regular, T::text, false, this);
    header->addWidget(m_modified);
    header->addStretch(1);
    m_icc = new QCheckBox(QStringLiteral("ICC Proof"), this);
    m_roll = new QCheckBox(QStringLiteral("Roll Preview"), this);
    for (QCheckBox* box : {m_icc, m_roll}) {
        box->setFont(T::font(12));
        header->addWidget(box);
    }
    connect(m_icc, &QCheckBox::clicked, this, &ImageCorrectionView::setIccProof);
    connect(m_roll, &QCheckBox::clicked, this, &ImageCorrectionView::setRollPreview);
    right->addLayout(header);

    m_area = new QStackedWidget(this);
    filled(m_area, kModifiedFill);
    const Order& o = m_draft.order();
    // The crop editor reads and writes m_a through this binding, so its wheel, drag and pinch
    // edits take the same path as the controls. When no geometry can be made yet, it starts from a
    // default one, and refresh() passes the real one later.
    m_crop = new CropEditor(
        Binding<Adjustments>{[this] { return m_a; }, [this](Adjustments a) { setAdjustments(a); }},
        geometry().value_or(PrintGeometry{}), o.preset, m_area);
    m_pagePane = new ImagePane(kModifiedFill, 10, true, m_area);
    m_message = textLabel(QStringLiteral("Bu preset seçili kâğıda / ruloya sığmıyor."), 12, T::Weight::regular, Qt::white, false,
                          m_area);
    m_message->setAlignment(Qt::AlignCenter);
    m_busy = new QWidget(m_area);
    auto* busyLayout = new QVBoxLayout(m_busy);
    auto* spinner = new QProgressBar(m_busy);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(60, 8);
    busyLayout->addWidget(spinner, 0, Qt::AlignCenter);
    for (QWidget* w : {static_cast<QWidget*>(m_crop), static_cast<QWidget*>(m_pagePane),
                       static_cast<QWidget*>(m_message), m_busy})
        m_area->addWidget(w);
    right->addWidget(m_area, 1);
    right->addWidget(buildZoomBar());
    images->addLayout(right, 1);
    auto* imageRow = new QWidget(this);
    imageRow->setLayout(images);
    images->setContentsMargins(0, 0, 0, 0);
    imageRow->setFixedHeight(330);
    column->addWidget(imageRow);

    // The preset is passed as a getter, so each call sees the draft's current preset rather than
    // the one at construction.
    m_controls = new CorrectionControls(
        Binding<Adjustments>{[this] { return m_a; }, [this](Adjustments a) { setAdjustments(a); }},
        Binding<qint64>{[this] { return m_copies; }, [this](qint64 c) { setCopies(c); }},
        [this] { return m_draft.order().preset; }, this);
    auto* sections = new QHBoxLayout;
    sections->setSpacing(8);
    m_controls->trimming()->setFixedWidth(190);
    m_controls->manual()->setFixedWidth(330);
    sections->addWidget(m_controls->trimming());
    sections->addWidget(m_controls->manual());
    sections->addWidget(m_controls->automatic(), 1);
    column->addLayout(sections, 1);

    auto* buttons = new QWidget(this);
    filled(buttons, T::group);
    auto* bar = new QHBoxLayout(buttons);
    bar->setContentsMargins(8, 8, 8, 8);
    m_closeButton = ClassicButtonStyle::button(QStringLiteral("Close"), ButtonLook::classic, buttons);
    QPushButton* help = ClassicButtonStyle::button(QStringLiteral("Help"), ButtonLook::classic, buttons);
    m_footName = textLabel(QString(), 12, T::Weight::regular, T::text, false, buttons);
    m_darken = new QCheckBox(QStringLiteral("Darken Trimmed Area"), buttons);
    m_darken->setFont(T::font(12));
    // This matches CropEditor's m_darken default of true; because toggled is connected only below,
    // this initial state sends nothing to it.
    m_darken->setChecked(true);
    m_confirm = ClassicButtonStyle::button(QStringLiteral("Confirm"), ButtonLook::classicBlue, buttons);
    m_confirm->setMinimumWidth(96);
    bar->addWidget(m_closeButton);
    bar->addWidget(help);
    bar->addStretch(1);
    bar->addWidget(m_footName);
    bar->addStretch(1);
    bar->addWidget(m_darken);
    bar->addWidget(m_confirm);
    column->addWidget(buttons);

    connect(m_closeButton, &QPushButton::clicked, this, [this] { m_close(); });
    connect(help, &QPushButton::clicked, this, [this] { Actions::help(m_state); });
    connect(m_confirm, &QPushButton::clicked, this, &ImageCorrectionView::confirm);
    connect(m_darken, &QCheckBox::toggled, m_crop, &CropEditor::setDarken);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Window context lets Escape, Return and Enter act wherever focus sits inside this window.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { m_close(); });
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WindowShortcut);
        connect(enter, &QShortcut::activated, this, &ImageCorrectionView::confirm);
    }
}

QWidget* ImageCorrectionView::buildZoomBar()
{
    m_zoomBar = new QWidget(this);
    auto* row = new QHBoxLayout(m_zoomBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    QPushButton* out = ClassicButtonStyle::symbolButton(QStringLiteral("minus.magnifyingglass"), QColor(), m_zoomBar);
    QPushButton* in = ClassicButtonStyle::symbolButton(QStringLiteral("plus.magnifyingglass"), QColor(), m_zoomBar);
    out->setObjectName(QStringLiteral("zoomOut"));
    in->setObjectName(QStringLiteral("zoomIn"));
    m_zoomSlider = new QSlider(Qt::Horizontal, m_zoomBar);
    m_zoomSlider->setRange(0, kZoomSteps);
    m_zoomSlider->setFixedWidth(200);
    m_zoomPercent = textLabel(QString(), 12, T::Weight::semibold, T::text, false, m_zoomBar);
    m_zoomPercent->setFixedWidth(44);
    QPushButton* centre = ClassicButtonStyle::button(QStringLiteral("Ortala"), ButtonLook::classic, m_zoomBar);
    QPushButton* reset = ClassicButtonStyle::button(QStringLiteral("Sıfırla"), ButtonLook::classic, m_zoomBar);
    m_hint = textLabel(QString(), 11, T::Weight::regular, T::sub, false, m_zoomBar);
    row->addWidget(out);
    row->addWidget(m_zoomSlider);
    row->addWidget(in);
    row->addWidget(m_zoomPercent);
    row->addWidget(centre);
    row->addWidget(reset);
    row->addWidget(m_hint);
    row->addStretch(1);

    // The ±0.1 steps, centring and reset are computed by CorrectionEdits from the current m_a and
    // go through setAdjustments() like every other edit.
    connect(out, &QPushButton::clicked, this, [this] { setAdjustments(E::zoomedBy(m_a, -0.1)); });
    connect(in, &QPushButton::clicked, this, [this] { setAdjustments(E::zoomedBy(m_a, 0.1)); });
    connect(centre, &QPushButton::clicked, this, [this] { setAdjustments(E::centred(m_a)); });
    connect(reset, &QPushButton::clicked, this, [this] { setAdjustments(E::zoomReset(m_a)); });
    // Only the operator's moves write: showing the zoom sets the slider silently.
    connect(m_zoomSlider, &QSlider::valueChanged, this, [this](int v) {
        Adjustments a = m_a;
        // A slider value of 1500 gives zoom 1 + 3·1500/3000 = 2.5.
        a.zoom = 1 + 3.0 * v / kZoomSteps;
        setAdjustments(a);
    });
    return m_zoomBar;
}

void ImageCorrectionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Loading is done once, on the first show; later shows keep the private edits as they are.
    if (m_shown)
        return;
    m_shown = true;
    if (const std::optional<PhotoItem> p = photo()) {
        // The private copies are taken from the draft here, on first show. If the photo has
        // already left the draft, m_a and m_copies keep their defaults and render() returns
        // without a request.
        m_a = p->adjustments;
        m_copies = p->copies;
        loadOriginal(m_state.storage().assetURL(p->asset));
    }
    // Each window starts its ICC proof from the settings, whatever an earlier window chose.
    m_iccProof = m_state.settings().startWithICCProof;
    refresh();
    render();
}

void ImageCorrectionView::loadOriginal(const QString& path)
{
    inBackground<std::optional<QImage>>(
        &previewPool(), this, [path] { return Renderer::shared().thumbnail(path, 900); },
        [this](const std::optional<QImage>& image) {
            // A failed thumbnail load returns nothing and leaves the original pane empty.
            if (image) {
                m_original = *image;
                m_originalPane->setImage(m_original);
            }
        });
}

void ImageCorrectionView::setAdjustments(const Adjustments& a)
{
    // Equal corrections return early, so sending the current value again triggers no refresh or
    // render.
    if (a == m_a)
        return;
    // This is computed before m_a is overwritten. A pan changes only offsets, so the keys stay
    // equal and only the page is redone, and only if the roll preview is on. A change to any other
    // field starts a new prepared render.
    const bool newRender = !(renderKey(a) == renderKey(m_a));
    m_a = a;
    refresh();
    if (newRender)
        render();
    else if (m_rollPreview)
        renderPage();
}

void ImageCorrectionView::setCopies(qint64 copies)
{
    m_copies = copies;
    // Copies do not affect either preview, so only the controls are refreshed.
    m_controls->refresh();
}

void ImageCorrectionView::setIccProof(bool on)
{
    if (on == m_iccProof)
        return;
    m_iccProof = on;
    refresh();
    // The proof changes the preview colours, so a new prepared render is needed, and render() also
    // redoes the page when the roll preview is on.
    render();
}

void ImageCorrectionView::setRollPreview(bool on)
{
    if (on == m_rollPreview)
        return;
    m_rollPreview = on;
    refresh();
    // Turning the preview off only makes refresh() switch the stack back; turning it on requests
    // the page at once.
    if (on)
        renderPage();
}

void ImageCorrectionView::render()
{
    const std::optional<PhotoItem> p = photo();
    if (!p)
        return;
    const std::optional<PrintGeometry> g = geometry();
    if (!g)
        return;
    // Each request takes a fresh token, and acceptPrepared() drops any answer whose token is no
    // longer the latest. A slow older render therefore cannot overwrite a newer one.
    const quint64 token = ++m_token;
    // The worker captures copies of everything it needs, since m_a and the draft can change while
    // it runs.
    PhotoItem working = *p;
    working.adjustments = m_a;
    const QString path = m_state.storage().assetURL(working.asset);
    const Preset preset = m_draft.order().preset;
    const bool proof = m_iccProof;
    inBackground<std::optional<QImage>>(
        &previewPool(), this,
        [path, working, preset, geometry = *g, proof]() -> std::optional<QImage> {
            try {
                std::optional<ColorSpace> space;
                // With the proof on, a colour space is used only when ICC finds one for the
                // preset's media; otherwise the preview renders without one.
                if (proof)
                    if (auto found = ICC::colorSpace(preset.media))
                        space = found->first;
                return Renderer::shared().preparedPreview(path, working, preset, geometry, space, 1400);
            } catch (...) {
                return std::nullopt;
            }
        },
        [this, token](const std::optional<QImage>& image) { acceptPrepared(token, image); });
    // The page is requested alongside because it depends on the same correction.
    if (m_rollPreview)
        renderPage();
}

void ImageCorrectionView::acceptPrepared(quint64 token, const std::optional<QImage>& image)
{
    // A null image is dropped just like a stale one, so the crop canvas never switches to an empty
    // picture.
    if (token != m_token || !image || image->isNull())
        return;
    m_prepared = *image;
    m_crop->setImage(m_prepared);
    refresh();
}

void ImageCorrectionView::renderPage()
{
    std::optional<PhotoItem> p = photo();
    if (!p)
        return;
    // The page uses the working m_a rather than the draft's adjustments, so it shows edits that
    // are not yet confirmed.
    p->adjustments = m_a;
    const Order& o = m_draft.order();
    m_pageSlot->request(m_state.storage(), PreviewRequest{.photo = *p,
                                                          .preset = o.preset,
                                                          .roll = o.rollWidth,
                                                          .paper = o.paper,
                                                          .proof = m_iccProof,
                                                          .dpi = 90});
}

void ImageCorrectionView::confirm()
{
    // If the photo has left the draft, nothing is written and the window stays open.
    if (!photo())
        return;
    const Adjustments a = m_a;
    const QUuid id = m_id;
    // The correction goes into the photo with this id inside one draft edit. The copies follow
    // through setCopies(), and only then does the window close.
    m_draft.edit([&](Order& o) {
        for (PhotoItem& p : o.photos)
            if (p.id == id)
                p.adjustments = a;
    });
    m_draft.setCopies(id, m_copies);
    m_close();
}

void ImageCorrectionView::refresh()
{
    const std::optional<PhotoItem> p = photo();
    const QString name = p ? p->originalName : QString();
    m_titleName->setText(name);
    m_footName->setText(name);
    const Order& o = m_draft.order();
    const std::optional<PrintGeometry> g = geometry();
    const bool locked = cropLocked();
    const QString percent = E::zoomPercent(m_a.zoom);
    m_modified->setText(QStringLiteral("Modified Image:  ") + percent);
    m_zoomPercent->setText(percent);
    m_hint->setText(locked ? QStringLiteral("Sığdır / şablon modunda kırpma yok")
                           : QStringLiteral("Tekerlek: yakınlaştır · Sürükle: kaydır"));
    {
        const QSignalBlocker block(m_zoomSlider);
        // Zoom is clamped to 1…4 before mapping, so 2.5 becomes lround(0.5·3000) = 1500. The
        // blocker keeps this from emitting valueChanged and writing a correction back.
        m_zoomSlider->setValue(int(std::lround((std::clamp(m_a.zoom, 1.0, 4.0) - 1) / 3.0 * kZoomSteps)));
    }
    // The zoom bar is disabled while cropping is locked or the page preview is shown; in the page
    // preview the crop canvas is hidden.
    m_zoomBar->setEnabled(!locked && !m_rollPreview);
    {
        const QSignalBlocker block(m_icc);
        m_icc->setChecked(m_iccProof);
        // Looked up once per paper type: the search lists the profile folders.
        if (m_iccMedia != o.preset.media) {
            m_iccMedia = o.preset.media;
            m_iccFound = ICC::profileURL(o.preset.media).has_value();
        }
        // The ICC box is enabled only when a profile was found for the current paper; m_iccProof
        // itself is not cleared when it is disabled.
        m_icc->setEnabled(m_iccFound);
    }
    {
        const QSignalBlocker block(m_roll);
        m_roll->setChecked(m_rollPreview);
    }
    // Without a geometry the crop editor keeps its last one, and the message page hides it anyway.
    if (g)
        m_crop->setGeometry(*g, o.preset);
    m_crop->update();
    // Order of precedence: the roll preview first, then the crop canvas once a prepared image and
    // a geometry exist. Otherwise the busy page shows while the first render is awaited, or the
    // message when no geometry can be made.
    if (m_rollPreview)
        m_area->setCurrentWidget(m_pagePane);
    else if (!m_prepared.isNull() && g)
        m_area->setCurrentWidget(m_crop);
    else
        m_area->setCurrentWidget(g ? m_busy : static_cast<QWidget*>(m_message));
    m_controls->refresh();
}
