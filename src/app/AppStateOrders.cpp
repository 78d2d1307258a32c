// The order lifecycle outside the print queue: numbers, storing, drafts,
// confirmation, reprints and the maintenance log.

#include "app/AppState.h"

#include "app/RenderBackend.h"
#include "model/AppError.h"
#include "model/Pricing.h"
#include "model/TextHelpers.h"
#include "printer/PPD.h"
#include "printer/PrintGeometry.h"
#include "store/Storage.h"

#include <QCollator>
#include <QFileInfo>
#include <QPointer>
#include <QLocale>
#include <algorithm>

namespace {

// Builds the one prefix shared by the save notice that stays on screen and the AppError thrown to
// the caller, so both carry the same text.
QString saveFailure(const QString& reason) { return QStringLiteral("Kayıt yapılamadı: ") + reason; }

} // namespace

// Takes a number without storing an order. Example: counter 15, highest archived number 20 → n =
// 21; the counter becomes 22 and the id is "0000000021". The id stays in m_unstoredIds until
// persist stores it.
QString AppState::nextOrderID()
{
    // The archive guards the counter: a restored backup or an older settings
    // file must not hand out a number the archive already holds.
    const qint64 highest = m_storage.db().maxNumericID();
    // Whichever is larger wins, so the counter never goes backwards and never falls on a number
    // the archive already holds.
    const qint64 n = std::max(m_settings.nextOrderNumber, highest + 1);
    AppSettings s = m_settings;
    s.nextOrderNumber = n + 1;
    setSettings(s);
    // The archive guards the numbers even when the counter is not written.
    saveSettingsQuietly();
    // Zero-padded to at least 10 decimal digits, so ids of equal length compare the same way as
    // text and as numbers.
    const QString id = QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
    m_unstoredIds.insert(id);
    return id;
}

// Only a number handed out by nextOrderID and not yet stored is checked. A stored order keeps its
// id, so saving it replaces it. The in-memory list is checked first and then the archive. A clash
// gives a fresh number and emits orderRenumbered with the old and new ids.
Order AppState::withOwnNumber(const Order& order)
{
    // A draft numbered before a restore brought in an order of the same
    // number was not made from that order: storing it must not replace it.
    if (!m_unstoredIds.contains(order.id))
        return order;
    bool taken = orderById(order.id).has_value();
    if (!taken) {
        try {
            taken = m_storage.db().order(order.id).has_value();
        } catch (const std::exception&) {
            taken = true; // a fresh number costs nothing; a replaced order is lost
        }
    }
    if (!taken)
        return order;
    Order copy = order;
    copy.id = nextOrderID();
    // The receivers may change `order` itself (the editor's draft).
    const QString from = order.id;
    Q_EMIT orderRenumbered(from, copy.id);
    return copy;
}

// On failure the error text is kept for store and confirm, and m_orders is left as it was. On
// success the notice is cleared, the number stops counting as unstored, the in-memory list is
// updated and a backup is scheduled. The list therefore only ever shows a state the archive holds.
bool AppState::persist(const Order& order)
{
    try {
        m_storage.db().save(order);
    } catch (const std::exception& e) {
        m_lastSaveError = errorText(e);
        // Stays until a save succeeds: a printer notice must not hide it.
        setSaveError(saveFailure(m_lastSaveError));
        return false;
    }
    setSaveError(std::nullopt);
    m_unstoredIds.remove(order.id);
    replaceOrder(order);
    scheduleBackup();
    return true;
}

// The throwing form of persist, for callers that have no recovery of their own.
void AppState::store(const Order& order)
{
    if (!persist(order))
        throw AppError(saveFailure(m_lastSaveError));
}

// A known id is replaced in place. An unknown one goes to the front, so new orders come first in
// m_orders. ordersChanged fires in both cases.
void AppState::replaceOrder(const Order& order)
{
    auto it = std::find_if(m_orders.begin(), m_orders.end(),
                           [&](const Order& o) { return o.id == order.id; });
    if (it != m_orders.end())
        *it = order;
    else
        m_orders.prepend(order);
    Q_EMIT ordersChanged();
}

