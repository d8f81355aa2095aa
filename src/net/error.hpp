#pragma once

#include <string>

#include "base/result.hpp"

namespace zav::net {

struct NetError {
    enum class Kind { TlsConfig, Io, Connect, Connection, Write, Read, SendDatagram, Protocol, FrameTooLarge };

    Kind kind;
    std::string detail;  // in the words of the layer that failed

    /// A message that cannot be decoded.
    static NetError undecodable() { return {Kind::Protocol, "mesaj kod çözme hatası"}; }

    /// One line for the scripts.
    std::string display() const;
};

template <class T>
using NetResult = Result<T, NetError>;

inline auto net_failure(NetError::Kind kind, std::string detail) {
    return failure(NetError{kind, std::move(detail)});
}

}  // namespace zav::net
