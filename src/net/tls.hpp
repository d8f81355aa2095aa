#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "net/error.hpp"
#include "net/pin.hpp"

struct gnutls_session_int;
struct gnutls_certificate_credentials_st;

namespace zav::net {

/// The client's side of a TLS 1.3 handshake that trusts exactly one certificate. No authority, host name or date is
/// consulted, but the server still has to prove that it holds the certificate's key.
class TlsSession {
public:
    static NetResult<std::unique_ptr<TlsSession>> create(const Pin& pin, std::string_view alpn);

    explicit TlsSession(const Pin& pin) : pin_(pin) {}
    TlsSession(const TlsSession&) = delete;
    TlsSession& operator=(const TlsSession&) = delete;
    ~TlsSession();

    gnutls_session_int* native() const { return session_; }

    bool agreed_on_alpn() const;

    /// Why our side ended the handshake with this alert.
    std::string describe_failure(u8 alert) const;

private:
    int configure(std::string_view alpn);
    static int check_certificate(gnutls_session_int* session);

    Pin pin_;
    bool pin_mismatch_ = false;
    gnutls_certificate_credentials_st* credentials_ = nullptr;
    gnutls_session_int* session_ = nullptr;
};

std::string describe_tls_alert(u8 alert);

/// Unpredictable bytes, for connection ids and reset tokens.
[[nodiscard]] bool fill_random(std::span<u8> bytes);

}  // namespace zav::net
