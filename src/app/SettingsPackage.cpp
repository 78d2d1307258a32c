/*
 * Writes the running presets, corrections and a few settings as one JSON package, and merges such
 * a package, or a bare preset list, back in. decode recognises the form, and import validates the
 * prices, then appends only entries with new names. New presets get ids from PresetIds, and
 * correction ids are made unique. All merging happens on copies that replace the caller's lists
 * only at the end. readFile and writeFile wrap whole-file input and output, turning failures into
 * AppError.
 */
#include "app/SettingsPackage.h"

#include "model/AppError.h"
#include "model/Json.h"
#include "model/NameMatch.h"
#include "model/Pricing.h"
#include "store/Sha256.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QUuid>
#include <limits>
#include <optional>

namespace {

// One message for every undecodable input: bad JSON, a malformed package, or a malformed list.
const QString notAPackage = QStringLiteral("Dosya bir Kirimat ayar dosyası değil.");

struct Incoming {
    QList<Preset> presets;
    QList<CorrectionPreset> corrections;
    std::optional<SettingsPackage> package; // set when the file is a whole package
};

// A package first, else a bare preset list; anything else is refused.
Incoming decode(const QByteArray& data)
{
    // A JSON syntax error is reported as the same not-a-package error.
    QJsonValue doc;
    try {
        doc = Json::parse(data);
    } catch (const JsonError&) {
        throw AppError(notAPackage);
    }
    Incoming in;
    if (doc.isObject()) {
        try {
            // The package form is tried first. A JsonError falls through, and since an object is
            // never an array, a malformed object ends in the final throw.
            in.package = SettingsPackage::fromJson(doc.toObject());
            in.presets = in.package->presets;
            in.corrections = in.package->corrections;
            return in;
        } catch (const JsonError&) {
        }
    }
    if (doc.isArray()) {
        try {
            // Every element must read as a Preset, or the whole list is refused.
            in.presets = Json::list(doc.toArray(), Preset::fromJson);
            return in;
        } catch (const JsonError&) {
        }
    }
    throw AppError(notAPackage);
}

// Ids for appended presets: after the largest one in use. Should the largest
// sit at the very top of the range, unused ids are taken from 1 upwards
// instead of wrapping round onto ids in use.
class PresetIds {
public:
    // Example: ids 3 and 7 in use give 8, then 9. With no presets the first id is 1.
    explicit PresetIds(const QList<Preset>& presets)
    {
        std::optional<qint64> largest;
        for (const Preset& p : presets) {
            m_used.insert(p.id);
            // value_or lets the first preset seed the maximum.
            largest = std::max(largest.value_or(p.id), p.id);
        }
        // When the largest id is the qint64 maximum, wrapped mode starts with m_next at 1.
        if (largest && *largest == std::numeric_limits<qint64>::max())
            m_wrapped = true;
        else if (largest)
            m_next = *largest + 1;
    }

    qint64 take()
    {
        if (m_wrapped)
            while (m_used.contains(m_next))
                ++m_next;
        const qint64 id = m_next;
        m_used.insert(id);
        // Handing out the maximum itself switches to wrapped mode, so the following take never
        // overflows.
        if (!m_wrapped && m_next == std::numeric_limits<qint64>::max()) {
            m_wrapped = true;
            m_next = 1;
        } else {
            ++m_next;
        }
        return id;
    }

private:
    QSet<qint64> m_used;
    qint64 m_next = 1;
    bool m_wrapped = false;
};

} // namespace

// rollWidth goes through Json::number, which the header says throws for a non-finite value.
QJsonObject SettingsPackage::toJson() const
{
    return QJsonObject{
        {QStringLiteral("app"), app},
        {QStringLiteral("presets"), Json::array(presets, [](const Preset& p) { return p.toJson(); })},
        {QStringLiteral("corrections"),
         Json::array(corrections, [](const CorrectionPreset& c) { return c.toJson(); })},
        {QStringLiteral("rollWidth"), Json::number(rollWidth)},
        {QStringLiteral("verifyGrid"), verifyGrid},
        {QStringLiteral("sortByName"), sortByName},
    };
}

