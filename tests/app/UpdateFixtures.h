/*
 * Builds what the updater tests need: a fixed Ed25519 key pair, manifests signed with it,
 * application folders whose file list is signed, and an HTTP server on the loopback address.
 * signedInfo signs UpdateInfo::signedMessage() with a SigningKey and stores the signature as
 * unpadded base64url. makeAppFolder writes every file first and only then lists and signs them, so
 * any file added or changed later breaks the signature. LoopbackServer serves routes set with
 * route() from its own thread, and it shares the route table and the log of request heads with the
 * test thread under one mutex.
 */
#pragma once
// Shared by the updater tests: a signing key, signed manifests, signed
// application folders (zipped with store/ZipFixtures.h) and a small HTTP server
// on 127.0.0.1 that runs on its own thread, so blocking calls can reach it.

#include "app/AppFolder.h"
#include "app/UpdateInfo.h"
#include "store/ZipFixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <openssl/evp.h>

#include <atomic>
#include <map>
#include <memory>
#include <stdexcept>

namespace fixtures {

inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

inline QByteArray sha256(const QByteArray& data)
{
    // Returns lowercase hex, 64 characters, which is the digest form manifests carry; the tests
    // upper-case or shorten it to build digests that must be rejected.
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

inline QString b64url(const QByteArray& bytes, bool padded = false)
{
    // Unpadded by default, so a 64-byte signature gives 86 characters; padded=true gives 88,
    // ending in "==".
    QByteArray::Base64Options options = QByteArray::Base64UrlEncoding;
    if (!padded)
        options |= QByteArray::OmitTrailingEquals;
    return QString::fromLatin1(bytes.toBase64(options));
}

// An Ed25519 signing key from a fixed 32-byte seed.
class SigningKey {
public:
    // OpenSSL derives the public half from the raw seed; a seed of any length other than 32 makes
    // the call return null, and the constructor then throws.
    explicit SigningKey(const QByteArray& seed)
        : m_key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                             reinterpret_cast<const unsigned char*>(seed.constData()),
                                             size_t(seed.size())),
                &EVP_PKEY_free)
    {
        if (!m_key)
            throw std::runtime_error("bad seed");
    }

    QByteArray publicRaw() const
    {
        // Ed25519 public keys are 32 bytes, so the buffer is sized before the call fills it.
        QByteArray out(32, '\0');
        size_t len = 32;
        EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char*>(out.data()), &len);
        return out;
    }
    // Standard padded base64: a 32-byte key gives 44 characters ending in one '='. This is the
    // text form that verify and InstallOptions::publicKey take.
    QString publicText() const { return QString::fromLatin1(publicRaw().toBase64()); }

    QByteArray sign(const QByteArray& message) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        QByteArray sig(64, '\0');
        size_t len = 64;
        // Ed25519 signs in one shot, so no digest is named at init and the whole message goes to
        // EVP_DigestSign; the result is 64 bytes.
        if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, m_key.get()) != 1
            || EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len,
                              reinterpret_cast<const unsigned char*>(message.constData()),
                              size_t(message.size()))
                != 1)
            throw std::runtime_error("signing failed");
        return sig;
    }

private:
    // Owns the key and frees it through EVP_PKEY_free when the SigningKey is destroyed.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

