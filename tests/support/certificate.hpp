#pragma once

#include <gnutls/gnutls.h>

#include "net/pin.hpp"

namespace zav::test {

enum class KeyType { P256, P384, Ed25519, Rsa };

/// A freshly made, self-signed server certificate.
class Certificate {
public:
    /// An impostor shows the certificate but signs with another key.
    explicit Certificate(KeyType type = KeyType::P256, bool impostor = false);
    Certificate(const Certificate&) = delete;
    ~Certificate();

    const net::Pin& pin() const { return pin_; }
    gnutls_certificate_credentials_t credentials() const { return credentials_; }

private:
    net::Pin pin_{};
    gnutls_certificate_credentials_t credentials_ = nullptr;
};

}  // namespace zav::test
