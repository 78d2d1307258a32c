/*
 * Checks Ed25519::verify against three fixed vectors of key, message and signature, each of which
 * must verify. Flipping a single bit of the signature, key or message, or substituting a different
 * message, must make verification fail. A key or signature one byte short or long, or an empty
 * key, must also be refused.
 */
#include "app/Ed25519.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// Flips one bit, counting from the least significant bit of byte 0. For example, bit 511 is the
// top bit of byte 63, the last byte of a 64-byte signature.
QByteArray flipped(QByteArray bytes, int bit)
{
    bytes[bit / 8] = char(bytes[bit / 8] ^ (1 << (bit % 8)));
    return bytes;
}

struct Vector {
    QByteArray key, message, sig;
};

// RFC 8032 section 7.1, tests 1 to 3.
const Vector rfc[] = {
    {hex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"), {},
     hex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b")},
    {hex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c"), hex("72"),
     hex("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00")},
    {hex("fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025"), hex("af82"),
     hex("6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a")},
};

TEST(Ed25519, AcceptsTheRfc8032Vectors)
{
    for (const Vector& v : rfc)
        EXPECT_TRUE(Ed25519::verify(v.key, v.message, v.sig)) << v.message.toHex().constData();
}

TEST(Ed25519, AnyFlippedBitIsRefused)
{
    for (const Vector& v : rfc) {
        // Bits at both ends and in the middle of the 64-byte signature.
        for (int bit : {0, 7, 100, 255, 511}) {
            EXPECT_FALSE(Ed25519::verify(v.key, v.message, flipped(v.sig, bit))) << "sig bit " << bit;
        }
        // Bits in the first, middle and last bytes of the 32-byte key.
        for (int bit : {0, 128, 254}) {
            EXPECT_FALSE(Ed25519::verify(flipped(v.key, bit), v.message, v.sig)) << "key bit " << bit;
        }
        // The first vector's message is empty, so there is no bit to flip.
        if (!v.message.isEmpty()) {
            EXPECT_FALSE(Ed25519::verify(v.key, flipped(v.message, 3), v.sig));
        }
    }
    // A different message under the first vector's key and signature must fail.
    EXPECT_FALSE(Ed25519::verify(rfc[0].key, "x", rfc[0].sig));
}

TEST(Ed25519, WrongLengthsAreRefused)
{
    const Vector& v = rfc[1];
    // Keys must be exactly 32 bytes and signatures exactly 64 bytes.
    EXPECT_FALSE(Ed25519::verify(v.key.left(31), v.message, v.sig));
    EXPECT_FALSE(Ed25519::verify(v.key + '\0', v.message, v.sig));
    EXPECT_FALSE(Ed25519::verify(v.key, v.message, v.sig.left(63)));
    EXPECT_FALSE(Ed25519::verify(v.key, v.message, v.sig + '\0'));
    // An empty key is refused like any other wrong length.
    EXPECT_FALSE(Ed25519::verify({}, v.message, v.sig));
}

} // namespace