// With sortByName off, the caller's order is kept. Only file names are compared, so folders never
// change the order. Example: "img2.jpg" comes before "IMG10.jpg" because digit runs compare by
// value and case is ignored. stable_sort keeps the input order between names the collator finds
// equal.
QStringList AppState::draftOrder(const QStringList& files) const
{
    QStringList ordered = files;
    if (m_settings.sortByName) {
        // The operator's order of names (case ignored, digit runs by value) is
        // the Turkish one, whatever locale the process was started under.
        QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(ordered.begin(), ordered.end(), [&](const QString& a, const QString& b) {
            return collator.compare(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
        });
    }
    return ordered;
}

AppState::ImportedPhoto AppState::importPhoto(const QString& path) const
{
    // The size is read before importAsset, so an unreadable file throws before anything is copied
    // into storage.
    const QString name = QFileInfo(path).fileName();
    const std::optional<QSize> size = m_render->imageSize(path);
    if (!size)
        throw AppError(name + QStringLiteral(" bir fotoğraf olarak okunamadı."));
    return ImportedPhoto{m_storage.importAsset(path), name, *size};
}

// Builds a draft without storing it. Every photo gets one copy and the preset's starting
// adjustments. The comment comes from the first file's name without its last suffix: "a.b.jpg" →
// "a.b". Pricing runs last so the price covers all photos.
Order AppState::draftOf(const QString& id, const QList<ImportedPhoto>& photos, const std::optional<Preset>& preset,
                        const QString& firstFile)
{
    const Preset p = preset.value_or(defaultPreset());
    Order draft{.id = id,
                .created = now(),
                .state = OrderState::draft,
                .preset = p,
                .rollWidth = m_settings.rollWidth};
    draft.paper = paperFor(p);
    const Adjustments initial = initialAdjustments(p);
    for (const ImportedPhoto& photo : photos)
        draft.photos.append(PhotoItem{.asset = photo.asset,
                                      .originalName = photo.name,
                                      .copies = 1,
                                      .pixelWidth = photo.size.width(),
                                      .pixelHeight = photo.size.height(),
                                      .adjustments = initial});
    if (!firstFile.isEmpty())
        draft.comment = QFileInfo(firstFile).completeBaseName();
    Pricing::apply(draft);
    return draft;
}

Order AppState::makeDraft(const QStringList& files, const std::optional<Preset>& preset)
{
    // The number is taken first: a file that fails uses it up.
    const QString id = nextOrderID();
    const QStringList ordered = draftOrder(files);
    QList<ImportedPhoto> photos;
    for (const QString& path : ordered)
        photos.append(importPhoto(path));
    return draftOf(id, photos, preset, ordered.value(0));
}

// Sorting happens on the calling thread and the imports run in the background. The number is taken
// back on the main thread only after every import succeeded, so a failed import costs no number,
// unlike makeDraft. If context is destroyed meanwhile, the guard stops both done and failed from
// running.
void AppState::makeDraftInBackground(const QStringList& files, const std::optional<Preset>& preset,
                                     QObject* context, std::function<void(const Order&)> done,
                                     std::function<void(const QString&)> failed)
{
    const QPointer<QObject> guard(context);
    const QStringList ordered = draftOrder(files);
    runInBackground([this, ordered, preset, guard, done, failed]() -> std::function<void()> {
        QList<ImportedPhoto> photos;
        try {
            for (const QString& path : ordered)
                photos.append(importPhoto(path));
        } catch (const std::exception& e) {
            const QString error = errorText(e);
            // Runs on the main thread; error is a copy taken on the background thread.
            return [guard, failed, error] {
                if (guard)
                    failed(error);
            };
        }
        return [this, photos, preset, guard, done, failed, first = ordered.value(0)] {
            if (!guard)
                return;
            std::optional<Order> draft;
            try {
                draft = draftOf(nextOrderID(), photos, preset, first);
            } catch (const std::exception& e) {
                failed(errorText(e));
                return;
            }
            done(*draft);
        };
    });
}

// A roll printer has no sheet sizes. Otherwise the profile's papers come first, followed by the
// operator's custom ones.
QList<PaperSize> AppState::allPapers() const
{
    if (profile().kind.isRoll())
        return {};
    return profile().papers + m_settings.customPapers;
}

// No paper applies to roll printers or when no printer is set. The operator's sheetPaper is used
// only while it is still offered and PrintGeometry::make accepts the preset with it. Otherwise
// PPD::best chooses from the same list.
std::optional<PaperSize> AppState::paperFor(const Preset& preset) const
{
    const PrinterKind kind = profile().kind;
    if (kind.isRoll() || kind == PrinterKind::none)
        return std::nullopt;
    const QList<PaperSize> papers = allPapers();
    if (!m_settings.sheetPaper.isEmpty()) {
        auto chosen = std::find_if(papers.begin(), papers.end(),
                                   [&](const PaperSize& p) { return p.name == m_settings.sheetPaper; });
        if (chosen != papers.end()) {
            try {
                PrintGeometry::make(preset, 330.0, *chosen);
                return *chosen;
            } catch (const std::exception&) {
                // The chosen paper does not take this preset: choose another.
            }
        }
    }
    return PPD::best(preset, papers);
}

// A named correction that is found replaces preset.initial entirely. A name that is not found
// falls back to it without notice. The auto settings are laid on top. The layout and template
// fields follow the preset. Rotation, zoom and offsets are always reset, so a new photo starts
// unturned and uncropped.
Adjustments AppState::initialAdjustments(const Preset& preset) const
{
    Adjustments a = preset.initial;
    if (preset.correctionName) {
        auto named = std::find_if(m_corrections.begin(), m_corrections.end(),
                                  [&](const CorrectionPreset& c) { return c.name == *preset.correctionName; });
        if (named != m_corrections.end())
            a = named->adjustments;
    }
    if (preset.autoCorrect) {
        a.isAuto = true;
        a.autoStrength = preset.autoStrength;
    }
    a.fit = preset.layout == QLatin1String("Fit");
    a.isTemplate = preset.isTemplate;
    a.rotation = 0;
    a.zoom = 1.0;
    a.offsetX = 0;
    a.offsetY = 0;
    return a;
}

// An editor holds a copy of the order; the queue may have taken the order
// meanwhile. Turning a rendering, submitted or paused order back into a draft
// would lose its job, queueing it again would print it twice, and a finished
// one would come back to life.
void AppState::checkStillEditable(const Order& copy) const
{
    // An order that is not in memory, such as an unstored draft, always passes. The finished rule
    // lets a copy that was already completed or cancelled be saved again, but an open copy may not
    // overwrite a finished order. Example: copy in draft, live order completed → throws.
    const std::optional<Order> live = orderById(copy.id);
    if (!live)
        return;
    const OrderState s = live->state;
    const bool printing =
        s == OrderState::rendering || s == OrderState::submitted || s == OrderState::paused;
    const bool finished = (s == OrderState::completed || s == OrderState::cancelled)
                          && copy.state != OrderState::completed && copy.state != OrderState::cancelled;
    if (printing || finished)
        throw AppError(QStringLiteral("Sipariş bu arada \"") + s.title()
                       + QStringLiteral("\" durumuna geçti; bu düzenleme kaydedilmedi."));
}

void AppState::confirm(const Order& order)
{
    // Steps run in order: own number, editability check, paper for the current printer, geometry
    // (throws if the preset does not fit), 1–5000 sheets, every asset present, pricing, queue
    // place, store. Any throw before persist leaves the archive unchanged.
    Order copy = withOwnNumber(order);
    checkStillEditable(copy);
    const PrinterKind kind = profile().kind;

    if (kind.isRoll() || kind == PrinterKind::none) {
        copy.paper.reset();
    } else if (!copy.paper || !allPapers().contains(*copy.paper)) {
        copy.paper = paperFor(copy.preset);
    }
    // Only a sheet printer outside PDF mode needs a paper. In PDF mode a sheet order may go on
    // without one.
    if (kind == PrinterKind::sheet && !copy.paper && !m_settings.pdfMode)
        throw AppError(copy.preset.name + QStringLiteral(" (") + copy.preset.sizeText()
                       + QStringLiteral(") için ") + profile().title()
                       + QStringLiteral(" yazıcısında uygun kâğıt ölçüsü yok. Settings → Kâğıt "
                                        "Ölçüleri'nden ekleyin."));

    PrintGeometry::make(copy.preset, copy.rollWidth, copy.paper);

    const qint64 sheets = copy.totalSheets();
    if (sheets < 1)
        throw AppError(QStringLiteral("En az bir fotoğrafın adedi 1 olmalı."));
    if (sheets > 5000)
        throw AppError(QStringLiteral("Bir siparişte en fazla 5000 baskı olabilir."));

    for (const PhotoItem& photo : std::as_const(copy.photos))
        if (!QFileInfo(m_storage.assetURL(photo.asset)).isFile())
            throw AppError(photo.originalName + QStringLiteral(" arşivde bulunamadı."));

    Pricing::apply(copy);
    // Applies only when pricing is on and the preset has packages. The check follows
    // Pricing::apply because it reads the priced flag that apply sets.
    if (m_settings.pricing && !copy.priced && !copy.preset.packages.isEmpty())
        throw AppError(QStringLiteral("Bu fotoğraf adedi için paket tarifesi yok. Müşteri fiyatını "
                                      "elle girin veya Preset → paket tarifesi ekleyin."));

    // The order goes after the last ready order. Example: ready positions 3.0 and 7.5 → 8.5. With
    // none ready, it is placed one second after the current time in seconds since the epoch, which
    // is above any position given that way earlier.
    std::optional<double> last;
    for (const Order& o : activeOrders())
        if (o.state == OrderState::ready)
            last = std::max(last.value_or(o.queuePos), o.queuePos);
    copy.state = OrderState::ready;
    copy.approvedAt = now();
    copy.queuePos = last.value_or(double(now().toMSecsSinceEpoch()) / 1000.0) + 1.0;
    copy.message.clear();

    const bool stored = persist(copy);
    // The selection moves to the order whether or not it was stored. The error is thrown only
    // afterwards.
    setSelection(copy.id);
    if (!stored)
        throw AppError(saveFailure(m_lastSaveError));
}

void AppState::saveDraft(const Order& order)
{
    Order copy = withOwnNumber(order);
    checkStillEditable(copy);
    Pricing::apply(copy);
    // Completed and cancelled orders keep their state. Every other state becomes draft, so an
    // edited ready order leaves the queue, because dispatchNext takes only ready orders.
    if (copy.state != OrderState::completed && copy.state != OrderState::cancelled)
        copy.state = OrderState::draft;
    const bool stored = persist(copy);
    setSelection(copy.id);
    if (!stored)
        throw AppError(saveFailure(m_lastSaveError));
}

// An unknown id is ignored. printedSheets is set to the full total, whatever CUPS reported. store
// throws if the archive refuses the order.
void AppState::markCompleted(const QString& id, const QString& note)
{
    std::optional<Order> order = orderById(id);
    if (!order)
        return;
    order->state = OrderState::completed;
    order->completedAt = now();
    order->printedSheets = order->totalSheets();
    order->message = note;
    store(*order);
}

// Clears everything tied to the earlier run (times, job, printer, message, sheets, payment), links
// back through reprintOf and takes the given roll width. Photos, preset and customer fields are
// kept.
Order AppState::reprintCopy(const Order& order, const QString& newID, double roll, const QDateTime& now)
{
    Order r = order;
    r.id = newID;
    r.created = now;
    r.approvedAt.reset();
    r.completedAt.reset();
    r.state = OrderState::draft;
    r.jobID.reset();
    r.printer.clear();
    r.message.clear();
    r.printedSheets = 0;
    r.paid = false;
    r.reprintOf = order.id;
    r.rollWidth = roll;
    return r;
}

// The copy is not stored. It takes a new, unstored number, and its paper is chosen again for the
// current printer.
Order AppState::reprint(const Order& order)
{
    Order r = reprintCopy(order, nextOrderID(), m_settings.rollWidth, now());
    r.paper = paperFor(order.preset);
    Pricing::apply(r);
    return r;
}

// Reads the archive rather than m_orders, so it also works for an order that is not in memory. A
// missing paid leaves payment unchanged. A read error becomes an AppError, and an order that is
// not found is ignored.
void AppState::updateInfo(const QString& id, const QString& customer, const QString& company,
                          const QString& phone, const QString& comment, std::optional<bool> paid)
{
    std::optional<Order> order;
    try {
        order = m_storage.db().order(id);
    } catch (const std::exception& e) {
        throw AppError(QStringLiteral("Sipariş arşivden okunamadı: ") + errorText(e));
    }
    if (!order)
        return; // not in the archive: nothing to change
    order->customer = customer;
    order->company = company;
    order->phone = phone;
    order->comment = comment;
    if (paid)
        order->paid = *paid;
    store(*order);
}

void AppState::logMaintenance(const QString& text)
{
    // Newest line first, with at most 60 kept. setSettings runs before saveSettings, so the line
    // stays in memory even when the save throws.
    AppSettings s = m_settings;
    s.maintenanceLog.prepend(trDate(now()) + QStringLiteral(" · ") + text);
    while (s.maintenanceLog.size() > 60)
        s.maintenanceLog.removeLast();
    setSettings(s);
    saveSettings();
}
