/*
 * Puts one label per kind of error in front of the detail text; FrameTooLarge leaves the switch by
 * break and gets its label from the last return, so that the function also ends in a value without
 * a default case.
 */
#include "net/error.hpp"

namespace zav::net {

std::string NetError::display() const {
    switch (kind) {
        case Kind::TlsConfig: return "TLS yapılandırma hatası: " + detail;
        case Kind::Io: return "G/Ç hatası: " + detail;
        case Kind::Connect: return "bağlantı hatası: " + detail;
        case Kind::Connection: return "bağlantı koptu: " + detail;
        case Kind::Write: return "yazma hatası: " + detail;
        case Kind::Read: return "okuma hatası: " + detail;
        case Kind::SendDatagram: return "datagram gönderilemedi: " + detail;
        case Kind::Protocol: return "protokol hatası: " + detail;
        case Kind::FrameTooLarge: break;
    }
    return "çerçeve çok büyük: " + detail;
}

}  // namespace zav::net
