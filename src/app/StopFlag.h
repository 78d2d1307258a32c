#pragma once

#include <QSet>
#include <QString>
#include <mutex>

// The ids of orders whose rendering must stop: set and cleared by the main
// thread, asked by the render task before each photo.
class StopFlag {
public:
    void set(const QString& id);
    void clear(const QString& id);
    bool isSet(const QString& id) const;

private:
    mutable std::mutex m_lock;
    QSet<QString> m_ids;
};