// The update key of the tests and a second, unrelated one.
inline const SigningKey& updateKey()
{
    // Function-local static, so the key is built once on first use and every test shares it.
    static const SigningKey key(hex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60"));
    return key;
}
inline const SigningKey& otherKey()
{
    // An unrelated seed; anything it signs must fail against updateKey's public key.
    static const SigningKey key(QByteArray(32, '\x42'));
    return key;
}

inline UpdateInfo signedInfo(const QString& version, const QString& url, const QString& digest,
                             const SigningKey& key = updateKey())
{
    // The notes hold non-ASCII text; the verify table shows that changing them keeps the signature
    // valid, so the signature covers only the other fields.
    UpdateInfo u{version, QStringLiteral("Yenilikler: ğüşiöç İ"), url, digest, {}};
    // sig stays empty until the rest of the record is complete, because the signed message is
    // built from that record.
    u.sig = b64url(key.sign(u.signedMessage()));
    return u;
}

// The stand-in program of an application folder: when started it copies the
// folder's information file next to the folder, as "relaunched.json".
inline QByteArray fakeProgram()
{
    // A shell script run in place of the program after a swap. It records which folder was started
    // by copying that folder's info.json one level above the folder.
    return "#!/bin/sh\nd=$(dirname \"$0\")\ncp \"$d/info.json\" \"$d/../relaunched.json\"\n";
}

// Fills `folder` as an application folder of `version` and signs its list.
inline void makeAppFolder(const QString& folder, const QString& version,
                          const QString& identifier = QStringLiteral("tr.kirimat.app"),
                          const SigningKey& key = updateKey())
{
    QJsonObject info{{QStringLiteral("version"), version}};
    // A null identifier leaves the key out entirely, which is how the "no identifier" install case
    // is built; an empty but non-null string would still be written.
    if (!identifier.isNull())
        info[QStringLiteral("identifier")] = identifier;
    writeFile(folder + "/info.json", QJsonDocument(info).toJson());
    writeFile(folder + "/kirimat", fakeProgram(), true);
    // The version is part of the library's bytes, so folders of different versions have different
    // file lists.
    writeFile(folder + "/lib/libkiri.so", "ELF? not really " + version.toUtf8());
    writeFile(folder + "/share/kirimat/presets.json", "[]");
    // The list is taken after every payload file exists and before files.txt and files.sig are
    // written. It is signed through AppFolder::signedMessage, the same message AppFolder::verify
    // checks.
    const QByteArray list = AppFolder::fileList(folder);
    writeFile(folder + "/files.txt", list);
    writeFile(folder + "/files.sig", key.sign(AppFolder::signedMessage(list)).toBase64());
}

// A one-thread HTTP/1.1 server on 127.0.0.1 answering fixed routes.
class LoopbackServer : public QThread {
public:
    // A route defaults to status 200 with an empty body.
    struct Route {
        int status = 200;
        QByteArray body;
    };

    // Blocks until run() has bound a port, so url() works as soon as the constructor returns.
    LoopbackServer()
    {
        start();
        m_ready.acquire();
    }
    ~LoopbackServer() override
    {
        // run() checks m_stop between 50 ms waits, so wait() returns after at most about one wait
        // plus any request still being served.
        m_stop = true;
        wait();
    }

    // Routes may change while the server runs; a later call for the same path replaces the earlier
    // route.
    void route(const QString& path, Route r)
    {
        QMutexLocker lock(&m_mutex);
        m_routes[path] = std::move(r);
    }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port.load()).arg(path));
    }
    QList<QByteArray> requests() const
    {
        // Returns a copy of the logged request heads, so the caller can read them while the server
        // keeps serving.
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

protected:
    void run() override
    {
        QTcpServer server;
        // Port 0 lets the system pick a free port, which is read back on the next line.
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        m_ready.release();
        while (!m_stop) {
            // The 50 ms timeout keeps the loop checking m_stop. Connections are served one at a
            // time, each to the end, in the order they were accepted.
            if (!server.waitForNewConnection(50))
                continue;
            // The socket is owned here and deleted once serve() returns.
            std::unique_ptr<QTcpSocket> s(server.nextPendingConnection());
            serve(*s);
        }
    }

private:
    void serve(QTcpSocket& s)
    {
        QByteArray head;
        // Reads until the blank line that ends the headers, or until 5 s pass with no data; a
        // request body is never read.
        while (!head.contains("\r\n\r\n") && s.waitForReadyRead(5000))
            head += s.readAll();
        // A request line such as "GET /yeni HTTP/1.1" splits into three words, and the second is
        // matched against the routes as it stands.
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        const QString path = words.size() > 1 ? QString::fromUtf8(words[1]) : QString();
        // Any path without a route gets 404 and a fixed body.
        Route r{404, "yok"};
        {
            QMutexLocker lock(&m_mutex);
            // Every head is logged, matched or not, under the same lock that guards the routes.
            m_requests.append(head);
            if (auto it = m_routes.find(path); it != m_routes.end())
                r = it->second;
        }
        // Content-Length plus Connection: close tell the client where the body ends; the reason
        // phrase is a fixed placeholder.
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nContent-Length: "
            + QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body;
        s.write(reply);
        // Flushes before disconnecting so that large archive bodies reach the client whole.
        while (s.bytesToWrite() > 0 && s.waitForBytesWritten(5000)) {
        }
        s.disconnectFromHost();
        if (s.state() != QAbstractSocket::UnconnectedState)
            s.waitForDisconnected(2000);
    }

    // Released once by run() after the port is known; the constructor waits on it.
    QSemaphore m_ready;
    std::atomic<bool> m_stop{false};
    std::atomic<quint16> m_port{0};
    // Mutable so that the const requests() can lock it.
    mutable QMutex m_mutex;
    std::map<QString, Route> m_routes;
    QList<QByteArray> m_requests;
};

} // namespace fixtures
