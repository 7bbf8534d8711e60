#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// One HTTP POST of a form-encoded body, transferred by libcurl without blocking the frame:
// it starts when made and moves on each time Poll is called (once per frame). Only http and
// https are spoken, redirects included; a transfer that has not finished within its timeout
// fails. A request that cannot even start (a bad URL) has failed from the beginning.
class HttpFormPost {
public:
    enum class Status { PENDING, DONE, FAILED };

    struct Definition {
        std::string url;
        // Sent as it is, as application/x-www-form-urlencoded.
        std::string body;
        // The whole transfer, connecting included.
        float timeoutSeconds = 30.0f;
        int maxRedirects = 5;
    };

    explicit HttpFormPost(Definition definition);
    ~HttpFormPost();
    HttpFormPost(const HttpFormPost&) = delete;
    HttpFormPost& operator=(const HttpFormPost&) = delete;

    // Advances the transfer; true once it has ended, done or failed.
    bool Poll();

    Status GetStatus() const { return status_; }
    bool IsFinished() const { return status_ != Status::PENDING; }
    // Finished with an answer from the server whose status code is 2xx.
    bool Succeeded() const;
    bool TimedOut() const { return timedOut_; }
    // The server's status code; 0 when no answer came.
    long ResponseCode() const { return responseCode_; }
    const std::string& Response() const { return response_; }
    // Why the request failed; empty unless it did.
    const std::string& Error() const { return error_; }
    const std::string& Url() const { return definition_.url; }
    const std::string& Body() const { return definition_.body; }

    // True when the URL's scheme is http or https (in any letter case).
    static bool IsAllowedUrl(std::string_view url);
    // `text` as a form value: letters, digits and "*-._" kept, a space as "+", every other
    // byte as %XX.
    static std::string FormEncode(std::string_view text);

private:
    struct Transfer;
    void Start();
    void Configure(Transfer& transfer);
    void Finish(int curlCode);
    void Fail(std::string reason);

    Definition definition_;
    std::unique_ptr<Transfer> transfer_;
    Status status_ = Status::PENDING;
    bool timedOut_ = false;
    long responseCode_ = 0;
    std::string response_;
    std::string error_;
};

}  // namespace engine
