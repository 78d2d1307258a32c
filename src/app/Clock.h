#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QtGlobal>
#include <functional>

class QTimer;

// The time source and the one-shot timers of the application state. The
// state never reads the system clock or starts a timer of its own, so tests
// drive its heartbeat, update checks and backups by moving a clock by hand.
class Clock {
public:
    using Id = quint64;

    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Calls `fn` once on the main thread, `seconds` from now, unless the call
    // is cancelled first. Never calls it from inside schedule().
    virtual Id schedule(double seconds, std::function<void()> fn) = 0;
    // Forgets a pending call; unknown or spent ids are ignored.
    virtual void cancel(Id id) = 0;
};

// The wall clock, with Qt timers on the thread that owns it.
class SystemClock : public QObject, public Clock {
    Q_OBJECT
public:
    explicit SystemClock(QObject* parent = nullptr);
    ~SystemClock() override;

    QDateTime now() const override;
    Id schedule(double seconds, std::function<void()> fn) override;
    void cancel(Id id) override;

private:
    QHash<Id, QTimer*> m_timers;
    Id m_next = 1;
};
