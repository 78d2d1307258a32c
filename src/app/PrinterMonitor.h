#pragma once

#include "printer/PrinterInfo.h"
#include "printer/PrinterProfile.h"
#include "printer/PrinterSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class StateAccess;

// The printer picture of the application state: the refresh of queue state,
// queue list, profile and maintenance commands (at most every 6 seconds
// unless forced, one at a time), the automatic choice of the roll printer's
// queue, the printer notice, and the tracking of submitted jobs to their
// end. The CUPS queries run in the background; their answers are applied on
// the main thread, where the picture is read.
class PrinterMonitor : public QObject {
    Q_OBJECT

public:
    explicit PrinterMonitor(StateAccess& state);

    const PrinterSnapshot& snapshot() const { return m_snapshot; }
    const QList<PrinterInfo>& printers() const { return m_printers; }
    const PrinterProfile& profile() const { return m_profile; }
    // The maintenance command words the queue's driver declares.
    const QStringList& commands() const { return m_commands; }
    QString effectiveQueue() const;

    void refresh(bool force);
    void pollSubmitted();

Q_SIGNALS:
    void printersChanged();
    void snapshotChanged(); // with the commands
    void profileChanged();

private:
    struct RefreshResult;

    void startRefresh(bool force);
    void applyRefresh(const RefreshResult& result);
    void jobEnded(const QString& id, qint64 job, bool completed);

    StateAccess& m_state;
    PrinterSnapshot m_snapshot;
    QList<PrinterInfo> m_printers;
    PrinterProfile m_profile;
    QStringList m_commands;
    QDateTime m_lastCheck;       // invalid: the distant past
    bool m_refreshing = false;
    bool m_refreshAgain = false; // a forced refresh asked for meanwhile
    QString m_autoQueue;         // the roll queue the last refresh chose
    QSet<QString> m_polling;     // orders whose job query is out
};
