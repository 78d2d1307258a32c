/*
 * Holds the order under edit and funnels every change through edit(), which changes a copy so
 * setOrder can emit orderChanged only when the result differs. Adding photos runs in two steps.
 * importFiles reads each file's size and copies it into storage, and it touches no draft state, so
 * it can run on any thread. append then attaches those photos with the preset's initial
 * correction. add runs both steps at once on the caller's thread.
 */
#include "app/OrderDraft.h"

#include "app/AppState.h"
#include "app/CopyColor.h"
#include "model/AppError.h"
#include "render/Renderer.h"
#include "store/Storage.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

OrderDraft::OrderDraft(Order order, bool verify, QObject* parent)
    : QObject(parent), m_order(std::move(order)), m_verify(verify)
{
}

void OrderDraft::setOrder(const Order& order)
{
    // Comparing first keeps signals to real changes, so an edit that leaves the order equal emits
    // nothing.
    if (order == m_order)
        return;
    m_order = order;
    Q_EMIT orderChanged();
}

void OrderDraft::edit(const std::function<void(Order&)>& change)
{
    Order copy = m_order;
    change(copy);
    setOrder(copy);
}

void OrderDraft::setVerify(bool verify)
{
    if (verify == m_verify)
        return;
    m_verify = verify;
    Q_EMIT verifyChanged();
}

void OrderDraft::selectPreset(const Preset& preset, const AppState& state)
{
    edit([&](Order& o) {
        o.preset = preset;
        o.paper = state.paperFor(preset);
        for (PhotoItem& photo : o.photos) {
            // The initial correction is built per photo from the new preset. Only rotation carries
            // over; copies live on PhotoItem itself and are untouched.
            Adjustments fresh = state.initialAdjustments(preset);
            fresh.rotation = photo.adjustments.rotation;
            photo.adjustments = fresh;
        }
    });
}

void OrderDraft::setTemplateForAll(bool on)
{
    edit([on](Order& o) {
        for (PhotoItem& photo : o.photos)
            photo.adjustments.isTemplate = on;
    });
}

void OrderDraft::setAutoForAll(bool on)
{
    edit([on](Order& o) {
        for (PhotoItem& photo : o.photos)
            photo.adjustments.isAuto = on;
    });
}

void OrderDraft::applyFirstColorToAll()
{
    if (m_order.photos.isEmpty())
        return;
    // The source is copied out first, because the loop also overwrites the first photo's
    // adjustments.
    const Adjustments source = m_order.photos.first().adjustments;
    edit([&](Order& o) {
        for (PhotoItem& photo : o.photos)
            photo.adjustments = copyColor(source, photo.adjustments);
    });
}

void OrderDraft::removePhoto(const QUuid& id)
{
    edit([&](Order& o) { o.photos.removeIf([&](const PhotoItem& p) { return p.id == id; }); });
}

void OrderDraft::setCopies(const QUuid& id, qint64 copies)
{
    // Negative counts become 0 and 1500 becomes 999. An unknown id changes nothing, so nothing is
    // emitted.
    const qint64 kept = std::clamp<qint64>(copies, 0, 999);
    edit([&](Order& o) {
        for (PhotoItem& photo : o.photos)
            if (photo.id == id)
                photo.copies = kept;
    });
}

qint64 OrderDraft::copies(const QUuid& id) const
{
    for (const PhotoItem& photo : m_order.photos)
        if (photo.id == id)
            return photo.copies;
    // 0 is also the answer for an id that is not in the order.
    return 0;
}

OrderDraft::Incoming OrderDraft::importFiles(const QStringList& ordered, const Storage& storage,
                                             const std::function<void()>& stored)
{
    // value(0) gives an empty name for an empty list, which append then ignores.
    Incoming in{.firstFile = ordered.value(0)};
    for (const QString& path : ordered) {
        const QString name = QFileInfo(path).fileName();
        try {
            const std::optional<QSize> size = Renderer::imageSize(path);
            if (!size)
                throw AppError(name + QStringLiteral(" okunamadı."));
            // importAsset runs only after the size check, so an unreadable file is never copied
            // into the store.
            in.photos.append(PhotoItem{.asset = storage.importAsset(path),
                                       .originalName = name,
                                       .copies = 1,
                                       .pixelWidth = size->width(),
                                       .pixelHeight = size->height()});
            if (stored)
                stored();
        } catch (const std::exception& e) {
            // The first failure stops the loop; photos already stored stay in the result alongside
            // the error.
            in.error = errorText(e);
            break;
        }
    }
    return in;
}

void OrderDraft::append(const Incoming& incoming, const AppState& state)
{
    const Adjustments initial = state.initialAdjustments(m_order.preset);
    edit([&](Order& o) {
        for (PhotoItem photo : incoming.photos) {
            photo.adjustments = initial;
            o.photos.append(photo);
        }
        // The customer is filled only when the whole import succeeded and no customer was set.
        if (!incoming.error && !incoming.firstFile.isEmpty() && o.customer.isEmpty())
            o.customer = QFileInfo(incoming.firstFile).completeBaseName();
    });
    // The error is thrown after edit, so the photos before the failure are already in the order
    // and orderChanged has fired.
    if (incoming.error)
        throw AppError(*incoming.error);
}

void OrderDraft::add(const QStringList& files, AppState& state)
{
    append(importFiles(state.draftOrder(files), state.storage()), state);
}
