/*
 * A mutex-guarded set of order ids; setting twice or clearing an absent id changes nothing.
 */
#include "app/StopFlag.h"

void StopFlag::set(const QString& id)
{
    std::lock_guard guard(m_lock);
    m_ids.insert(id);
}

void StopFlag::clear(const QString& id)
{
    std::lock_guard guard(m_lock);
    m_ids.remove(id);
}

bool StopFlag::isSet(const QString& id) const
{
    std::lock_guard guard(m_lock);
    return m_ids.contains(id);
}
