#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/types.hpp"

namespace zav::test {

struct HttpReply {
    enum class Manner {
        Whole,
        Cut,      // hangs up in the middle of the body
        Stalled,  // never answers
        Endless,  // repeats the body in chunks
    };

    int status = 200;
    Bytes body;
    Manner manner = Manner::Whole;
    std::string location;
};

/// A real HTTP/1.1 server on loopback, with a thread for each connection.
class HttpServer {
public:
    /// Is called on many threads at once, and may take its time.
    using Handler = std::function<HttpReply(const std::string& path)>;

    /// With `https` it only shows a certificate that no authority has signed.
    explicit HttpServer(Handler handler, bool https = false);
    ~HttpServer();

    /// Ends in a slash.
    std::string url() const;

    std::vector<std::string> requested_paths() const;
    size_t connections() const;
    size_t open_connections() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zav::test
