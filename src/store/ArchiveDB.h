#pragma once

// The archive of every order: one SQLite file with each order's JSON snapshot
// beside a few columns for ordering and filtering, and an FTS5 table of the
// folded search words.

#include "model/AppError.h"
#include "model/Order.h"
#include "store/ArchiveRow.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

class ArchiveDB {
public:
    // Opens or creates the database and runs the schema script. Throws AppError.
    explicit ArchiveDB(const QString& path);
    ~ArchiveDB();
    ArchiveDB(const ArchiveDB&) = delete;
    ArchiveDB& operator=(const ArchiveDB&) = delete;

    const QString& url() const { return m_url; }

    // Runs an SQL script that returns no rows. Throws AppError.
    void exec(const QString& sql);

    // Stores one order (insert or replace) with its search row in one
    // transaction; on any failure nothing changes. Throws AppError or JsonError.
    void save(const Order& order);

    // Every active order, however old, and the `limit` newest of any state;
    // newest created first.
    QList<Order> activeAndRecent(int limit = 200);
    // The order with that id; none when there is no row or its snapshot no
    // longer decodes. A database error throws, so it never reads as "missing".
    std::optional<Order> order(const QString& id);
    // Every order, newest first. Rows whose snapshot does not decode are left
    // out and counted in `undecodable` when given.
    QList<Order> all(qsizetype* undecodable = nullptr);
    QList<Order> between(const QDateTime& start, const QDateTime& end);
    // Orders whose search words hold a word beginning with every token of
    // `text` (folded); the newest `limit` orders when the text has no token.
    QList<Order> search(const QString& text, int limit = 200);
    // The same orders as search, as list rows: only their row fields are read.
    QList<ArchiveRow> searchRows(const QString& text, int limit = 200);

    // Rows of the orders table; 0 on any error (for display).
    qint64 count();
    // Rows of the orders table; throws AppError on a database error.
    qint64 checkedCount();
    // Highest order id read as an integer, 0 for an empty archive. Throws
    // AppError on a database error: its caller numbers new orders with it.
    qint64 maxNumericID();

    // Writes a consistent copy of the whole database to `target`, replacing
    // whatever is there. Throws AppError.
    void backup(const QString& target);

    // Rows of the orders table of another database file, opened read-only and
    // left as it is (a backup's copy). Throws AppError.
    static qint64 countOrdersIn(const QString& path);

    // The FTS5 query for a search text: each token quoted as a string with the
    // prefix marker, joined by AND; empty when the text has no token.
    static QString matchExpression(const QString& text);

    static const char* const schemaScript;

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    using Binder = std::function<void(sqlite3_stmt*)>;

    QList<Order> rows(const QString& sql, const Binder& bind, qsizetype* undecodable = nullptr);
    // The rowids of the `limit` newest orders matching an FTS expression,
    // newest first, when the newest rows of the index settle it; none when
    // the full ordering is needed.
    std::optional<QList<qint64>> newestMatches(const QString& match, int limit);
    // The condition choosing the orders of a search, and the FTS expression
    // it binds (empty when it binds none).
    struct Pick {
        QString where;
        QString match;
    };
    Pick pick(const QString& text, int limit);
    qint64 scalar(const char* sql);
    QString lastError() const;

    std::unique_ptr<sqlite3, Closer> m_db;
    QString m_url;
    std::recursive_mutex m_lock;
};
