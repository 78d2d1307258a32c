#pragma once

#include "printer/PrinterInfo.h"
#include "printer/PrinterProfile.h"
#include "printer/PrinterSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

class AppState;

// The printer picture of an AppState: the refresh of queue state, queue
// list and profile (at most every 6 seconds unless forced, one at a time),
// the automatic choice of the roll printer's queue, the printer notice, and
// the tracking of submitted jobs to their end. The CUPS queries run in the
// background; their answers are applied on the main thread.
class PrinterMonitor {
public:
    explicit PrinterMonitor(AppState& state);

    QString effectiveQueue() const;
    void refresh(bool force);
    void pollSubmitted();

private:
    struct RefreshResult;

    void startRefresh(bool force);
    void applyRefresh(const RefreshResult& result);
    void jobEnded(const QString& id, qint64 job, bool completed);

    AppState& m_state;
    QDateTime m_lastCheck;       // invalid: the distant past
    bool m_refreshing = false;
    bool m_refreshAgain = false; // a forced refresh asked for meanwhile
    QString m_autoQueue;         // the roll queue the last refresh chose
    QSet<QString> m_polling;     // orders whose job query is out
};