// Each Json helper throws JsonError for a missing key or a wrong type. verifyGrid is read as an
// integer.
SettingsPackage SettingsPackage::fromJson(const QJsonObject& o)
{
    SettingsPackage p;
    p.app = Json::string(o, "app");
    p.presets = Json::list(Json::array(o, "presets"), Preset::fromJson);
    p.corrections = Json::list(Json::array(o, "corrections"), CorrectionPreset::fromJson);
    p.rollWidth = Json::number(o, "rollWidth");
    p.verifyGrid = Json::integer(o, "verifyGrid");
    p.sortByName = Json::boolean(o, "sortByName");
    return p;
}

// `app` keeps its default value, and only three settings are carried.
SettingsPackage SettingsPackage::of(const AppSettings& settings, const QList<Preset>& presets,
                                    const QList<CorrectionPreset>& corrections)
{
    SettingsPackage p;
    p.presets = presets;
    p.corrections = corrections;
    p.rollWidth = settings.rollWidth;
    p.verifyGrid = settings.verifyGrid;
    p.sortByName = settings.sortByName;
    return p;
}

QByteArray SettingsPackage::make(const AppSettings& settings, const QList<Preset>& presets,
                                 const QList<CorrectionPreset>& corrections)
{
    return Json::pretty(of(settings, presets, corrections).toJson());
}

SettingsPackage::Counts SettingsPackage::import(const QByteArray& data, AppSettings& settings,
                                                QList<Preset>& presets,
                                                QList<CorrectionPreset>& corrections)
{
    const Incoming in = decode(data);

    // Every incoming preset is validated before anything is merged, including presets that are
    // later skipped for a duplicate name.
    for (const Preset& p : in.presets) {
        if (const std::optional<QString> broken = Pricing::validate(p))
            throw AppError(p.name + QStringLiteral(": ") + *broken);
    }

    // Merged into copies and handed over at the end, so that a failure on
    // the way leaves the caller's values as they were.
    QList<Preset> newPresets = presets;
    QList<CorrectionPreset> newCorrections = corrections;
    Counts added;

    QSet<QString> presetNames;
    // Names are compared through nameKey, and new names are added as they go, so a name repeated
    // inside the file is taken only once.
    for (const Preset& p : newPresets)
        presetNames.insert(nameKey(p.name));
    // New ids are made against the existing presets plus those already appended.
    PresetIds ids(newPresets);
    for (Preset p : in.presets) {
        const QString key = nameKey(p.name);
        if (presetNames.contains(key))
            continue;
        presetNames.insert(key);
        p.id = ids.take();
        // An imported preset never replaces the existing default.
        p.isDefault = false;
        newPresets.append(p);
        ++added.presets;
    }

    // Corrections are referred to by id; two entries sharing one would make
    // either of them unreachable.
    QSet<QString> correctionNames;
    QSet<QUuid> correctionIds;
    for (const CorrectionPreset& c : newCorrections) {
        correctionNames.insert(nameKey(c.name));
        correctionIds.insert(c.id);
    }
    for (CorrectionPreset c : in.corrections) {
        const QString key = nameKey(c.name);
        if (correctionNames.contains(key))
            continue;
        correctionNames.insert(key);
        // The loop redraws until the id is unused among both existing and already appended
        // corrections.
        while (correctionIds.contains(c.id))
            c.id = QUuid::createUuid();
        correctionIds.insert(c.id);
        newCorrections.append(c);
        ++added.corrections;
    }

    presets = std::move(newPresets);
    corrections = std::move(newCorrections);
    // A bare preset list leaves the settings untouched. rollWidth is never taken over.
    if (in.package) {
        settings.verifyGrid = in.package->verifyGrid;
        settings.sortByName = in.package->sortByName;
    }
    return added;
}

QByteArray SettingsPackage::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(fileError(path, file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll gives no error of its own, so the device error is checked afterwards.
    if (file.error() != QFileDevice::NoError)
        throw AppError(fileError(path, file.errorString()));
    return bytes;
}

void SettingsPackage::writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // a short write or a failed commit throws, and the target stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(fileError(path, file.errorString()));
}
