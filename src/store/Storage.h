#pragma once

// The archive root on disk: the photo store named by content, the JSON
// setting files and the archive database, plus the documents folder around it.

#include "model/AppError.h"
#include "model/Json.h"
#include "store/ArchiveDB.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <type_traits>

// How a setting file read out: absent (no file there), decoded, or present
// but unreadable or undecodable. Callers that would replace a damaged file
// with defaults must look at the difference.
enum class LoadStatus { absent, loaded, unreadable };

template <typename T>
struct Loaded {
    LoadStatus status = LoadStatus::absent;
    std::optional<T> value; // set only when loaded
    QString error;          // why an unreadable file failed
};

namespace StorageCoding {

template <typename T>
struct IsList : std::false_type {};
template <typename T>
struct IsList<QList<T>> : std::true_type {
    using Element = T;
};

// Records decode either from any JSON value (lenient ones such as AppSettings
// refuse only non-objects themselves) or from an object.
template <typename T>
T decodeRecord(const QJsonValue& v)
{
    if constexpr (requires { T::fromJson(QJsonValue{}); })
        return T::fromJson(v);
    else
        return T::fromJson(Json::asObject(v, "belge"));
}

template <typename T>
T decode(const QJsonValue& v)
{
    if constexpr (IsList<T>::value) {
        using E = typename IsList<T>::Element;
        if (!v.isArray())
            throw JsonError(QStringLiteral("JSON okunamadı: liste bekleniyordu"));
        return Json::list(v.toArray(), [](const QJsonObject& o) { return decodeRecord<E>(o); });
    } else {
        return decodeRecord<T>(v);
    }
}

template <typename T>
QJsonValue encode(const T& value)
{
    if constexpr (IsList<T>::value)
        return Json::array(value, [](const auto& e) { return e.toJson(); });
    else
        return value.toJson();
}

} // namespace StorageCoding

class Storage {
public:
    // Opens the store on an archive root: creates `root`/assets with its
    // intermediate folders, then opens `root`/arsiv.sqlite. Throws AppError.
    explicit Storage(const QString& root);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    const QString& root() const { return m_root; }
    const QString& assets() const { return m_assets; }
    ArchiveDB& db() const { return *m_db; }

    // The user's Documents folder + "Kirimat".
    static QString documentsHome();
    // `home` + "Arşiv.nosync": the archive root of a normal run.
    static QString defaultRoot(const QString& home = documentsHome());
    // Where an older layout kept its data: the user's data folder + "Kirimat".
    static QString legacyFolder();

    // Moves an older data folder to the archive root when the root does not
    // exist yet. Never reports anything.
    static void migrateLegacy(const QString& legacy = legacyFolder(),
                              const QString& root = defaultRoot(),
                              const QString& home = documentsHome());

    // Writes "BENİ OKU.txt" into `home` unless something is already there.
    // Never reports anything.
    static void writeReadme(const QString& home = documentsHome());
    static QString readmeFileName();
    static QByteArray readmeText();

    // Reads `root`/name as JSON of type T (a record or a QList of records);
    // nothing on any error.
    template <typename T>
    std::optional<T> load(const QString& name) const
    {
        return read<T>(name).value;
    }

    // Like load, but tells a missing file from one that is there and cannot
    // be read or decoded.
    template <typename T>
    Loaded<T> read(const QString& name) const
    {
        Loaded<T> out;
        const std::optional<QByteArray> bytes = readFile(name, &out.status, &out.error);
        if (!bytes)
            return out;
        try {
            out.value = StorageCoding::decode<T>(Json::parse(*bytes));
            out.status = LoadStatus::loaded;
        } catch (const std::exception& e) {
            out.status = LoadStatus::unreadable;
            out.error = errorText(e);
        }
        return out;
    }

    // Writes `value` as pretty JSON with sorted keys to `root`/name, whole or
    // not at all. Throws JsonError (non-finite numbers) or AppError.
    template <typename T>
    void save(const T& value, const QString& name) const
    {
        writeFile(name, Json::pretty(StorageCoding::encode(value)));
    }

    // Copies a photo into the store and returns its store name: the SHA-256
    // of its bytes, ".", and its lower-cased extension ("img" without one).
    // Throws AppError.
    QString importAsset(const QString& source) const;

    // `assets` + name; whether the file exists is the caller's question.
    QString assetURL(const QString& name) const;

private:
    std::optional<QByteArray> readFile(const QString& name, LoadStatus* status,
                                       QString* error) const;
    void writeFile(const QString& name, const QByteArray& bytes) const;

    QString m_root;
    QString m_assets;
    std::unique_ptr<ArchiveDB> m_db;
};
