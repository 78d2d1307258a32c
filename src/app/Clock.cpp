/*
 * One-shot calls are single-shot QTimers stored in a hash under increasing ids. A firing timer
 * removes itself from the hash before calling its function, and cancel or the destructor frees the
 * timers still waiting.
 */
#include "app/Clock.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

SystemClock::SystemClock(QObject* parent) : QObject(parent) {}

SystemClock::~SystemClock()
{
    for (QTimer* t : std::as_const(m_timers))
        delete t;
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

Clock::Id SystemClock::schedule(double seconds, std::function<void()> fn)
{
    const Id id = m_next++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    // Long waits (the 6-hour update check) need no precision.
    timer->setTimerType(seconds > 60 ? Qt::VeryCoarseTimer : Qt::CoarseTimer);
    // Non-finite or negative waits become 0 ms, and long ones are capped at 2e9 ms so the int cast
    // cannot overflow. For example, 1.5 s gives 1500.
    const double ms = std::clamp(std::isfinite(seconds) ? seconds * 1000.0 : 0.0, 0.0, 2.0e9);
    timer->setInterval(int(ms));
    connect(timer, &QTimer::timeout, this, [this, id, fn = std::move(fn)] {
        if (QTimer* t = m_timers.take(id))
            t->deleteLater();
        fn();
    });
    m_timers.insert(id, timer);
    timer->start();
    return id;
}

void SystemClock::cancel(Id id)
{
    if (QTimer* t = m_timers.take(id)) {
        t->stop();
        t->deleteLater();
    }
}
