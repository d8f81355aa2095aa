/*
 * Drives libcurl's multi interface for HttpClient. get builds a Transfer, which parses the
 * address, sets up an easy handle and joins the multi handle; nothing is sent until wait runs the
 * transfers, collects the ended ones and turns each into a response. transfers_ owns the handles
 * that were started, and a Transfer leaves the multi handle when it is destroyed, so dropping one
 * cancels it.
 */
#include "client-core/chunks/http.hpp"

// The options that replace CURLOPT_PROTOCOLS and CURLOPT_REDIR_PROTOCOLS need libcurl 7.85, which players may lack.
#define CURL_DISABLE_DEPRECATION
#include <curl/curl.h>
#include <fmt/format.h>

#include "base/endian.hpp"
#include "base/handle.hpp"

namespace zav::core {
namespace {

// A long, like the other option values, because curl_easy_setopt is variadic and would misread an
// int where the two differ in size. It limits a whole transfer, and in wait also a single poll.
constexpr long TIMEOUT_MS = 20'000;
constexpr long MAX_IDLE_CONNECTIONS = 16;
constexpr long MAX_REDIRECTS = 10;
constexpr long PROTOCOLS = CURLPROTO_HTTP | CURLPROTO_HTTPS;

bool is_https(CURLU* url) {
    char* scheme = nullptr;
    if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return false;
    const Handle<char, curl_free> owned(scheme);
    return scheme == std::string_view("https");
}

}  // namespace

class HttpClient::Transfer {
public:
    Transfer(CURLM* multi, size_t id, size_t max_body_size) : multi_(multi), id_(id), max_body_size_(max_body_size) {}

    // Runs before the members are destroyed, so the easy handle leaves the multi handle before it
    // is freed.
    ~Transfer() { curl_multi_remove_handle(multi_, handle()); }

    CURL* handle() const { return easy_.get(); }

    Result<void> start(const std::string& url) {
        if (!easy_ || !url_) return failure(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
        // Parsed here, since libcurl would guess a missing scheme, and would not see what follows a NUL.
        const bool has_nul = url.find('\0') != url.npos;
        if (const CURLUcode error =
                has_nul ? CURLUE_MALFORMED_INPUT : curl_url_set(url_.get(), CURLUPART_URL, url.c_str(), 0)) {
            return failure(fmt::format("invalid address: {}", curl_url_strerror(error)));
        }
        if (const CURLcode error = configure()) return failure(curl_easy_strerror(error));
        if (const CURLMcode error = curl_multi_add_handle(multi_, handle())) return failure(curl_multi_strerror(error));
        return {};
    }

    HttpResponse finish(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(handle(), CURLINFO_RESPONSE_CODE, &status);
        // Looked at first, since to libcurl a 404 is a completed transfer, and one whose page is
        // over the size limit should still be reported as a 404.
        if (status >= 400 && status <= 599) {
            return {id_, failure(fmt::format("the server answered with HTTP status {}", status))};
        }
        if (too_large_) return {id_, failure(fmt::format("the response is larger than {} bytes", max_body_size_))};
        if (code != CURLE_OK) return {id_, failure(error_[0] != '\0' ? error_ : curl_easy_strerror(code))};
        return {id_, std::move(body_)};
    }

private:
    CURLcode configure() {
        CURLcode error = CURLE_OK;
        // Keeps the first error and skips the options after it. Taking the value by copy also
        // turns the array error_ into the pointer that libcurl expects.
        const auto set = [&](CURLoption option, auto value) {
            if (error == CURLE_OK) error = curl_easy_setopt(handle(), option, value);
        };
        set(CURLOPT_CURLU, url_.get());
        set(CURLOPT_PROTOCOLS, PROTOCOLS);
        set(CURLOPT_REDIR_PROTOCOLS, PROTOCOLS);
        // Each https connection loads the system's roots, so wait to see whether one will do for all, as with HTTP/2.
        // The handshake tells that; on plain http only an answer would, and one slow request would hold up the rest.
        set(CURLOPT_PIPEWAIT, long{is_https(url_.get())});
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, MAX_REDIRECTS);
        set(CURLOPT_TIMEOUT_MS, TIMEOUT_MS);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_ERRORBUFFER, error_);
        set(CURLOPT_WRITEFUNCTION, on_body);
        set(CURLOPT_WRITEDATA, this);
        return error;
    }

    /// Counts for itself, since a chunked body announces no length. Taking less than was offered ends the transfer.
    static size_t on_body(const char* data, size_t, size_t size, void* user_data) {
        auto& self = *static_cast<Transfer*>(user_data);
        // With a limit of 100 bytes and 90 held, 10 more are taken and 11 are refused.
        self.too_large_ = self.body_.size() + size > self.max_body_size_;
        if (self.too_large_) return 0;
        try {
            append(self.body_, bytes_of({data, size}));
            return size;
        } catch (const std::bad_alloc&) {
            // No exception may pass through libcurl's C code, so running out of memory ends the
            // transfer instead.
            return 0;
        }
    }

    CURLM* multi_;
    size_t id_;
    size_t max_body_size_;
    Bytes body_;
    bool too_large_ = false;
    char error_[CURL_ERROR_SIZE] = "";
    Handle<CURLU, curl_url_cleanup> url_{curl_url()};
    // Declared last and so destroyed first, as it has been given pointers to url_ and error_.
    Handle<CURL, curl_easy_cleanup> easy_{curl_easy_init()};
};

Result<std::unique_ptr<HttpClient>> HttpClient::create(size_t max_body_size) {
    // Never undone: downloads may still be running when the process exits.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK) return failure(curl_easy_strerror(initialised));
    std::unique_ptr<HttpClient> client(new HttpClient(max_body_size));
    if (const CURLMcode error = curl_multi_setopt(client->multi_, CURLMOPT_MAXCONNECTS, MAX_IDLE_CONNECTIONS)) {
        return failure(curl_multi_strerror(error));
    }
    return client;
}

HttpClient::HttpClient(size_t max_body_size) : multi_(curl_multi_init()), max_body_size_(max_body_size) {}

HttpClient::~HttpClient() {
    // The transfers' destructors still use multi_, so they have to run before it is cleaned up.
    cancel_all();
    curl_multi_cleanup(multi_);
}

Result<void> HttpClient::get(size_t id, const std::string& url) {
    auto transfer = std::make_unique<Transfer>(multi_, id, max_body_size_);
    Result<void> started = transfer->start(url);
    if (started) transfers_[transfer->handle()].swap(transfer);
    return started;
}

std::vector<HttpResponse> HttpClient::wait() {
    int count = 0;
    CURLMcode error = curl_multi_perform(multi_, &count);
    std::vector<HttpResponse> responses;
    while (const CURLMsg* ended = curl_multi_info_read(multi_, &count)) {
        // The extracted node, and the Transfer in it, lives until the end of this statement. By
        // then `ended` has been read, which matters because removing the handle invalidates it.
        responses.push_back(transfers_.extract(ended->easy_handle).mapped()->finish(ended->data.result));
    }
    // Polls only if nothing has ended, and then returns an empty list, so the caller has to call
    // again to pick up what came in.
    if (error == CURLM_OK && responses.empty()) error = curl_multi_poll(multi_, nullptr, 0, TIMEOUT_MS, nullptr);
    if (error != CURLM_OK) throw std::runtime_error(curl_multi_strerror(error));
    return responses;
}

void HttpClient::wake() {
    curl_multi_wakeup(multi_);
}

void HttpClient::cancel_all() {
    transfers_.clear();
}

}  // namespace zav::core
