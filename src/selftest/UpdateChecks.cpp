/*
 * Checks the updater's version comparison and manifest verification against an Ed25519 key pair
 * made fresh for each run. TestKey owns that OpenSSL key and hands out its public key text and raw
 * signatures. manifest builds an UpdateInfo with a fixed version and digest. signature signs the
 * signedMessage of a manifest built with an empty signature and encodes the result as URL-safe
 * base64 without padding. updateChecks verifies four manifests: a correctly signed one, one whose
 * URL changed after signing, one signed over an http URL, and the signed one with no key given.
 */
#include "selftest/UpdateChecks.h"

#include "app/UpdateInfo.h"
#include "app/Updater.h"
#include "selftest/SelfTest.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <openssl/evp.h>

#include <memory>
#include <optional>

namespace SelfTest {

namespace {

// An Ed25519 signing key that lives only as long as the run.
class TestKey {
public:
    // EVP_PKEY_Q_keygen returns null when generation fails; m_key then holds null, valid() reports
    // false, and every method below checks for it first.
    TestKey() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free) {}

    bool valid() const { return m_key != nullptr; }

    // Standard base64 of the raw 32-byte public key, "=" included.
    QString publicText() const
    {
        // An Ed25519 raw public key is 32 bytes; size goes in as the buffer's capacity and comes
        // back as the length actually written, hence the truncate below.
        QByteArray raw(32, '\0');
        size_t size = size_t(raw.size());
        if (!m_key ||
            EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char*>(raw.data()), &size) != 1)
            return {};
        raw.truncate(qsizetype(size));
        return QString::fromLatin1(raw.toBase64());
    }

    // The 64-byte signature of `message`; empty when signing failed.
    QByteArray sign(const QByteArray& message) const
    {
        if (!m_key)
            return {};
        // Ed25519 hashes internally, so the init names no digest and the message is signed in one
        // EVP_DigestSign call rather than update/final steps.
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        QByteArray signature(64, '\0');
        size_t size = size_t(signature.size());
        if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, m_key.get()) != 1 ||
            EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                           reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size())) != 1)
            return {};
        signature.truncate(qsizetype(size));
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

const QString kVersion = QStringLiteral("9.9.9");
// Every manifest here shares this version and digest, so they differ only in URL and signature.
const QString kDigest = QString(64, QLatin1Char('a'));

UpdateInfo manifest(const QString& url, const QString& sig)
{
    return UpdateInfo{kVersion, QString(), url, kDigest, sig};
}

QString signature(const TestKey& key, const QString& url)
{
    return b64(key.sign(manifest(url, QString()).signedMessage()));
}

} // namespace

void updateChecks()
{
    // Parts compare as numbers, not text: 10 beats 9 in the first case, equal versions are not
    // newer, and 1.0.1 beats 1.0 despite having more parts.
    check(Updater::isNewer(QStringLiteral("1.10.0"), QStringLiteral("1.9.3")) &&
              !Updater::isNewer(QStringLiteral("1.0.0"), QStringLiteral("1.0.0")) &&
              Updater::isNewer(QStringLiteral("1.0.1"), QStringLiteral("1.0")),
          QStringLiteral("sürüm karşılaştırma parça parça sayısal"));

    const TestKey key;
    const QString publicKey = key.publicText();
    // All URLs sit on the default feed's host, so each refusal can come only from the one thing
    // that differs: the host prefix or the scheme.
    const QString host = Updater::defaultFeed().host();
    const QString signedURL = QStringLiteral("https://") + host + QStringLiteral("/kirimat/Kirimat-9.9.9.zip");
    const QString changedURL = QStringLiteral("https://baska.") + host + QStringLiteral("/x.zip");
    const QString plainURL = QStringLiteral("http://") + host + QStringLiteral("/x.zip");

    const UpdateInfo signedManifest = manifest(signedURL, signature(key, signedURL));
    // Carries the signature made for signedURL, so only the URL differs from the accepted
    // manifest.
    const UpdateInfo changed = manifest(changedURL, signedManifest.sig);
    // Correctly signed with the test key, so its refusal must come from the http scheme and not
    // from the signature.
    const UpdateInfo plain = manifest(plainURL, signature(key, plainURL));

    // Without a key of its own the refusals below would prove nothing.
    check(key.valid() && Updater::verify(signedManifest, publicKey),
          QStringLiteral("imzalı güncelleme bildirimi kabul edilir"));
    check(key.valid() && !Updater::verify(changed, publicKey),
          QStringLiteral("adresi değiştirilmiş güncelleme reddedilir"));
    check(key.valid() && !Updater::verify(plain, publicKey),
          QStringLiteral("şifresiz (http) güncelleme adresi reddedilir"));
    // No key is passed here; the signature comes from a key made in this run, so verifying without
    // the test key must fail.
    check(key.valid() && !Updater::verify(signedManifest),
          QStringLiteral("başka anahtarla imzalanmış güncelleme ürün anahtarıyla reddedilir"));
}

} // namespace SelfTest
