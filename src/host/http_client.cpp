#include "host/http_client.hpp"

#include <curl/curl.h>

#include <mutex>

namespace {

constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

struct Transfer {
    Bytes body;
    std::size_t cap;
    bool over_cap = false;
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (n > transfer->cap - transfer->body.size()) {
        transfer->over_cap = true;
        return 0; // makes curl stop at once
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    transfer->body.insert(transfer->body.end(), bytes, bytes + n);
    return n;
}

struct Headers {
    curl_slist* list = nullptr;
    ~Headers() { curl_slist_free_all(list); }
};

struct Easy {
    CURL* handle = curl_easy_init();
    ~Easy()
    {
        if (handle)
            curl_easy_cleanup(handle);
    }
};

// What every transfer keeps to: straight to the server over HTTP or HTTPS
// only, and the limits of a slow or silent server.
void limit_transfer(CURL* curl, const HttpLimits& limits)
{
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    // Straight to the server: no proxy from the environment either.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS,
                     static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connect_timeout_ms);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.total_timeout_ms);
    if (limits.low_speed_seconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.low_speed_bytes);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.low_speed_seconds);
    }
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The name lookup runs on a thread of libcurl's own, which the limits
    // above end waiting for but which clean-up would join: a DNS server that
    // never answers would then hold the caller for the system's own time-out.
    // With this set, clean-up leaves that thread to finish by itself.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
}

enum class Statuses { Any, SuccessOnly };

Bytes get(const Text& address, const HttpLimits& limits, Statuses statuses)
{
    static std::once_flag global_init;
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    if (address.empty() || address.find('\0') != Text::npos)
        return {};
    Easy easy;
    if (!easy.handle)
        return {};
    CURL* curl = easy.handle;

    Headers headers;
    for (const char* header : {"Accept: */*", "Pragma: no-cache", "Cache-Control: no-cache"}) {
        curl_slist* grown = curl_slist_append(headers.list, header);
        if (!grown)
            return {};
        headers.list = grown;
    }

    Transfer transfer;
    transfer.cap = limits.max_body_bytes;

    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    limit_transfer(curl, limits);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits.max_body_bytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

    const CURLcode result = curl_easy_perform(curl);
    if (transfer.over_cap || result == CURLE_FILESIZE_EXCEEDED)
        return {};
    if (statuses == Statuses::SuccessOnly) {
        long status = 0;
        if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status < 200 ||
            status > 299)
            return {};
    }
    // Whatever arrived is the answer, also when the transfer broke off.
    return std::move(transfer.body);
}

// The answer's body is not wanted, only read up to the cap and dropped.
std::size_t on_unwanted_body(char* /*data*/, std::size_t size, std::size_t count, void* user)
{
    auto* left = static_cast<std::size_t*>(user);
    const std::size_t n = size * count;
    if (n > *left)
        return 0;
    *left -= n;
    return n;
}

HttpOutcome send(const char* method, const Text& address, std::string_view body,
                 const HttpCredentials& credentials, const HttpLimits& limits)
{
    static std::once_flag global_init;
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    if (address.empty() || address.find('\0') != Text::npos)
        return {};
    Easy easy;
    Headers headers;
    // No form type for the bytes, and no wait for a "100 Continue".
    for (const char* header : {"Content-Type: application/octet-stream", "Expect:"}) {
        curl_slist* grown = curl_slist_append(headers.list, header);
        if (!grown)
            return {};
        headers.list = grown;
    }
    if (!easy.handle)
        return {};
    CURL* curl = easy.handle;
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    if (!body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, credentials.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, credentials.password.c_str());
    limit_transfer(curl, limits);
    std::size_t left = limits.max_body_bytes;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_unwanted_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &left);

    curl_easy_perform(curl);
    HttpOutcome outcome;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
    const char* location = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        outcome.location = location;
    return outcome;
}

// "http" or "https" for an address of either, in any case; empty otherwise.
const char* scheme_of(const Text& address)
{
    const std::size_t colon = address.find("://");
    Text scheme = address.substr(0, colon == Text::npos ? 0 : colon);
    for (char& c : scheme)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (scheme == "http")
        return "http";
    if (scheme == "https")
        return "https";
    return "";
}

