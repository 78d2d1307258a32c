// The maintenance operations of the printer windows: re-enabling a paused
// queue and sending the two maintenance commands the program knows. Every
// CUPS call runs in the background; the outcome comes back on the main thread.

#include "app/AppState.h"

#include "model/AppError.h"

namespace {

// The word a driver declares on its *cupsCommands line for each command the
// program sends; none for any other command.
QString declaredWord(const QString& command)
{
    if (command == QLatin1String("PrintSelfTestPage"))
        return command;
    if (command == QLatin1String("Clean all"))
        return QStringLiteral("Clean");
    return {};
}

} // namespace

void AppState::setEnablingQueue(bool on)
{
    if (m_enablingQueue == on)
        return;
    m_enablingQueue = on;
    Q_EMIT enablingQueueChanged();
}

void AppState::setSendingMaintenance(bool on)
{
    if (m_sendingMaintenance == on)
        return;
    m_sendingMaintenance = on;
    Q_EMIT sendingMaintenanceChanged();
}

void AppState::enableQueue(const QString& queue)
{
    if (m_enablingQueue || queue.isEmpty())
        return;
    setEnablingQueue(true);
    runInBackground([this, cups = m_cups, queue]() -> std::function<void()> {
        // The outcome is not shown: the refresh that follows tells whether
        // the queue still stands paused.
        try {
            cups->enable(queue);
        } catch (const std::exception&) {
        }
        return [this] {
            setEnablingQueue(false);
            refreshPrinter(true);
        };
    });
}

void AppState::sendMaintenance(const QString& queue, const QString& command, const QString& title)
{
    const QString word = declaredWord(command);
    if (word.isEmpty())
        throw AppError(QStringLiteral("Bu bakım komutu gönderilemez: ") + command);
    if (m_sendingMaintenance)
        throw AppError(QStringLiteral("Önceki bakım komutu henüz yanıtlanmadı."));

    // The operator confirmed a printer: while the question was open the
    // automatic choice may have moved or the printer may have stopped.
    if (queue.isEmpty() || effectiveQueue() != queue) {
        Q_EMIT maintenanceSent(title, MaintenanceResult::refused);
        return;
    }
    setSendingMaintenance(true);
    runInBackground([this, cups = m_cups, queue, command, word, title]() -> std::function<void()> {
        bool sendable = false;
        try {
            sendable = cups->snapshot(queue).ready() && cups->supportedCommands(queue).contains(word);
        } catch (const std::exception&) {
        }
        MaintenanceResult result = MaintenanceResult::refused;
        if (sendable) {
            try {
                result = cups->sendCommand(queue, command) ? MaintenanceResult::accepted : MaintenanceResult::failed;
            } catch (const std::exception&) {
                result = MaintenanceResult::failed;
            }
        }
        return [this, title, result] {
            setSendingMaintenance(false);
            if (result != MaintenanceResult::refused) {
                try {
                    logMaintenance(title + (result == MaintenanceResult::accepted
                                                ? QStringLiteral(" — kuyruğa kabul edildi")
                                                : QStringLiteral(" — gönderilemedi")));
                } catch (const std::exception&) {
                    // The line stays in memory; the next settings save writes it.
                }
            }
            Q_EMIT maintenanceSent(title, result);
        };
    });
}
