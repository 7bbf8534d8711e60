/*
 * Sends form posts with HttpFormPost to a local test server and checks the outcome of answered,
 * failing, dropped and refused requests. A request is pending once constructed, and the caller
 * then polls until Poll gives true, after which the result can be read. An HTTP answer of 200 or
 * 404 ends as DONE, while a request that gets no usable answer ends as FAILED with an error text.
 * The URL check and the form encoding are static functions and are tested from tables.
 */
#include "engine/net/HttpFormPost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "support/LocalHttpServer.h"

namespace {

using engine::HttpFormPost;
using test_support::LocalHttpServer;
using testing::HasSubstr;

// Polls as a frame loop would (every millisecond here) until the request ends; gives the
// number of polls it took, or -1 after 10 s.
int PollToEnd(HttpFormPost& post) {
    // Counting starts at 1, so a finished request gives a positive number and callers can tell it
    // from -1 with ASSERT_GT(..., 0).
    for (int polls = 1; polls < 10000; ++polls) {
        if (post.Poll()) {
            return polls;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

// The default timeout of 5 s is shorter than the 10 s of PollToEnd, so a stuck request ends by its
// own timeout and reports a reason.
std::unique_ptr<HttpFormPost> Post(const std::string& url, const std::string& body,
                                   float timeout = 5.0f) {
    HttpFormPost::Definition d;
    d.url = url;
    d.body = body;
    d.timeoutSeconds = timeout;
    return std::make_unique<HttpFormPost>(d);
}

TEST(HttpFormPostTest, PostsTheBodyAsAFormAndHandsBackTheAnswer) {
    LocalHttpServer server;
    auto post = Post(server.Url("/echo"), "%5B%22a%22%5D");
    EXPECT_EQ(post->GetStatus(), HttpFormPost::Status::PENDING);
    ASSERT_GT(PollToEnd(*post), 0);

    EXPECT_EQ(post->GetStatus(), HttpFormPost::Status::DONE);
    EXPECT_TRUE(post->Succeeded());
    EXPECT_EQ(post->ResponseCode(), 200);
    // The body comes back with its percent signs untouched: the post sends it as given, so callers
    // must encode it themselves beforehand.
    EXPECT_EQ(post->Response(), "%5B%22a%22%5D");
    EXPECT_EQ(post->Error(), "");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "%5B%22a%22%5D");
    // HasSubstr is case-sensitive, so this relies on the server recording header names in lower
    // case.
    EXPECT_THAT(requests[0].headers, HasSubstr("content-type: application/x-www-form-urlencoded"));
}

TEST(HttpFormPostTest, AnErrorStatusIsAnAnswerThatDidNotSucceed) {
    LocalHttpServer server;
    auto post = Post(server.Url("/status/404"), "x");
    ASSERT_GT(PollToEnd(*post), 0);
    // DONE says merely that an answer arrived. Callers who need a good one must ask Succeeded.
    EXPECT_EQ(post->GetStatus(), HttpFormPost::Status::DONE);
    EXPECT_EQ(post->ResponseCode(), 404);
    EXPECT_FALSE(post->Succeeded());
}

struct FailureCase {
    const char* label;
    std::string url;
    float timeout;
    // What TimedOut must report, so that running out of time can be told from other failures.
    bool timedOut;
};

TEST(HttpFormPostTest, FailuresEndTheRequestWithAReason) {
    LocalHttpServer server;
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/";
    const FailureCase cases[] = {
        {"refused connection", refused, 5.0f, false},
        {"no answer within the timeout", server.Url("/silent"), 0.3f, true},
        {"a redirect to a file is not followed", server.Url("/redirect-to-file"), 5.0f, false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto start = std::chrono::steady_clock::now();
        auto post = Post(c.url, "body", c.timeout);
        ASSERT_GT(PollToEnd(*post), 0);
        EXPECT_EQ(post->GetStatus(), HttpFormPost::Status::FAILED);
        EXPECT_FALSE(post->Succeeded());
        EXPECT_EQ(post->TimedOut(), c.timedOut);
        // Zero holds for the redirect too, where the server did answer: its status must not leak
        // out of a failed request.
        EXPECT_EQ(post->ResponseCode(), 0);
        EXPECT_FALSE(post->Error().empty());
        // Less than the 5 s timeout of the first and third case, so those must fail on their own
        // and not by waiting it out. The silent case ends after its 0.3 s.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    }
}

// A request dropped while the server has not answered (a scene left mid-request) lets go of
// its connection: the sanitizer build sees no leak, and the server sees the request.
TEST(HttpFormPostTest, ARequestDroppedMidTransferLetsGo) {
    LocalHttpServer server;
    auto post = Post(server.Url("/silent"), "body");
    // Polls until the server has seen the request, for at most 50 rounds of 2 ms. Poll must stay
    // false throughout, because /silent gives no answer within that time.
    for (int i = 0; i < 50 && server.Requests().empty(); ++i) {
        EXPECT_FALSE(post->Poll());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(post->GetStatus(), HttpFormPost::Status::PENDING);
    post.reset();
}

TEST(HttpFormPostTest, OnlyHttpAndHttpsMayBeRequested) {
    // The scheme is compared without regard to case and must match in full: httpx fails although
    // it begins with http, and an address without a scheme fails too.
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1/", true},
        {"https://example.invalid/", true},
        {"HTTP://127.0.0.1/", true},
        {"file:///etc/passwd", false},
        {"ftp://127.0.0.1/", false},
        {"gopher://127.0.0.1/", false},
        {"dict://127.0.0.1:11211/", false},
        {"127.0.0.1/echo", false},
        {"", false},
        {"httpx://127.0.0.1/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HttpFormPost::IsAllowedUrl(c.url), c.allowed) << c.url;
        // Allowed addresses go through the check alone and are not requested, so the test does not
        // depend on what they lead to.
        if (!c.allowed) {
            // Refused before any transfer: failed from the start, nothing to poll.
            auto post = Post(c.url, "body");
            EXPECT_EQ(post->GetStatus(), HttpFormPost::Status::FAILED) << c.url;
            EXPECT_THAT(post->Error(), HasSubstr("only http and https")) << c.url;
            // True at once, so a loop that waits for Poll ends for a refused address as well.
            EXPECT_TRUE(post->Poll());
        }
    }
}

TEST(HttpFormPostTest, FormEncodingKeepsOnlySafeCharacters) {
    // A space becomes + and a real + becomes %2B, so the two stay distinct. Other characters are
    // escaped byte by byte in upper-case hex: the Cyrillic letter is two bytes in UTF-8 and gives
    // two escapes.
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"", ""},
        {"abcXYZ019", "abcXYZ019"},
        {"*-._", "*-._"},
        {"a b", "a+b"},
        {"[\"x\",\"y z\"]", "%5B%22x%22%2C%22y+z%22%5D"},
        {"a+b&c=d%", "a%2Bb%26c%3Dd%25"},
        {"~/?", "%7E%2F%3F"},
        {"Ж", "%D0%96"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HttpFormPost::FormEncode(c.text), c.encoded) << c.text;
    }
}

}  // namespace
