#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "base/types.hpp"

namespace zav::core {

struct HttpResponse {
    size_t id;
    Result<Bytes> body;
};

/// Runs GET requests side by side on one thread, and keeps their connections for later ones. It speaks only http and
/// https, the latter verified against the system's roots.
class HttpClient {
public:
    /// A longer body fails its request.
    static Result<std::unique_ptr<HttpClient>> create(size_t max_body_size);

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    /// Starts a request, whose response will carry `id`.
    Result<void> get(size_t id, const std::string& url);

    /// Makes progress and gives the requests that have ended. If none has, it waits for the network or for `wake`.
    std::vector<HttpResponse> wait();

    /// The only member that another thread may call.
    void wake();

    void cancel_all();

private:
    class Transfer;

    explicit HttpClient(size_t max_body_size);

    void* multi_;  // libcurl's, which only http.cpp knows
    size_t max_body_size_;
    std::map<void*, std::unique_ptr<Transfer>> transfers_;  // by their libcurl handles
};

}  // namespace zav::core