bool append_header(Headers& headers, const std::string& header)
{
    curl_slist* grown = curl_slist_append(headers.list, header.c_str());
    if (!grown)
        return false;
    headers.list = grown;
    return true;
}

// The value of the last answer's header, after the redirects; empty when none.
Text last_header(CURL* curl, const char* name)
{
    curl_header* header = nullptr;
    if (curl_easy_header(curl, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header)
        return {};
    return header->value;
}

FetchFailure failure_of(CURLcode result, const Transfer& transfer)
{
    if (transfer.over_cap || result == CURLE_FILESIZE_EXCEEDED)
        return FetchFailure::TooLarge;
    switch (result) {
    case CURLE_OK: return FetchFailure::None;
    case CURLE_OPERATION_TIMEDOUT: return FetchFailure::TooSlow;
    // The address's own scheme is allowed: only a redirect leads elsewhere.
    case CURLE_UNSUPPORTED_PROTOCOL: return FetchFailure::OtherScheme;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return FetchFailure::BrokenOff;
    default: return FetchFailure::NoAnswer;
    }
}

} // namespace

HttpLimits large_transfer_limits(std::size_t max_body_bytes)
{
    HttpLimits limits;
    // A phone's photo over a home line's upload or a weak mobile signal
    // takes minutes; a server that sends (or takes) next to nothing for half
    // a minute is given up, and nothing takes longer than a quarter hour.
    limits.total_timeout_ms = 15L * 60 * 1000;
    limits.low_speed_bytes = 4096;
    limits.low_speed_seconds = 30;
    limits.max_body_bytes = max_body_bytes;
    return limits;
}

HttpOutcome http_put(const Text& address, std::string_view body, const HttpCredentials& credentials,
                     const HttpLimits& limits)
{
    return send("PUT", address, body, credentials, limits);
}

HttpOutcome http_delete(const Text& address, const HttpCredentials& credentials,
                        const HttpLimits& limits)
{
    return send("DELETE", address, {}, credentials, limits);
}

HttpOutcome http_make_folder(const Text& address, const HttpCredentials& credentials,
                             const HttpLimits& limits)
{
    return send("MKCOL", address, {}, credentials, limits);
}

Bytes http_get(const Text& address, const HttpLimits& limits)
{
    return get(address, limits, Statuses::Any);
}

Bytes http_get_success(const Text& address, const HttpLimits& limits)
{
    return get(address, limits, Statuses::SuccessOnly);
}

FetchAnswer http_fetch(const FetchRequest& request, const HttpLimits& limits)
{
    static std::once_flag global_init;
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    FetchAnswer answer;
    const char* scheme = scheme_of(request.address);
    if (*scheme == '\0' || request.address.find('\0') != Text::npos) {
        answer.failure = FetchFailure::BadAddress;
        return answer;
    }
    Easy easy;
    Headers headers;
    if (!easy.handle || !append_header(headers, "Accept: */*") ||
        (!request.etag.empty() && !append_header(headers, "If-None-Match: " + request.etag)) ||
        (!request.last_modified.empty() &&
         !append_header(headers, "If-Modified-Since: " + request.last_modified))) {
        answer.failure = FetchFailure::NoAnswer;
        return answer;
    }
    CURL* curl = easy.handle;
    Transfer transfer;
    transfer.cap = limits.max_body_bytes;
    curl_easy_setopt(curl, CURLOPT_URL, request.address.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    limit_transfer(curl, limits);
    // Within the address's own scheme only.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, scheme);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits.max_body_bytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    if (!request.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, request.password.c_str());
    }

    answer.failure = failure_of(curl_easy_perform(curl), transfer);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    if (answer.failure != FetchFailure::None)
        return answer;
    answer.etag = last_header(curl, "ETag");
    answer.last_modified = last_header(curl, "Last-Modified");
    answer.retry_after = last_header(curl, "Retry-After");
    if (answer.status >= 200 && answer.status <= 299)
        answer.body = std::move(transfer.body);
    return answer;
}
