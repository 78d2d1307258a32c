#pragma once

#include "model/Order.h"

#include <QObject>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

class AppState;
class Storage;

// One order being edited in an editor window: a copy of the order, whether
// the editor shows its verify grid, and a signal for every real change. The
// editor and the correction windows of that order share one draft; the
// archive sees it only when the editor saves or confirms it. Main thread only.
class OrderDraft : public QObject {
    Q_OBJECT

public:
    OrderDraft(Order order, bool verify, QObject* parent = nullptr);

    const Order& order() const { return m_order; }
    void setOrder(const Order& order);
    // Applies `change` to a copy and keeps it when it differs.
    void edit(const std::function<void(Order&)>& change);
    bool verify() const { return m_verify; }
    void setVerify(bool verify);

    // The library's preset with the sheet paper for it; every photo takes the
    // preset's initial correction and keeps its rotation and copies.
    void selectPreset(const Preset& preset, const AppState& state);
    // The finished-layout flag of every photo.
    void setTemplateForAll(bool on);
    // Automatic colour on or off for every photo; nothing else changes.
    void setAutoForAll(bool on);
    // Every photo takes the first photo's colour and tone, keeping its framing.
    void applyFirstColorToAll();
    void removePhoto(const QUuid& id);
    // Kept within 0 to 999, like the copies stepper.
    void setCopies(const QUuid& id, qint64 copies);
    qint64 copies(const QUuid& id) const;

    // Photo files checked and copied into the photo store, ready to join.
    struct Incoming {
        QList<PhotoItem> photos{}; // without their correction yet
        QString firstFile;       // of the whole list, for the customer name
        std::optional<QString> error{};
    };
    // Reads and stores `ordered` up to the first file that is no readable
    // image ("<file> okunamadı.") or cannot be stored; `stored` runs after
    // each file that went in. Any thread.
    static Incoming importFiles(const QStringList& ordered, const Storage& storage,
                                const std::function<void()>& stored = {});
    // Appends the photos with the preset's initial correction. When nothing
    // failed and the customer is empty, the first file's base name becomes
    // the customer; otherwise throws AppError with the failure after the
    // photos before it were appended.
    void append(const Incoming& incoming, const AppState& state);
    // Both steps at once, in name order when the settings sort by name.
    void add(const QStringList& files, AppState& state);

Q_SIGNALS:
    void orderChanged();
    void verifyChanged();

private:
    Order m_order;
    bool m_verify;
};
