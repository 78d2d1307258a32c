/*
 * These tests check ArchiveDB, which stores orders in SQLite as an orders table plus a search
 * table. Each fixture test opens a fresh archive file in its own temporary folder. A second raw
 * SQLite connection (Raw) looks at that file directly or breaks it with triggers, locks and bad
 * rows. Orders come from makeOrder with zero-padded ten-digit ids, and searches are compared by id
 * set or by id order. Other tests run saves and backups on several threads, and run a child
 * process that is killed while saving to show that no save which returned is lost.
 */
#include "store/ArchiveDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

namespace {

// A second, plain connection to the same file: how the tests look behind the
// archive's back or break it on purpose.
class Raw {
public:
    explicit Raw(const QString& path)
    {
        // The connection is opened read-write without create, so the file must already exist;
        // ArchiveDB creates it.
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Raw() { sqlite3_close_v2(m_db); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    bool exec(const char* sql)
    {
        char* error = nullptr;
        // A failing statement is reported through ADD_FAILURE, so the test goes on running but is
        // marked failed.
        const bool ok = sqlite3_exec(m_db, sql, nullptr, nullptr, &error) == SQLITE_OK;
        if (!ok)
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        sqlite3_free(error);
        return ok;
    }
    QString text(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        QString out;
        // Returns the first column of the first row as text. It returns an empty string when
        // preparing fails or there is no row, which number() then reads as 0.
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return out;
    }
    qint64 number(const char* sql) { return text(sql).toLongLong(); }

private:
    sqlite3* m_db = nullptr;
};

QDateTime at(qint64 secondsSince1970)
{
    // All times are in UTC, so the tests do not depend on the machine's time zone.
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, QTimeZone::utc());
}

// The id is the number padded to ten digits, for example 7 → "0000000007". Each order is
// completed, sells for 40 and has one photo with two copies.
Order makeOrder(qint64 number, const QString& customer, qint64 created = 1'700'000'000)
{
    Order o;
    o.id = QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0'));
    o.created = at(created);
    o.customer = customer;
    o.preset.id = 1;
    o.preset.name = QStringLiteral("10x15 Parlak");
    o.preset.width = 102;
    o.preset.height = 152;
    o.state = OrderState::completed;
    o.sale = 40;
    PhotoItem p;
    p.asset = QStringLiteral("ab.jpg");
    p.originalName = QStringLiteral("IMG_0001.JPG");
    p.copies = 2;
    o.photos.append(p);
    return o;
}

// ids compares results as sets, ignoring order; idList keeps order for the tests that check
// newest-first.
QSet<QString> ids(const QList<Order>& orders)
{
    QSet<QString> out;
    for (const Order& o : orders)
        out.insert(o.id);
    return out;
}

QStringList idList(const QList<Order>& orders)
{
    QStringList out;
    for (const Order& o : orders)
        out.append(o.id);
    return out;
}

class ArchiveDBTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT failing in SetUp stops the test before its body runs.
        ASSERT_TRUE(tmp.isValid());
        path = tmp.filePath(QStringLiteral("arsiv.sqlite"));
        db = std::make_unique<ArchiveDB>(path);
    }

    QTemporaryDir tmp;
    QString path;
    std::unique_ptr<ArchiveDB> db;
};

TEST_F(ArchiveDBTest, SchemaAndJournal)
{
    Raw raw(path);
    // The archive leaves the file in WAL journal mode, which the second connection sees.
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), QStringLiteral("wal"));
    EXPECT_EQ(raw.text("SELECT sql FROM sqlite_master WHERE name='orders'"),
              QStringLiteral("CREATE TABLE orders(id TEXT PRIMARY KEY, created REAL NOT NULL, state TEXT NOT NULL,\n"
                             "    sheets INTEGER NOT NULL, sale REAL NOT NULL DEFAULT 0, snapshot BLOB NOT NULL)"));
    // The three other schema objects the archive needs all exist.
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('order_date','order_state','search')"), 3);
    // Opening again runs the script over the existing tables.
    db.reset();
    // The fixture's archive is closed first, so only the new instance has the file open.
    EXPECT_NO_THROW(ArchiveDB{path});
}

