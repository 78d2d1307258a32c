#pragma once

#include <QString>
#include <QStringList>

// A later start's end of the one-instance channel: hands the files to the
// running program and waits for its acknowledgement. Blocks; used before any
// window exists.
namespace InstanceClient {

// True when the running program acknowledged the message within `timeoutMs`.
bool send(const QString& name, const QStringList& files, int timeoutMs = 5000);

} // namespace InstanceClient
