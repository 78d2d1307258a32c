#pragma once

#include <QByteArray>

// Signature checks with Ed25519 keys in their raw forms.
namespace Ed25519 {

// True when `signature` (64 bytes) is a valid signature of `message` under
// the raw 32-byte `publicKey`. Any other length, an unusable key or a library
// failure gives false. Safe to call from any thread.
bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

} // namespace Ed25519
