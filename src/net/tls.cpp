#include "net/tls.hpp"

#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>

namespace zav::net {
namespace {

constexpr std::string_view SERVER_NAME = "zavrelin";

/// Ciphers, groups and signatures in the order that they are offered. QUIC forbids the compatibility mode.
constexpr const char* PRIORITIES =
    "NONE:+VERS-TLS1.3:+AES-256-GCM:+AES-128-GCM:+CHACHA20-POLY1305:+AEAD"
    ":+GROUP-X25519:+GROUP-SECP256R1:+GROUP-SECP384R1"
    ":+SIGN-ECDSA-SECP384R1-SHA384:+SIGN-ECDSA-SECP256R1-SHA256:+SIGN-EDDSA-ED25519"
    ":+SIGN-RSA-PSS-RSAE-SHA512:+SIGN-RSA-PSS-RSAE-SHA384:+SIGN-RSA-PSS-RSAE-SHA256"
    ":+SIGN-RSA-SHA512:+SIGN-RSA-SHA384:+SIGN-RSA-SHA256"
    ":%DISABLE_TLS13_COMPAT_MODE";

/// Takes a reference on GnuTLS that is never given back. Otherwise it would tear itself down when the process exits,
/// while our threads may still be using it.
int install_crypto_provider() {
    static const int status = gnutls_global_init();
    return status;
}

}  // namespace

NetResult<std::unique_ptr<TlsSession>> TlsSession::create(const Pin& pin, std::string_view alpn) {
    auto tls = std::make_unique<TlsSession>(pin);
    if (const int error = tls->configure(alpn)) return net_failure(NetError::Kind::TlsConfig, gnutls_strerror(error));
    return tls;
}

TlsSession::~TlsSession() {
    if (session_) gnutls_deinit(session_);
    if (credentials_) gnutls_certificate_free_credentials(credentials_);
}

int TlsSession::configure(std::string_view alpn) {
    const gnutls_datum_t protocol{const_cast<u8*>(bytes_of(alpn).data()), static_cast<unsigned>(alpn.size())};
    if (const int error = install_crypto_provider()) return error;
    if (const int error = gnutls_certificate_allocate_credentials(&credentials_)) return error;
    if (const int error = gnutls_init(&session_, GNUTLS_CLIENT)) return error;
    if (const int error = gnutls_priority_set_direct(session_, PRIORITIES, nullptr)) return error;
    if (const int error = gnutls_credentials_set(session_, GNUTLS_CRD_CERTIFICATE, credentials_)) return error;
    if (const int error = gnutls_alpn_set_protocols(session_, &protocol, 1, GNUTLS_ALPN_MANDATORY)) return error;

    // The session's own pointer belongs to QUIC; this one is otherwise used by servers only.
    gnutls_db_set_ptr(session_, this);
    gnutls_session_set_verify_function(session_, check_certificate);
    // By default GnuTLS writes the keys that protect the ticket to any file that the environment names.
    gnutls_session_set_keylog_function(session_,
                                       [](gnutls_session_t, const char*, const gnutls_datum_t*) { return 0; });
    return gnutls_server_name_set(session_, GNUTLS_NAME_DNS, SERVER_NAME.data(), SERVER_NAME.size());
}

int TlsSession::check_certificate(gnutls_session_t session) {
    auto& self = *static_cast<TlsSession*>(gnutls_db_get_ptr(session));
    unsigned count = 0;
    const gnutls_datum_t* chain = gnutls_certificate_get_peers(session, &count);
    Pin digest;
    const bool hashed =
        chain && count > 0 && gnutls_hash_fast(GNUTLS_DIG_SHA256, chain->data, chain->size, digest.data()) == 0;
    self.pin_mismatch_ = !hashed || digest != self.pin_;
    return self.pin_mismatch_ ? GNUTLS_E_CERTIFICATE_ERROR : 0;
}

bool TlsSession::agreed_on_alpn() const {
    gnutls_datum_t protocol;
    return gnutls_alpn_get_selected_protocol(session_, &protocol) == 0;
}

std::string TlsSession::describe_failure(u8 alert) const {
    if (pin_mismatch_) return "the server's certificate does not match the pinned fingerprint";
    if (alert == GNUTLS_A_DECRYPT_ERROR) return "the server did not prove that it holds its certificate's key";
    return describe_tls_alert(alert);
}

std::string describe_tls_alert(u8 alert) {
    const char* name = gnutls_alert_get_name(static_cast<gnutls_alert_description_t>(alert));
    return "the TLS handshake failed: " + (name ? name : "alert " + std::to_string(alert));
}

bool fill_random(std::span<u8> bytes) {
    return gnutls_rnd(GNUTLS_RND_RANDOM, bytes.data(), bytes.size()) == 0;
}

}  // namespace zav::net
