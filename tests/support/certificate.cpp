#include "support/certificate.hpp"

#include <gnutls/x509.h>

#include <stdexcept>

#include "base/handle.hpp"

namespace zav::test {
namespace {

using Key = Handle<gnutls_x509_privkey_int, gnutls_x509_privkey_deinit>;

// GnuTLS reports errors as negative numbers, so zero and above pass.
void check(int status) {
    if (status < 0) throw std::runtime_error(gnutls_strerror(status));
}

Key generate_key(KeyType type) {
    // Indexed by the value of KeyType, so the entries must keep the order of its enumerators.
    constexpr std::pair<gnutls_pk_algorithm_t, unsigned> ALGORITHMS[] = {
        {GNUTLS_PK_ECDSA, 256}, {GNUTLS_PK_ECDSA, 384}, {GNUTLS_PK_EDDSA_ED25519, 256}, {GNUTLS_PK_RSA, 2048}};
    const auto [algorithm, bits] = ALGORITHMS[static_cast<size_t>(type)];
    gnutls_x509_privkey_t key = nullptr;
    check(gnutls_x509_privkey_init(&key));
    check(gnutls_x509_privkey_generate(key, algorithm, bits, 0));
    return Key(key);
}

}  // namespace

Certificate::Certificate(KeyType type, bool impostor) {
    const Key key = generate_key(type);
    gnutls_x509_crt_t certificate = nullptr;
    check(gnutls_x509_crt_init(&certificate));
    const Handle<gnutls_x509_crt_int, gnutls_x509_crt_deinit> owner(certificate);
    check(gnutls_x509_crt_set_version(certificate, 3));
    check(gnutls_x509_crt_set_serial(certificate, "\x01", 1));
    check(gnutls_x509_crt_set_dn(certificate, "CN=zavrelin", nullptr));
    // The address is four raw bytes with zeros among them, so its length is given explicitly.
    check(gnutls_x509_crt_set_subject_alt_name(certificate, GNUTLS_SAN_IPADDRESS, "\x7F\0\0\x01", 4, GNUTLS_FSAN_SET));
    check(gnutls_x509_crt_set_activation_time(certificate, time(nullptr) - 3600));
    check(gnutls_x509_crt_set_expiration_time(certificate, time(nullptr) + 3600));
    check(gnutls_x509_crt_set_key(certificate, key.get()));
    check(gnutls_x509_crt_sign2(certificate, certificate, key.get(), GNUTLS_DIG_SHA512, 0));

    // Goes in as the room available in the pin and comes back as the length written.
    size_t size = pin_.size();
    check(gnutls_x509_crt_get_fingerprint(certificate, GNUTLS_DIG_SHA256, pin_.data(), &size));
    check(gnutls_certificate_allocate_credentials(&credentials_));
    // An impostor's key does not belong to the certificate, and without this flag GnuTLS would
    // refuse the pair.
    gnutls_certificate_set_flags(credentials_, GNUTLS_CERTIFICATE_SKIP_KEY_CERT_MATCH);
    check(gnutls_certificate_set_x509_key(credentials_, &certificate, 1,
                                          impostor ? generate_key(type).get() : key.get()));
}

Certificate::~Certificate() {
    gnutls_certificate_free_credentials(credentials_);
}

}  // namespace zav::test
