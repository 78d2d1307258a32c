/*
 * Builds the profile of a chosen queue. It takes the make-and-model it is given or reads it from
 * lpoptions. It detects the kind from that text, the device and the queue name. For non-roll kinds
 * it also loads the driver's sheet papers.
 */
#include "printer/PrinterProfile.h"

#include "model/Shell.h"
#include "printer/CUPS.h"

#include <QRegularExpression>

namespace {

constexpr double kLpoptionsTimeout = 10;

} // namespace

QString PrinterProfile::title() const
{
    if (kind == PrinterKind::sheet)
        return makeModel.isEmpty() ? queue : makeModel;
    return kind.title();
}

QString PrinterProfile::makeModelFromOptions(const QString& out)
{
    static const QRegularExpression quoted(QStringLiteral("printer-make-and-model='[^']*'"));
    // Unquoted, spaces escaped with backslashes: up to the first space that
    // is not escaped.
    static const QRegularExpression bare(QStringLiteral("printer-make-and-model=((?:\\\\\\s|\\S)+)"));

    // The quoted form is tried first. Its whole match includes the key and the quotes, which are
    // then stripped, so "printer-make-and-model='Epson SL-D700'" gives "Epson SL-D700".
    if (const auto m = quoted.match(out); m.hasMatch()) {
        QString value = m.captured(0);
        value.remove(QStringLiteral("printer-make-and-model="));
        value.remove(QLatin1Char('\''));
        return value;
    }
    if (const auto m = bare.match(out); m.hasMatch()) {
        QString value = m.captured(1);
        value.replace(QStringLiteral("\\ "), QStringLiteral(" "));
        return value;
    }
    return {};
}

PrinterProfile PrinterProfile::load(const QString& queue, const QString& device, const QString& makeModel,
                                    const PPD::Source& ppdSource)
{
    // An empty queue yields the default profile, whose kind is none.
    if (queue.isEmpty())
        return {};

    PrinterProfile profile;
    profile.queue = queue;
    if (!makeModel.isEmpty()) {
        profile.makeModel = makeModel;
    } else {
        // Only the listing matters; a failed run leaves nothing usable in it.
        const ShellResult r = shell(CUPS::lpoptions, {QStringLiteral("-p"), queue}, std::nullopt, kLpoptionsTimeout);
        profile.makeModel = makeModelFromOptions(r.out);
    }
    profile.kind = PrinterKind::detect(profile.makeModel, device, queue);
    // Roll kinds keep an empty papers list.
    if (!profile.kind.isRoll())
        profile.papers = PPD::papers(queue, ppdSource);
    return profile;
}
