/*
 * Connects to the running program's local socket, retrying every 100 ms, sends the framed file
 * list and waits for a one-byte acknowledgement. Every wait draws on one deadline, so timeoutMs
 * bounds the whole exchange.
 */
#include "app/InstanceClient.h"

#include "app/InstanceServer.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>

bool InstanceClient::send(const QString& name, const QStringList& files, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running program may still be starting: it listens only after it
    // took the lock.
    for (;;) {
        socket.connectToServer(name);
        // Each attempt waits at most one second, so the loop keeps retrying while time remains.
        if (socket.waitForConnected(int(std::min<qint64>(deadline.remainingTime(), 1000))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    socket.write(InstanceServer::frame(files));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    // Any first byte other than "K" counts as failure.
    return socket.read(1) == "K";
}
