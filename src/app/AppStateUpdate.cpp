// The update check of the state; installing is the updater's.

#include "app/AppState.h"

#include "app/AppVersion.h"

void AppState::checkUpdates(bool manual)
{
    if (manual)
        setUpdateStatus(QStringLiteral("Denetleniyor…"));
    ++m_inFlight;
    m_services.updateCheck().then(this, [this, manual](const Updater::CheckResult& result) {
        --m_inFlight;
        using Outcome = Updater::CheckResult::Outcome;
        if (result.outcome == Outcome::Failed) {
            // A check that could not tell says so and leaves a release found
            // earlier on offer.
            if (manual) {
                setUpdateStatus(result.failure);
                setToast(result.failure);
            }
            return;
        }
        setUpdate(result.outcome == Outcome::Newer ? result.update : std::nullopt);
        if (!manual)
            return;
        if (m_update) {
            setUpdateStatus(QStringLiteral("Yeni sürüm hazır: ") + m_update->version);
        } else {
            const QString text = QStringLiteral("Program güncel (") + appVersion() + QStringLiteral(").");
            setUpdateStatus(text);
            setToast(text);
        }
    });
}
