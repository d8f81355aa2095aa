#include "protocol/codec.hpp"

#include "protocol/columns.hpp"
#include "protocol/datagrams.hpp"
#include "protocol/expedition.hpp"
#include "protocol/hub.hpp"
#include "protocol/snapshot.hpp"

namespace zav::protocol {

// The linker drops the direction that the client never takes; the test servers use it.
#define ZAV_WIRE_TYPE(T)             \
    template Bytes encode(const T&); \
    template std::optional<T> decode(ByteView)

ZAV_WIRE_TYPE(HubClientMessage);
ZAV_WIRE_TYPE(HubServerMessage);
ZAV_WIRE_TYPE(ExpeditionClientMessage);
ZAV_WIRE_TYPE(ExpeditionServerMessage);
ZAV_WIRE_TYPE(ClientDatagram);
ZAV_WIRE_TYPE(ServerDatagram);
ZAV_WIRE_TYPE(Snapshot);

}  // namespace zav::protocol
