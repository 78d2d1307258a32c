/*
 * Keeps orders in an SQLite file as whole JSON snapshots beside a few key columns, plus an FTS5
 * table of folded search words whose rowid equals the order row's rowid. save writes both rows in
 * one transaction. Most readers go through rows, which decodes snapshots and counts the ones it
 * cannot decode, while searchRows pulls a few fields out of the JSON inside SQL. A search turns
 * free text into a prefix-match expression, then pick chooses a WHERE clause: the newest rows, an
 * explicit rowid list from newestMatches, or a join on the match. Every call takes m_lock, and
 * calls nest (save takes it, then exec takes it again), so the lock must allow re-entry from the
 * same thread.
 */
#include "store/ArchiveDB.h"

#include "model/AppError.h"
#include "model/Json.h"
#include "model/TextHelpers.h"

#include <QFile>
#include <QStringList>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>

// Runs on every open; IF NOT EXISTS lets it run again on an existing file. WAL mode is stored in
// the file. remove_diacritics 2 lets index matches ignore accents.
const char* const ArchiveDB::schemaScript =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;\n"
    "CREATE TABLE IF NOT EXISTS orders(id TEXT PRIMARY KEY, created REAL NOT NULL, state TEXT NOT NULL,\n"
    "    sheets INTEGER NOT NULL, sale REAL NOT NULL DEFAULT 0, snapshot BLOB NOT NULL);\n"
    "CREATE INDEX IF NOT EXISTS order_date ON orders(created DESC);\n"
    "CREATE INDEX IF NOT EXISTS order_state ON orders(state);\n"
    "CREATE VIRTUAL TABLE IF NOT EXISTS search USING fts5(order_id UNINDEXED, words, "
    "tokenize='unicode61 remove_diacritics 2');";

