/*
 * Runs one form POST through libcurl's multi interface, driven by repeated polling. The
 * constructor checks the URL, sets up the handles and queues the transfer; Poll then moves it on
 * until Finish or Fail records the outcome. Both endings release the Transfer, so it exists only
 * while the status is PENDING, and later calls read just the stored results.
 */
#include "engine/net/HttpFormPost.h"

#include <curl/curl.h>

#include <cmath>
#include <mutex>

namespace engine {

namespace {

constexpr const char* kAllowedProtocols = "http,https";

void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl may deliver the body in several pieces, so each is appended. Returning a different byte
// count would make it abort the transfer.
size_t CollectResponse(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// ASCII only, whatever the process locale says about other bytes.
bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `text` is folded to lower case, so `prefix` must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiLower(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The easy handle does the transfer; a multi handle of its own lets it run without blocking.
struct HttpFormPost::Transfer {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    bool added = false;

    // The order matters: the easy handle leaves the multi handle before either is cleaned up, and
    // the header list goes last because libcurl uses it without copying. Handles that were never
    // created are skipped.
    ~Transfer() {
        if (added) {
            curl_multi_remove_handle(multi, easy);
        }
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        if (multi != nullptr) {
            curl_multi_cleanup(multi);
        }
        curl_slist_free_all(headers);
    }
};

HttpFormPost::HttpFormPost(Definition definition) : definition_(std::move(definition)) {
    Start();
}

// Defined here, where Transfer is a complete type, as the unique_ptr needs to delete it.
HttpFormPost::~HttpFormPost() = default;

bool HttpFormPost::IsAllowedUrl(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

std::string HttpFormPost::FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Unsigned, so that bytes above 0x7F shift to a valid index: 0xE9 gives "%E9".
        const auto byte = static_cast<unsigned char>(ch);
        if (IsAsciiAlnum(ch) || ch == '*' || ch == '-' || ch == '.' || ch == '_') {
            out += ch;
        } else if (ch == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

// A 404 still ends as DONE, since the transfer itself worked, but does not count as success.
bool HttpFormPost::Succeeded() const {
    return status_ == Status::DONE && responseCode_ >= 200 && responseCode_ < 300;
}

// The scheme is checked here for a clear message, and libcurl is told the same, so that a
// redirect cannot lead it to files or other protocols either.
void HttpFormPost::Start() {
    if (!IsAllowedUrl(definition_.url)) {
        Fail("only http and https URLs may be requested: \"" + definition_.url + "\"");
        return;
    }
    EnsureCurlInitialised();
    transfer_ = std::make_unique<Transfer>();
    Transfer& t = *transfer_;
    t.easy = curl_easy_init();
    t.multi = curl_multi_init();
    if (t.easy == nullptr || t.multi == nullptr) {
        Fail("the HTTP client could not be started");
        return;
    }
    Configure(t);
    if (curl_multi_add_handle(t.multi, t.easy) != CURLM_OK) {
        Fail("the HTTP request could not be queued");
        return;
    }
    t.added = true;
}

void HttpFormPost::Configure(Transfer& t) {
    // Rounded up and kept above zero, because libcurl takes a timeout of 0 as no limit; 0.0125 s
    // becomes 13 ms.
    const auto timeoutMs =
        static_cast<long>(std::ceil(std::fmax(definition_.timeoutSeconds, 0.001f) * 1000.0f));
    t.headers = curl_slist_append(nullptr, "Expect:");  // send the body at once
    curl_easy_setopt(t.easy, CURLOPT_URL, definition_.url.c_str());
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(t.easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(t.easy, CURLOPT_MAXREDIRS, static_cast<long>(definition_.maxRedirects));
    // Set before the body is copied, so libcurl takes this length rather than stopping at the
    // first zero byte.
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(definition_.body.size()));
    curl_easy_setopt(t.easy, CURLOPT_COPYPOSTFIELDS, definition_.body.c_str());
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &CollectResponse);
    // libcurl keeps this address for the whole transfer; the object can be neither copied nor
    // moved, so it stays valid.
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &response_);
}

bool HttpFormPost::Poll() {
    // Once ended, transfer_ is null and must not be touched.
    if (status_ != Status::PENDING) {
        return true;
    }
    Transfer& t = *transfer_;
    int running = 0;
    if (curl_multi_perform(t.multi, &running) != CURLM_OK) {
        Fail("the HTTP transfer broke down");
        return true;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(t.multi, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            // Finish frees the multi handle that owns the message, so the loop must not continue
            // after it.
            Finish(message->data.result);
            return true;
        }
    }
    return false;
}

void HttpFormPost::Finish(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    if (code != CURLE_OK) {
        timedOut_ = code == CURLE_OPERATION_TIMEDOUT;
        // Copied into a string first, because Fail destroys the buffer. libcurl's general text
        // stands in when the buffer is empty.
        const std::string detail =
            transfer_->errorText[0] != '\0' ? transfer_->errorText : curl_easy_strerror(code);
        Fail(detail);
        return;
    }
    // Read before the reset below, which frees the easy handle.
    curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &responseCode_);
    status_ = Status::DONE;
    transfer_.reset();
}

void HttpFormPost::Fail(std::string reason) {
    status_ = Status::FAILED;
    error_ = std::move(reason);
    transfer_.reset();
}

}  // namespace engine
