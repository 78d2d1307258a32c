// The update check and the installation as the operator starts them; the
// download, checks and swap are the updater's.

#include "app/AppState.h"

#include "app/AppVersion.h"
#include "model/AppError.h"

#include <QCoreApplication>
#include <QException>
#include <QPointer>
#include <algorithm>

namespace {

bool anyPrinting(const QList<Order>& orders)
{
    return std::any_of(orders.begin(), orders.end(), [](const Order& o) {
        return o.state == OrderState::rendering || o.state == OrderState::submitted;
    });
}

struct Failure {
    QString title;
    QString text;
};

// How a finished install failed, if it did.
std::optional<Failure> failureOf(const QFuture<void>& done)
{
    const QString title = QStringLiteral("Güncelleme kurulamadı");
    try {
        try {
            QFuture<void>(done).waitForFinished();
        } catch (const QUnhandledException& e) {
            // Thrown by an installer that is not Updater::install.
            if (e.exception())
                std::rethrow_exception(e.exception());
            throw;
        }
    } catch (const Updater::InstallFailure& e) {
        return Failure{e.title(), e.message()};
    } catch (const std::exception& e) {
        return Failure{title, errorText(e)};
    } catch (...) {
        return Failure{title, QString()};
    }
    return std::nullopt;
}

} // namespace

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

void AppState::setInstalling(bool installing)
{
    if (installing == m_installing)
        return;
    m_installing = installing;
    Q_EMIT installingChanged();
}

void AppState::installUpdate()
{
    // A second click while one installs starts nothing.
    if (!m_update || m_installing)
        return;
    if (anyPrinting(m_orders)) {
        m_services.alert(Updater::PrintingRefusal::title(), Updater::PrintingRefusal().message());
        return;
    }
    // The release the operator agrees to, even when a check replaces it
    // while the question is open.
    const UpdateInfo info = *m_update;
    if (!m_services.confirm(QStringLiteral("Sürüm ") + info.version + QStringLiteral(" kurulsun mu?"),
                            info.notes
                                + QStringLiteral("\n\nProgram kapanıp yeni sürümle açılır. Siparişler, "
                                                 "arşiv ve ayarlar korunur."),
                            QStringLiteral("Güncelle")))
        return;

    // The queue goes on while the question is open: an order that started
    // meanwhile makes the installer refuse, and the queue is left running.
    const bool printing = anyPrinting(m_orders);
    if (!printing) {
        setRunning(false);
        setInstalling(true);
        setUpdateStatus(QStringLiteral("Hazırlanıyor…"));
    }

    // Progress comes from the installing thread; the state is touched on
    // the main thread only, and not at all once it is gone.
    const QPointer<AppState> self(this);
    const Updater::Progress progress = [self](const QString& text) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, text] {
                if (self)
                    self->setUpdateStatus(text);
            },
            Qt::QueuedConnection);
    };

    ++m_inFlight;
    m_services.install(info, printing, progress).then(this, [this, stopped = !printing](QFuture<void> done) {
        --m_inFlight;
        // On success the program is quitting and the new version starts.
        const std::optional<Failure> failure = failureOf(done);
        if (!failure)
            return;
        // The queue stays stopped; the operator starts it again.
        if (stopped) {
            setUpdateStatus(QString());
            setInstalling(false);
        }
        m_services.alert(failure->title, failure->text);
    });
}
