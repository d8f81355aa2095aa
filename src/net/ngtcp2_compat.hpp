#pragma once

// We write against ngtcp2 1.x. This gives the same interface to Debian 12's ngtcp2 0.12, and does nothing else: once
// that no longer matters, delete the file and the lines that include it.

#include <ngtcp2/ngtcp2.h>
#include <ngtcp2/ngtcp2_crypto.h>

#if NGTCP2_VERSION_NUM < 0x010000

#include <optional>

#define ngtcp2_ccerr ngtcp2_connection_close_error
#define ngtcp2_ccerr_set_application_error ngtcp2_connection_close_error_set_application_error
#define ngtcp2_ccerr_set_liberr ngtcp2_connection_close_error_set_transport_error_liberr
#define ngtcp2_ccerr_set_tls_alert ngtcp2_connection_close_error_set_transport_error_tls_alert
#define NGTCP2_CCERR_TYPE_APPLICATION NGTCP2_CONNECTION_CLOSE_ERROR_CODE_TYPE_APPLICATION
#define NGTCP2_CCERR_TYPE_TRANSPORT NGTCP2_CONNECTION_CLOSE_ERROR_CODE_TYPE_TRANSPORT
#define ngtcp2_conn_info ngtcp2_conn_stat
#define ngtcp2_conn_get_conn_info ngtcp2_conn_get_conn_stat
#define ngtcp2_encryption_level ngtcp2_crypto_level
#define NGTCP2_ENCRYPTION_LEVEL_INITIAL NGTCP2_CRYPTO_LEVEL_INITIAL
#define NGTCP2_ENCRYPTION_LEVEL_1RTT NGTCP2_CRYPTO_LEVEL_APPLICATION

/// 1.x gives a pointer to the connection's own; this gives a copy, which dereferences the same way.
inline std::optional<ngtcp2_ccerr> ngtcp2_conn_get_ccerr(ngtcp2_conn* conn) {
    ngtcp2_ccerr close;
    ngtcp2_conn_get_connection_close_error(conn, &close);
    return close;
}

// The rest is for the tests' server only. These macros rename what they touch in every file that includes this one.

#define ngtcp2_conn_shutdown_stream_read(conn, flags, ...) ngtcp2_conn_shutdown_stream_read(conn, __VA_ARGS__)
#define ngtcp2_conn_shutdown_stream_write(conn, flags, ...) ngtcp2_conn_shutdown_stream_write(conn, __VA_ARGS__)

// A token is an ngtcp2_vec, not a pointer and a length.
#define tokenlen token.len
inline void ngtcp2_cid_init(ngtcp2_cid* id, ngtcp2_vec token, size_t size) {
    ngtcp2_cid_init(id, token.base, size);
}

struct TransportParamsWithFlag : ngtcp2_transport_params {
    uint8_t original_dcid_present;  // 0.12 takes it for granted
};
#define ngtcp2_transport_params TransportParamsWithFlag

#endif