namespace {

// One compiled statement, finalized when it goes out of scope.
class Statement {
public:
    // On failure m_stmt is null or finalized here, and the throw means a Statement that exists
    // always holds a prepared statement.
    Statement(sqlite3* db, const QString& sql)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw AppError(QStringLiteral("Sorgu hazırlanamadı: ") + QString::fromUtf8(sqlite3_errmsg(db)));
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The implicit conversion lets a Statement be passed straight to sqlite3_bind_*, sqlite3_step
    // and sqlite3_column_*.
    operator sqlite3_stmt*() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

void bindText(sqlite3_stmt* s, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this function returns.
    sqlite3_bind_text(s, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

double epochSeconds(const QDateTime& d)
{
    // Times are stored as fractional seconds, e.g. 1500 ms becomes 1.5; searchRows reverses this
    // by multiplying by 1000 and rounding.
    return double(d.toMSecsSinceEpoch()) / 1000.0;
}

QString errorMessage(sqlite3* db)
{
    // Also serves countOrdersIn's own handle; a null handle or a missing message gives "?".
    const char* text = db ? sqlite3_errmsg(db) : nullptr;
    return text ? QString::fromUtf8(text) : QStringLiteral("?");
}

// The raw values of the active states as an SQL list: "'draft','ready',…".
QString activeStatesList()
{
    // Built from OrderState's own cases, so adding an active state changes the query without
    // editing SQL.
    QStringList quoted;
    for (const OrderState state : OrderState::allCases())
        if (state.isActive())
            quoted << QLatin1Char('\'') + state.rawValue() + QLatin1Char('\'');
    return quoted.join(u',');
}

} // namespace

void ArchiveDB::Closer::operator()(sqlite3* db) const
{
    // sqlite3_close_v2 accepts null, so an empty or failed handle can be reset without a check.
    sqlite3_close_v2(db);
}

ArchiveDB::ArchiveDB(const QString& path)
    : m_url(path)
{
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    // sqlite3_open_v2 may hand back a handle even when it fails; owning it before the check
    // ensures it is closed.
    m_db.reset(handle); // closed here on failure, or with the object
    if (rc != SQLITE_OK) {
        m_db.reset();
        throw AppError(QStringLiteral("Arşiv veritabanı açılamadı: ") + path);
    }
    // A schema error throws AppError out of the constructor, so no ArchiveDB exists without its
    // tables.
    exec(QString::fromUtf8(schemaScript));
}

ArchiveDB::~ArchiveDB() = default;

QString ArchiveDB::lastError() const
{
    return errorMessage(m_db.get());
}

void ArchiveDB::exec(const QString& sql)
{
    std::lock_guard guard(m_lock);
    char* error = nullptr;
    if (sqlite3_exec(m_db.get(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = error ? QString::fromUtf8(error) : QStringLiteral("?");
        // The message is allocated by SQLite and must be released with sqlite3_free before
        // throwing.
        sqlite3_free(error);
        throw AppError(QStringLiteral("Veritabanı hatası: ") + text);
    }
}

void ArchiveDB::save(const Order& order)
{
    std::lock_guard guard(m_lock);
    // Both are computed before BEGIN, so if either throws, no transaction is left open.
    const QByteArray snapshot = Json::compact(order.toJson());
    const QString words = foldTR(order.searchWords());

    // IMMEDIATE takes the write lock at the start, so the upsert and the two search statements
    // commit together or not at all.
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        sqlite3* db = m_db.get();
        const auto failed = [this] {
            return AppError(QStringLiteral("Sipariş kaydedilemedi: ") + lastError());
        };
        {
            // On conflict the existing row is updated in place and keeps its rowid, so the search
            // row keyed by that rowid stays paired with it.
            Statement s(db, QStringLiteral(
                "INSERT INTO orders VALUES(?,?,?,?,?,?) ON CONFLICT(id) DO UPDATE SET "
                "created=excluded.created, state=excluded.state, sheets=excluded.sheets, "
                "sale=excluded.sale, snapshot=excluded.snapshot"));
            bindText(s, 1, order.id);
            sqlite3_bind_double(s, 2, epochSeconds(order.created));
            bindText(s, 3, order.state.rawValue());
            sqlite3_bind_int64(s, 4, order.totalSheets());
            sqlite3_bind_double(s, 5, order.sale);
            sqlite3_bind_blob(s, 6, snapshot.constData(), int(snapshot.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(s) != SQLITE_DONE)
                throw failed();
        }
        // The order's search row shares the order row's rowid, so replacing it
        // is a key lookup; order_id is not indexed and a lookup by it would
        // read the whole search table.
        sqlite3_int64 rowid = 0;
        {
            // Read back after the upsert because a new row's rowid is only known now, while an
            // updated row keeps its old one.
            Statement s(db, QStringLiteral("SELECT rowid FROM orders WHERE id=?"));
            bindText(s, 1, order.id);
            if (sqlite3_step(s) != SQLITE_ROW)
                throw failed();
            rowid = sqlite3_column_int64(s, 0);
        }
        {
            Statement s(db, QStringLiteral("DELETE FROM search WHERE rowid=?"));
            sqlite3_bind_int64(s, 1, rowid);
            if (sqlite3_step(s) != SQLITE_DONE)
                throw failed();
        }
        {
            Statement s(db, QStringLiteral("INSERT INTO search(rowid, order_id, words) VALUES(?,?,?)"));
            sqlite3_bind_int64(s, 1, rowid);
            bindText(s, 2, order.id);
            bindText(s, 3, words);
            if (sqlite3_step(s) != SQLITE_DONE)
                throw failed();
        }
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // This also runs when COMMIT itself fails; errors from ROLLBACK are ignored so the
        // original exception is the one that propagates.
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Column 0 of each result row must be a snapshot. bind, when set, binds parameters before the
// first step. undecodable, when given, receives the count of empty or undecodable snapshots, and
// only once the query has finished without error.
QList<Order> ArchiveDB::rows(const QString& sql, const Binder& bind, qsizetype* undecodable)
{
    std::lock_guard guard(m_lock);
    Statement s(m_db.get(), sql);
    if (bind)
        bind(s);
    QList<Order> out;
    qsizetype skipped = 0;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const void* blob = sqlite3_column_blob(s, 0);
        const int size = sqlite3_column_bytes(s, 0);
        if (!blob || size <= 0) {
            ++skipped;
            continue;
        }
        try {
            // fromRawData does not copy; the blob is valid only until the next step, and parsing
            // finishes before that.
            out.append(Order::fromJson(
                Json::parseObject(QByteArray::fromRawData(static_cast<const char*>(blob), size))));
        } catch (const std::exception&) {
            ++skipped; // one damaged snapshot hides one order, nothing else
        }
    }
    // A query that stops with an error is not a shorter list: callers would
    // take the missing orders for absent ones.
    if (rc != SQLITE_DONE)
        throw AppError(QStringLiteral("Veritabanı hatası: ") + lastError());
    if (undecodable)
        *undecodable = skipped;
    return out;
}

QList<Order> ArchiveDB::activeAndRecent(int limit)
{
    // Returns every active order whatever its age plus the limit newest of any state; e.g. limit
    // 50 with 3 active orders older than those 50 yields 53 rows.
    static const QString active = activeStatesList();
    const QString sql = QStringLiteral("SELECT snapshot FROM orders WHERE state IN (") + active
        + QStringLiteral(") OR id IN (SELECT id FROM orders ORDER BY created DESC LIMIT ")
        + QString::number(limit) + QStringLiteral(") ORDER BY created DESC");
    return rows(sql, {});
}

std::optional<Order> ArchiveDB::order(const QString& id)
{
    // id is the primary key, so at most one row comes back.
    const QList<Order> found = rows(QStringLiteral("SELECT snapshot FROM orders WHERE id=?"),
                                    [&](sqlite3_stmt* s) { bindText(s, 1, id); });
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<Order> ArchiveDB::all(qsizetype* undecodable)
{
    return rows(QStringLiteral("SELECT snapshot FROM orders ORDER BY created DESC"), {}, undecodable);
}

QList<Order> ArchiveDB::between(const QDateTime& start, const QDateTime& end)
{
    // The range is half-open: start is included, end excluded.
    return rows(QStringLiteral(
                    "SELECT snapshot FROM orders WHERE created>=? AND created<? ORDER BY created DESC"),
                [&](sqlite3_stmt* s) {
                    sqlite3_bind_double(s, 1, epochSeconds(start));
                    sqlite3_bind_double(s, 2, epochSeconds(end));
                });
}

// Splits the folded text at every character that is not a letter, mark or digit, and turns each
// piece into a quoted prefix term. E.g. text that foldTR leaves as "ab-cd 12" gives "ab"* AND
// "cd"* AND "12"*. Empty or punctuation-only text gives an empty string, which pick treats as no
// search.
QString ArchiveDB::matchExpression(const QString& text)
{
    QStringList pieces;
    QString piece;
    // Works on UCS-4 code points so a character outside the BMP is tested as one character, not as
    // two surrogates.
    const QList<uint> points = foldTR(text).toUcs4();
    for (uint cp : points) {
        const char32_t c = char32_t(cp);
        if (QChar::isLetterOrNumber(c) || QChar::isMark(c)) {
            piece += QString::fromUcs4(&c, 1);
        } else if (!piece.isEmpty()) {
            pieces.append(piece);
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    // A piece holds only letters, marks and digits, so no double quote can
    // end the FTS5 string early; operators and column filters stay text.
    QStringList terms;
    for (const QString& p : pieces)
        terms.append(QLatin1Char('"') + p + QStringLiteral("\"*"));
    return terms.join(QStringLiteral(" AND "));
}

std::optional<QList<qint64>> ArchiveDB::newestMatches(const QString& match, int limit)
{
    std::lock_guard guard(m_lock);
    sqlite3* db = m_db.get();
    const auto failed = [this] { return AppError(QStringLiteral("Veritabanı hatası: ") + lastError()); };
    // Matches stream out of the index by rowid, newest rows last in; a
    // search row shares its order's rowid.
    const int window = std::max(limit * 5, 1000);
    QList<qint64> candidates;
    {
        Statement s(db, QStringLiteral("SELECT rowid FROM search WHERE search MATCH ? ORDER BY rowid DESC LIMIT ")
                            + QString::number(window));
        bindText(s, 1, match);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            candidates.append(sqlite3_column_int64(s, 0));
        if (rc != SQLITE_DONE)
            throw failed();
    }
    // With no match the empty list goes back, and pick turns it into rowid IN (), which selects
    // nothing.
    if (candidates.isEmpty())
        return candidates;
    QStringList ids;
    ids.reserve(candidates.size());
    for (qint64 id : candidates)
        ids.append(QString::number(id));
    QList<qint64> newest;
    // Rows arrive newest first, so after the loop this holds the creation time of the oldest order
    // taken.
    double oldestTaken = 0;
    {
        Statement s(db, QStringLiteral("SELECT rowid, created FROM orders WHERE rowid IN (") + ids.join(u',')
                            + QStringLiteral(") ORDER BY created DESC LIMIT ") + QString::number(limit));
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            newest.append(sqlite3_column_int64(s, 0));
            oldestTaken = sqlite3_column_double(s, 1);
        }
        if (rc != SQLITE_DONE)
            throw failed();
    }
    // Fewer candidates than the window means the LIMIT cut nothing, so the result is complete.
    if (candidates.size() < window)
        return newest; // every match was a candidate
    // The window was full yet fewer than limit orders came back; cut-off matches could fill the
    // rest, so nullopt sends pick to the full join.
    if (newest.size() < limit)
        return std::nullopt;
    // The matches left out all have smaller rowids; none of them may be
    // newer than the last order taken.
    Statement s(db, QStringLiteral("SELECT created FROM orders WHERE rowid < ? ORDER BY created DESC LIMIT 1"));
    sqlite3_bind_int64(s, 1, candidates.last());
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW && sqlite3_column_double(s, 0) > oldestTaken)
        return std::nullopt;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw failed();
    return newest;
}

// Returns a WHERE fragment on orders.rowid and the match text to bind as parameter 1; the text is
// empty when the fragment has no parameter.
ArchiveDB::Pick ArchiveDB::pick(const QString& text, int limit)
{
    const QString match = matchExpression(text);
    const QString limitText = QString::number(limit);
    if (match.isEmpty())
        return {QStringLiteral("rowid IN (SELECT rowid FROM orders ORDER BY created DESC LIMIT ") + limitText
                    + QLatin1Char(')'),
                {}};
    // A common prefix matches most of the archive: the newest matches are
    // usually the last ones indexed, which spares ordering all of them.
    if (const std::optional<QList<qint64>> newest = newestMatches(match, limit)) {
        QStringList ids;
        for (qint64 id : *newest)
            ids.append(QString::number(id));
        return {QStringLiteral("rowid IN (") + ids.join(u',') + QLatin1Char(')'), {}};
    }
    // The matches are ordered and cut by their keys before any snapshot is
    // read, so the sort never carries the snapshots of every match.
    return {QStringLiteral("rowid IN (SELECT o.rowid FROM orders o JOIN search s ON o.id=s.order_id "
                           "WHERE search MATCH ? ORDER BY o.created DESC LIMIT ")
                + limitText + QLatin1Char(')'),
            match};
}

QList<Order> ArchiveDB::search(const QString& text, int limit)
{
    std::lock_guard guard(m_lock);
    // The lock is held across pick and the read, so no other call on this object runs between
    // choosing the rowids and reading their snapshots.
    const Pick p = pick(text, limit);
    return rows(QStringLiteral("SELECT snapshot FROM orders WHERE ") + p.where + QStringLiteral(" ORDER BY created DESC"),
                [&](sqlite3_stmt* s) {
                    if (!p.match.isEmpty())
                        bindText(s, 1, p.match);
                });
}

QList<ArchiveRow> ArchiveDB::searchRows(const QString& text, int limit)
{
    std::lock_guard guard(m_lock);
    const Pick p = pick(text, limit);
    // Only the fields of a row are taken out of each snapshot; one that is
    // no JSON at all is left out, as search leaves it out.
    Statement s(m_db.get(),
                QStringLiteral("SELECT id, created, state, sheets, sale, json_extract(j, '$.customer'), "
                               "json_extract(j, '$.company'), json_extract(j, '$.preset.name'), "
                               "json_extract(j, '$.priced'), json_extract(j, '$.manualPrice') IS NOT NULL, "
                               "json_extract(j, '$.photos[0].asset'), json_extract(j, '$.photos[0].originalName') "
                               "FROM (SELECT id, created, state, sheets, sale, CAST(snapshot AS TEXT) AS j "
                               "FROM orders WHERE ")
                    + p.where + QStringLiteral(") WHERE json_valid(j) ORDER BY created DESC"));
    if (!p.match.isEmpty())
        bindText(s, 1, p.match);
    const auto textAt = [&](int column) {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(s, column)) : QString();
    };
    QList<ArchiveRow> out;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // An unknown state text skips the row, as rows() skips a snapshot it cannot decode.
        const std::optional<OrderState> state = OrderState::fromRawValue(textAt(2));
        if (!state)
            continue; // as an undecodable snapshot
        ArchiveRow r;
        r.id = textAt(0);
        // Rounding undoes floating error in the seconds value, e.g. 1.5 becomes exactly 1500 ms.
        r.created = QDateTime::fromMSecsSinceEpoch(qint64(std::round(sqlite3_column_double(s, 1) * 1000.0)), Qt::UTC);
        r.state = *state;
        r.sheets = sqlite3_column_int64(s, 3);
        r.sale = sqlite3_column_double(s, 4);
        r.customer = textAt(5);
        r.company = textAt(6);
        r.presetName = textAt(7);
        // Counts as priced when the priced field is true or a manualPrice field is present at all,
        // whatever its value.
        r.hasPrice = sqlite3_column_int(s, 8) != 0 || sqlite3_column_int(s, 9) != 0;
        r.firstAsset = textAt(10);
        r.firstName = textAt(11);
        out.append(r);
    }
    if (rc != SQLITE_DONE)
        throw AppError(QStringLiteral("Veritabanı hatası: ") + lastError());
    return out;
}

// No row gives 0, and a NULL value also reads as 0 through sqlite3_column_int64, e.g. MAX over an
// empty table.
qint64 ArchiveDB::scalar(const char* sql)
{
    std::lock_guard guard(m_lock);
    Statement s(m_db.get(), QString::fromUtf8(sql));
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
        return sqlite3_column_int64(s, 0);
    if (rc == SQLITE_DONE)
        return 0;
    throw AppError(QStringLiteral("Veritabanı hatası: ") + lastError());
}

// Any AppError is reported as 0 orders; callers that must tell an empty archive from a failing one
// use checkedCount.
qint64 ArchiveDB::count()
{
    try {
        return checkedCount();
    } catch (const AppError&) {
        return 0;
    }
}

qint64 ArchiveDB::checkedCount()
{
    return scalar("SELECT COUNT(*) FROM orders");
}

qint64 ArchiveDB::maxNumericID()
{
    // SQLite casts a non-numeric id to 0 and "0000000010" to 10, so only ids that start with
    // digits can raise the maximum.
    return scalar("SELECT MAX(CAST(id AS INTEGER)) FROM orders");
}

// Opens a separate read-only connection to another file, without m_lock and without the schema; a
// file with no orders table fails while the statement is prepared.
qint64 ArchiveDB::countOrdersIn(const QString& path)
{
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    // The handle is owned before rc is checked, so it is closed even when the open fails.
    std::unique_ptr<sqlite3, Closer> db(handle);
    if (rc != SQLITE_OK)
        throw AppError(QStringLiteral("Arşiv veritabanı açılamadı: ") + path);
    Statement s(db.get(), QStringLiteral("SELECT COUNT(*) FROM orders"));
    if (sqlite3_step(s) != SQLITE_ROW)
        throw AppError(QStringLiteral("Veritabanı hatası: ") + errorMessage(db.get()));
    return sqlite3_column_int64(s, 0);
}

void ArchiveDB::backup(const QString& target)
{
    std::lock_guard guard(m_lock);
    // VACUUM INTO wants a target that does not exist; journal files left
    // beside an old copy would be replayed onto the new one.
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-wal"));
    QFile::remove(target + QStringLiteral("-shm"));
    // VACUUM INTO writes a compacted copy of the database through this connection, including
    // changes still held in the WAL file.
    Statement s(m_db.get(), QStringLiteral("VACUUM INTO ?"));
    bindText(s, 1, target);
    if (sqlite3_step(s) != SQLITE_DONE)
        throw AppError(QStringLiteral("Veritabanı hatası: ") + lastError());
}