TEST_F(ArchiveDBTest, SavingTwiceUpdatesOneRowAndOneSearchRow)
{
    Order o = makeOrder(7, QStringLiteral("Ayşe Yılmaz"));
    db->save(o);
    o.customer = QStringLiteral("Mehmet Öztürk");
    o.state = OrderState::ready;
    o.sale = 55.5;
    o.photos[0].copies = 5;
    o.created = at(1'700'000'500);
    // This is the same id again, so the save must replace the row, not add one.
    db->save(o);

    Raw raw(path);
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM orders"), 1);
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM search"), 1);
    // The sheets column follows the photo's new copy count of 5, and created follows the new date.
    EXPECT_EQ(raw.text("SELECT state || ' ' || sheets || ' ' || sale || ' ' || CAST(created AS INTEGER) FROM orders"),
              QStringLiteral("ready 5 55.5 1700000500"));
    // Reading the order back gives exactly the order last saved, field for field.
    EXPECT_EQ(db->order(o.id), std::optional<Order>(o));
    EXPECT_EQ(db->count(), 1);

    // The old name stands nowhere else in the order: only the new one finds it.
    EXPECT_TRUE(db->search(QStringLiteral("ayşe")).isEmpty());
    EXPECT_EQ(ids(db->search(QStringLiteral("öztürk"))), QSet<QString>{o.id});
}

TEST_F(ArchiveDBTest, TurkishFoldingAndPrefixAndSearch)
{
    const QStringList customers{
        QStringLiteral("Ayşe Yılmaz"), QStringLiteral("AYSE YILMAZ"), QStringLiteral("ayse yilmaz"),
        QStringLiteral("Ayşe Demir"),  QStringLiteral("IŞIK Çelik"),  QStringLiteral("ışık güneş"),
        QStringLiteral("Işık"),        QStringLiteral("isik"),        QStringLiteral("Ümit Ağaoğlu"),
    };
    for (int i = 0; i < customers.size(); ++i)
        db->save(makeOrder(i + 1, customers[i], 1'700'000'000 + i));
    const auto id = [](int n) { return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')); };

    // Each token must begin some word of the order, and all tokens must match. Turkish dotted and
    // dotless letters and the marks on ş, ç, ğ, ü and ö fold to plain letters in both the text and
    // the search.
    const struct { const char* text; QList<int> expected; } cases[] = {
        {"ayş yıl", {1, 2, 3}},          // both tokens begin a word
        {"AYS YIL", {1, 2, 3}},
        {"ayşe", {1, 2, 3, 4}},
        {"ayşe demir", {4}},              // one token alone is not enough
        {"maz", {}},                      // only the end of a word
        {"ışık", {5, 6, 7, 8}},
        {"IŞIK", {5, 6, 7, 8}},
        {"Işık", {5, 6, 7, 8}},
        {"isik", {5, 6, 7, 8}},
        {"umit agaog", {9}},
        {"ÜMİT", {9}},
        {"0000000003", {3}},              // the order number
        {"img_0001", {1, 2, 3, 4, 5, 6, 7, 8, 9}}, // photo names; "_" splits
        {"parlak 10x15", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        QSet<QString> expected;
        for (int n : c.expected)
            expected.insert(id(n));
        EXPECT_EQ(ids(db->search(QString::fromUtf8(c.text))), expected) << c.text;
    }
    // Newest created first.
    EXPECT_EQ(idList(db->search(QStringLiteral("ayse"))),
              (QStringList{id(4), id(3), id(2), id(1)}));
}

TEST_F(ArchiveDBTest, TextWithoutTokensListsTheNewest)
{
    // The orders are created 60 s apart, so the numbers 6, 5, 4 are the three newest.
    for (int i = 1; i <= 6; ++i)
        db->save(makeOrder(i, QStringLiteral("Müşteri"), 1'700'000'000 + i * 60));
    // None of these texts has a letter or digit, so each one behaves like an empty search and
    // returns the newest orders up to the limit.
    for (const char* text : {"", "   ", " .,;-!? ", "\"\"", "***", "—"}) {
        EXPECT_EQ(idList(db->search(QString::fromUtf8(text), 3)),
                  (QStringList{QStringLiteral("0000000006"), QStringLiteral("0000000005"),
                               QStringLiteral("0000000004")}))
            << text;
    }
}

// Many matches, saved in date order, against the date order, and with a few
// old orders re-dated to the newest: the newest `limit` matches every time.
TEST_F(ArchiveDBTest, ManyMatchesComeNewestFirstWhateverTheOrderTheyWereSavedIn)
{
    // Synchronous writes are off to speed up 3 × 1500 saves; durability is not tested here.
    db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
    constexpr int kOrders = 1500;
    const auto dateOf = [](int n, int pattern) -> qint64 {
        switch (pattern) {
        case 0: return n;                                  // saved oldest first
        case 1: return kOrders - n;                        // saved newest first
        // In pattern 2, multiples of 97 become newer than every other order; for example, n = 97
        // gets date 1597.
        default: return n % 97 == 0 ? kOrders + n : n;     // a few old ones re-dated
        }
    };
    for (int pattern = 0; pattern < 3; ++pattern) {
        SCOPED_TRACE(pattern);
        db->exec(QStringLiteral("DELETE FROM orders; DELETE FROM search;"));
        QList<QPair<qint64, QString>> expected; // (date, id) of the orders of "ayşe"
        for (int n = 1; n <= kOrders; ++n) {
            // Numbers ending in 3 belong to Mehmet, 150 of 1500; the other 1350 orders are Ayşe's.
            const bool ayse = n % 10 != 3;
            Order o = makeOrder(n, ayse ? QStringLiteral("Ayşe Kaya") : QStringLiteral("Mehmet Kaya"),
                                1'700'000'000 + dateOf(n, pattern) * 60);
            db->save(o);
            if (ayse)
                expected.append({dateOf(n, pattern), o.id});
        }
        // Within one pattern no two orders share a date, so this order is exact.
        std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        // A limit of 1400 is above the 1350 matches, so every match is expected.
        for (int limit : {1, 200, 1400}) {
            QStringList newest;
            for (qsizetype i = 0; i < std::min<qsizetype>(limit, expected.size()); ++i)
                newest.append(expected.at(i).second);
            // "ay" begins only "ayşe" in these orders. "kaya", the photo name and the preset name
            // do not begin with it.
            EXPECT_EQ(idList(db->search(QStringLiteral("ay"), limit)), newest) << limit;
        }
        // The limit 2000 is above the 150 Mehmet orders, so all of them come back.
        EXPECT_EQ(db->search(QStringLiteral("mehmet"), 2000).size(), kOrders / 10);
        EXPECT_TRUE(db->search(QStringLiteral("zeynep")).isEmpty());
    }
}

TEST_F(ArchiveDBTest, OperatorTextIsOnlyEverSearchedFor)
{
    db->save(makeOrder(1, QStringLiteral("Ayşe Yılmaz")));
    db->save(makeOrder(2, QStringLiteral("Near Andrews")));
    // search text → ids expected
    const struct { const char* text; QList<int> expected; } cases[] = {
        {"\"ayşe", {1}},
        {"ay\"şe", {}},                    // tokens "ay" and "se": "se" begins no word
        {"ayşe\"*", {1}},
        {"*ayşe", {1}},
        {"-yılmaz", {1}},
        {"customer:ayşe", {}},             // "customer" is no word of the order
        {"words:ayşe", {}},
        {"order_id:1", {}},
        {"NEAR(ayşe yılmaz)", {}},
        {"near", {2}},
        {"ayşe AND", {}},
        {"AND", {2}},                      // "and" begins "andrews"
        {"ayşe OR near", {}},
        {"NOT ayşe", {}},
        {"^ayşe", {1}},
        {"ayşe + yılmaz", {1}},
        {"(ayşe)", {1}},
        {"{words} : ayşe", {}},
        {"'; DROP TABLE orders; --", {}},
        {"ayşe\\", {1}},
        {"ayşe\u0000yılmaz", {1}},
    };
    for (const auto& c : cases) {
        QSet<QString> expected;
        for (int n : c.expected)
            expected.insert(QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')));
        QList<Order> found;
        EXPECT_NO_THROW(found = db->search(QString::fromUtf8(c.text))) << c.text;
        EXPECT_EQ(ids(found), expected) << c.text;
    }
    EXPECT_EQ(db->count(), 2);
    // Each word token is folded, wrapped in double quotes with a trailing *, and the tokens are
    // joined with AND. Quote marks and parentheses are dropped, and NEAR is searched for as a word
    // like any other.
    EXPECT_EQ(ArchiveDB::matchExpression(QStringLiteral("Ayşe \"x\" NEAR(")),
              QStringLiteral("\"ayse\"* AND \"x\"* AND \"near\"*"));
}

TEST_F(ArchiveDBTest, ActiveAndRecentKeepsEveryActiveOrder)
{
    db->exec(QStringLiteral("PRAGMA synchronous=OFF")); // 503 saves; durability is not the point here
    for (int i = 0; i < 3; ++i) {
        Order draft = makeOrder(900 + i, QStringLiteral("Taslak"), 1'600'000'000 + i);
        draft.state = OrderState::draft;
        db->save(draft);
    }
    for (int i = 0; i < 500; ++i)
        db->save(makeOrder(i + 1, QStringLiteral("Bitti"), 1'700'000'000 + i));

    // The 200 newest completed orders come first, then the three drafts, which are older than
    // every completed order.
    const QList<Order> listed = db->activeAndRecent(200);
    ASSERT_EQ(listed.size(), 203);
    for (int i = 1; i < listed.size(); ++i)
        ASSERT_GE(listed[i - 1].created, listed[i].created) << i;
    EXPECT_EQ(listed.first().id, QStringLiteral("0000000500"));
    // Entry 199 is the 200th newest, going down from 500 to 301.
    EXPECT_EQ(listed[199].id, QStringLiteral("0000000301"));
    EXPECT_EQ(listed.last().id, QStringLiteral("0000000900"));
    // The default limit gives the same 203 orders here.
    EXPECT_EQ(db->activeAndRecent().size(), 203);
    EXPECT_EQ(db->all().size(), 503);
    // Of the drafts created at +0, +1 and +2 seconds, only two fall inside the range, so one end
    // of the range is not included.
    EXPECT_EQ(db->between(at(1'600'000'000), at(1'600'000'002)).size(), 2);
}

// The list row of an order, as the whole order gives it.
ArchiveRow rowOf(const Order& o)
{
    // hasPrice is true for a priced order or for any manual price, even 0. The photo fields are
    // empty when the order has no photos.
    return ArchiveRow{.id = o.id, .created = o.created, .state = o.state, .customer = o.customer,
                      .company = o.company, .presetName = o.preset.name, .sheets = o.totalSheets(),
                      .sale = o.sale, .hasPrice = o.priced || o.manualPrice.has_value(),
                      .firstAsset = o.photos.isEmpty() ? QString() : o.photos.first().asset,
                      .firstName = o.photos.isEmpty() ? QString() : o.photos.first().originalName};
}

TEST_F(ArchiveDBTest, SearchRowsCarryTheRowFieldsOfTheOrdersSearchFinds)
{
    Order plain = makeOrder(1, QStringLiteral("Ayşe Yılmaz"), 1'700'000'100);
    Order company = makeOrder(2, QString(), 1'700'000'200);
    company.company = QStringLiteral("Işık \"Foto\" Ltd.");
    company.manualPrice = 0;
    company.state = OrderState::uncertain;
    Order photoless = makeOrder(3, QString(), 1'700'000'300);
    photoless.photos.clear();
    photoless.priced = true;
    photoless.sale = 12.5;
    Order many = makeOrder(4, QStringLiteral("Şule"), 1'700'000'400);
    many.photos.append(many.photos.first());
    many.photos.last().originalName = QStringLiteral("ikinci.jpg");
    // A second photo with a negative copy count is added; rowOf and the archive must both use the
    // order's own totalSheets.
    many.photos.last().copies = -3;
    // The creation time carries milliseconds, so the row must keep sub-second precision.
    many.created = QDateTime::fromMSecsSinceEpoch(1'700'000'400'123LL, QTimeZone::utc());
    for (const Order& o : {plain, company, photoless, many})
        db->save(o);
    {
        Raw raw(path);
        // This row has the newest date and a snapshot that is not an order. With an empty text it
        // would come first, so searchRows must skip it just as search does.
        raw.exec("INSERT INTO orders VALUES('0000000009', 2000000000, 'draft', 0, 0, X'7B7B')");
    }
    for (const char* text : {"", "10x15", "ayşe", "ışık foto", "0000000003", "ikinci", "yok"}) {
        SCOPED_TRACE(text);
        QList<ArchiveRow> expected;
        for (const Order& o : db->search(QString::fromUtf8(text), 3))
            expected.append(rowOf(o));
        EXPECT_EQ(db->searchRows(QString::fromUtf8(text), 3), expected);
    }
    // A row shows the same display name as its whole order.
    EXPECT_EQ(rowOf(company).displayName(), company.displayName());
    // With no customer, company or photo, the display name falls back to the id.
    EXPECT_EQ(rowOf(photoless).displayName(), QStringLiteral("0000000003"));
    // With no customer or company, the first photo's original name is shown.
    EXPECT_EQ(rowOf(makeOrder(5, QString())).displayName(), QStringLiteral("IMG_0001.JPG"));
}

TEST_F(ArchiveDBTest, UndecodableSnapshotIsLeftOut)
{
    db->save(makeOrder(1, QStringLiteral("Sağlam")));
    db->save(makeOrder(2, QStringLiteral("Bozuk")));
    {
        Raw raw(path);
        // A snapshot without its required "message" key, and one that is no JSON.
        raw.exec("UPDATE orders SET snapshot=CAST(json_remove(CAST(snapshot AS TEXT), '$.message') AS BLOB) "
                 "WHERE id='0000000002'");
        // This inserted row holds a snapshot that cannot be read as an order at all.
        raw.exec("INSERT INTO orders VALUES('0000000003', 1, 'draft', 0, 0, X'7B7B')");
    }
    EXPECT_EQ(ids(db->activeAndRecent()), QSet<QString>{QStringLiteral("0000000001")});
    EXPECT_EQ(ids(db->search(QStringLiteral("bozuk"))), QSet<QString>{});
    // An order whose snapshot cannot be decoded reads as not found.
    EXPECT_FALSE(db->order(QStringLiteral("0000000002")));
    EXPECT_FALSE(db->order(QStringLiteral("0000000003")));
    qsizetype undecodable = -1;
    EXPECT_EQ(db->all(&undecodable).size(), 1);
    // all() skips the two bad rows and reports how many it skipped through the pointer.
    EXPECT_EQ(undecodable, 2);
    // count() counts stored rows, decodable or not.
    EXPECT_EQ(db->count(), 3);
}

TEST_F(ArchiveDBTest, MaxNumericID)
{
    // An empty archive gives 0.
    EXPECT_EQ(db->maxNumericID(), 0);
    db->save(makeOrder(41, QString()));
    db->save(makeOrder(100, QString()));
    Order odd = makeOrder(0, QString());
    odd.id = QStringLiteral("ABC");
    db->save(odd);
    // The non-numeric id "ABC" is ignored, and 100 beats 41 by value.
    EXPECT_EQ(db->maxNumericID(), 100);
}

// A failing save leaves the archive exactly as it was, whichever step fails.
TEST_F(ArchiveDBTest, FailedSaveChangesNothing)
{
    const Order original = makeOrder(5, QStringLiteral("Eski Ad"));
    db->save(original);
    Order changed = original;
    changed.customer = QStringLiteral("Yeni Ad");
    changed.state = OrderState::ready;

    struct Case {
        const char* what;
        const char* breakSql;   // run on a second connection before the save
        const char* mendSql;
        bool nonFinite;
        // holdWriteLock: BEGIN IMMEDIATE on the raw connection takes the write lock, so the
        // archive's save cannot write.
        bool holdWriteLock;
    };
    const Case cases[] = {
        {"non-finite sale", nullptr, nullptr, true, false},
        {"order row refused",
         "CREATE TRIGGER t BEFORE UPDATE ON orders BEGIN SELECT RAISE(ABORT, 'kapalı'); END",
         "DROP TRIGGER t", false, false},
        {"search row refused",
         "CREATE TRIGGER t BEFORE INSERT ON search_content BEGIN SELECT RAISE(ABORT, 'kapalı'); END",
         "DROP TRIGGER t", false, false},
        {"old search row cannot be removed",
         "CREATE TRIGGER t BEFORE DELETE ON search_content BEGIN SELECT RAISE(ABORT, 'kapalı'); END",
         "DROP TRIGGER t", false, false},
        {"another writer holds the database", nullptr, nullptr, false, true},
    };
    for (const Case& c : cases) {
        // A new raw connection is made for each case and closed at the end of it, so no lock or
        // trigger carries over to the next case.
        Raw raw(path);
        if (c.breakSql)
            raw.exec(c.breakSql);
        if (c.holdWriteLock)
            raw.exec("BEGIN IMMEDIATE");
        Order attempt = changed;
        if (c.nonFinite)
            attempt.sale = std::numeric_limits<double>::infinity();
        // Each way of breaking the save must reach the caller as an exception.
        EXPECT_ANY_THROW(db->save(attempt)) << c.what;
        if (c.holdWriteLock)
            raw.exec("ROLLBACK");
        if (c.mendSql)
            raw.exec(c.mendSql);

        // The stored order, its search row and the row's state column must all still hold the
        // original.
        EXPECT_EQ(db->order(original.id), std::optional<Order>(original)) << c.what;
        EXPECT_EQ(ids(db->search(QStringLiteral("eski"))), QSet<QString>{original.id}) << c.what;
        EXPECT_TRUE(db->search(QStringLiteral("yeni")).isEmpty()) << c.what;
        EXPECT_EQ(raw.number("SELECT COUNT(*) FROM search"), 1) << c.what;
        EXPECT_EQ(raw.text("SELECT state FROM orders"), QStringLiteral("completed")) << c.what;
    }
    // The connection is not left inside a transaction.
    db->save(changed);
    EXPECT_EQ(ids(db->search(QStringLiteral("yeni"))), QSet<QString>{changed.id});
}

// Errors that would otherwise read as "no such order" or "0" reach the caller.
TEST_F(ArchiveDBTest, DatabaseErrorsAreNotEmptyAnswers)
{
    // Each case breaks a backup copy, so the fixture's archive stays whole.
    db->save(makeOrder(1, QStringLiteral("Ayşe")));
    const struct { const char* what; const char* breakSql; bool countFails; } cases[] = {
        {"table gone", "DROP TABLE orders", true},
        {"row fails while read",
         "ALTER TABLE orders RENAME TO kept; CREATE VIEW orders AS SELECT * FROM kept UNION ALL "
         "SELECT json('{'), json('{'), json('{'), json('{'), json('{'), json('{')", false},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("kopya.sqlite"));
        db->backup(copy);
        // The copy is opened before it is broken, so the errors must come from the reads below,
        // not from opening.
        ArchiveDB broken(copy);
        {
            Raw raw(copy);
            raw.exec(c.breakSql);
        }
        EXPECT_THROW(broken.order(QStringLiteral("0000000002")), AppError) << c.what;
        EXPECT_THROW(broken.maxNumericID(), AppError) << c.what;
        EXPECT_THROW(broken.all(), AppError) << c.what;
        if (c.countFails) {
            EXPECT_THROW(broken.checkedCount(), AppError) << c.what;
            // count() hides the error and gives 0, while checkedCount() throws.
            EXPECT_EQ(broken.count(), 0) << c.what;
        }
    }
}

TEST_F(ArchiveDBTest, BackupCopyReplacesTargetWithQuoteInPath)
{
    db->save(makeOrder(1, QStringLiteral("Ayşe")));
    db->save(makeOrder(2, QStringLiteral("Işık")));
    // The folder name has an apostrophe and the file name looks like SQL, so the backup must treat
    // the path only as a file name.
    const QString dir = tmp.filePath(QStringLiteral("Ali'nin yedeği"));
    QDir().mkpath(dir);
    const QString target = dir + QStringLiteral("/kopya'); DROP TABLE orders; --.sqlite");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // An existing file that is no database sits at the target and must be replaced.
        old.write("eski dosya");
    }
    db->backup(target);
    db->backup(target); // again over the copy just made

    ArchiveDB copy(target);
    EXPECT_EQ(ids(copy.all()), (QSet<QString>{QStringLiteral("0000000001"), QStringLiteral("0000000002")}));
    EXPECT_EQ(ids(copy.search(QStringLiteral("ışık"))), QSet<QString>{QStringLiteral("0000000002")});
    Raw raw(target);
    // The copy passes SQLite's integrity check.
    EXPECT_EQ(raw.text("PRAGMA integrity_check"), QStringLiteral("ok"));
    // Backing up leaves the source archive unchanged.
    EXPECT_EQ(db->count(), 2);
}

TEST(ArchiveDBOpen, FileThatIsNoDatabase)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("arsiv.sqlite"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' have no SQLite header, and the message passes on SQLite's own error text.
    f.write(QByteArray(8192, 'x'));
    f.close();
    try {
        ArchiveDB db(path);
        FAIL() << "opened";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Veritabanı hatası: file is not a database"));
    }
    try {
        // The parent folder does not exist, so opening fails with a different message that names
        // the path.
        ArchiveDB db(tmp.filePath(QStringLiteral("yok/arsiv.sqlite")));
        FAIL() << "opened";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Arşiv veritabanı açılamadı: ") + tmp.filePath(QStringLiteral("yok/arsiv.sqlite")));
    }
}

TEST_F(ArchiveDBTest, SavesAndBackupsFromSeveralThreads)
{
    db->exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    std::atomic<int> failures{0};
    // Two savers write 150 orders each, with ids 1000..1149 and 2000..2149, and search every tenth
    // save.
    const auto saver = [&](int first) {
        for (int i = 0; i < 150; ++i) {
            try {
                db->save(makeOrder(first + i, QStringLiteral("İş parçacığı %1").arg(first), 1'700'000'000 + first + i));
                if (i % 10 == 0)
                    db->search(QStringLiteral("parçacığı"));
            } catch (const std::exception&) {
                ++failures;
            }
        }
    };
    QStringList copies;
    for (int i = 0; i < 6; ++i)
        copies << tmp.filePath(QStringLiteral("kopya-%1.sqlite").arg(i));
    std::thread a(saver, 1000);
    std::thread b(saver, 2000);
    // Meanwhile a third thread makes six backups one after another.
    std::thread c([&] {
        for (const QString& target : copies) {
            try {
                db->backup(target);
                db->count();
            } catch (const std::exception&) {
                ++failures;
            }
        }
    });
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(db->checkedCount(), 300);
    // Every saved order can be found again through its search row; the limit 1000 is above 300.
    EXPECT_EQ(db->search(QStringLiteral("parçacığı"), 1000).size(), 300);
    qint64 previous = 0;
    for (const QString& target : copies) {
        Raw raw(target);
        EXPECT_EQ(raw.text("PRAGMA integrity_check"), QStringLiteral("ok")) << target.toStdString();
        const qint64 rows = raw.number("SELECT COUNT(*) FROM orders");
        // Within each copy the two tables agree.
        EXPECT_EQ(raw.number("SELECT COUNT(*) FROM search"), rows) << "a copy never splits a save";
        // Copies are made in sequence and saves only add orders, so each copy holds at least as
        // many as the one before.
        EXPECT_GE(rows, previous);
        previous = rows;
    }
}

// Child side of the crash test: saves orders one after another and reports
// each one after save returned, until it is killed.
TEST(ArchiveDBCrash, DISABLED_ChildSavesUntilKilled)
{
    const QString path = qEnvironmentVariable("KIRI_ARCHIVE_CHILD_DB");
    // This test runs only in the child, which the crash test starts with the database path set;
    // otherwise it is skipped.
    if (path.isEmpty())
        GTEST_SKIP();
    ArchiveDB db(path);
    QFile out;
    ASSERT_TRUE(out.open(stdout, QIODevice::WriteOnly));
    for (qint64 n = 1;; ++n) {
        Order o = makeOrder(n, QStringLiteral("Çocuk süreç %1").arg(n), 1'700'000'000 + n);
        // The comment is 200 to 499 characters long, varying with n, so saves differ in size.
        o.comment = QString(200 + n % 300, u'ğ');
        db.save(o);
        // The id is written only after save returned and is flushed at once, so the parent never
        // sees an id whose save had not finished.
        out.write(o.id.toUtf8() + '\n');
        out.flush();
    }
}

TEST(ArchiveDBCrash, KilledWriterLosesNoReturnedSave)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("arsiv.sqlite"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KIRI_ARCHIVE_CHILD_DB"), path);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // The child is this same test binary, filtered to the child test, with disabled tests allowed
    // to run.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ArchiveDBCrash.DISABLED_ChildSavesUntilKilled"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted());

    QSet<QString> returned;
    QByteArray pending;
    // Reading stops once 150 ids have arrived or the child has stopped running.
    while (returned.size() < 150 && child.state() == QProcess::Running) {
        child.waitForReadyRead(10'000);
        pending += child.readAllStandardOutput();
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl));
            pending.remove(0, nl + 1);
            // Only lines of exactly ten characters, the id width, are taken; the runner's other
            // output is skipped.
            if (line.size() == 10)
                returned.insert(line);
        }
    }
    // If the child died early, its standard error shows why.
    ASSERT_GE(returned.size(), 150) << child.readAllStandardError().toStdString();
    child.kill(); // SIGKILL in the middle of the stream
    child.waitForFinished();
    // Lines written before the kill but not yet read still name returned saves.
    pending += child.readAllStandardOutput();
    for (const QByteArray& line : pending.split('\n'))
        if (line.size() == 10)
            returned.insert(QString::fromUtf8(line));

    // Opening the archive after the kill must succeed, and it also recovers what the journal
    // holds.
    ArchiveDB db(path);
    {
        Raw raw(path);
        EXPECT_EQ(raw.text("PRAGMA integrity_check"), QStringLiteral("ok"));
        EXPECT_EQ(raw.number("SELECT COUNT(*) FROM search"), raw.number("SELECT COUNT(*) FROM orders"));
    }
    const QSet<QString> stored = ids(db.all());
    // Every id the child reported as returned must be stored.
    EXPECT_TRUE(stored.contains(returned)) << returned.size() << " returned, " << stored.size() << " stored";
    EXPECT_GE(stored.size(), returned.size());
    // At most one save more than those reported can appear: the one in progress at the kill.
    EXPECT_LE(stored.size(), returned.size() + 1); // at most the save in flight
}

} // namespace
