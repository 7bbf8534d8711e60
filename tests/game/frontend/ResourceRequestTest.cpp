/*
 * Posts forms to an HTTP server inside the test process and checks how the answers come back to
 * the game. A request is an object in the world's scene, so nothing arrives until the world is
 * stepped: a test sends, steps frames until a condition holds, then looks at the answers that the
 * recording callback has copied into the fixture. The tests also count the request objects left in
 * their container, since a request has to disappear after success, failure, a skipped callback or
 * a callback that throws.
 */
#include "game/frontend/ResourceRequest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/World.h"
#include "support/LocalHttpServer.h"

namespace {

using engine::HttpFormPost;
using game::ResourceRequest;
using test_support::LocalHttpServer;

// What a callback saw of its finished request.
struct Answer {
    HttpFormPost::Status status = HttpFormPost::Status::PENDING;
    long code = 0;
    bool timedOut = false;
    std::string response;
};

class ResourceRequestTest : public testing::Test {
protected:
    // The post is lent to the callback by reference and its request object is soon destroyed, so
    // the values are copied into an Answer that outlives both. The lambda holds the fixture's
    // address, which stays valid for the length of a test.
    ResourceRequest::ResponseAction Record() {
        return ResourceRequest::ResponseAction([this](const HttpFormPost& post) {
            answers_.push_back(
                {post.GetStatus(), post.ResponseCode(), post.TimedOut(), post.Response()});
        });
    }

    // Steps frames until `done` holds, at most 5 s of wall time; the frames taken.
    int StepUntil(const std::function<bool()>& done) {
        // Steps before it asks, so a success returns at least 1 even if the condition already
        // held. The sleep gives the transfer real time to progress; without it 4999 frames could
        // pass before the server answers.
        for (int frame = 1; frame < 5000; ++frame) {
            world_.Step();
            if (done()) {
                return frame;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Callers assert a result above 0, so a wait that ran out fails the test there.
        return -1;
    }

    // A container that does not exist counts as zero requests, the same as an empty one.
    size_t LiveRequests() const {
        engine::SceneObject* queries = world_.Find("/DynamicObjects/DatabaseQueries");
        return queries != nullptr ? queries->ChildCount() : 0;
    }

    // Members are destroyed in reverse order, so the server outlives the world and the requests
    // still in it.
    LocalHttpServer server_;
    engine::World world_;
    std::vector<Answer> answers_;
};

TEST_F(ResourceRequestTest, PostsTheFieldsAsAFormAndCallsBackOnALaterFrame) {
    ResourceRequest* request =
        ResourceRequest::send(server_.Url("/echo"), {"name", "score 12"}, {"secret"}, Record());
    ASSERT_NE(request, nullptr);
    engine::SceneObject* object = request->Owner();
    // MatchesRegex compares the whole name, so nothing may follow the 14 to 17 digits.
    EXPECT_THAT(object->Name(), testing::MatchesRegex("ResourceRequest[0-9]{14,17}"));
    EXPECT_EQ(object->Parent()->Path(), "/DynamicObjects/DatabaseQueries");
    EXPECT_TRUE(answers_.empty()) << "never called back inside send";

    ASSERT_GT(StepUntil([&] { return !answers_.empty(); }), 0);

    // The fields become a JSON array, then form encoding: ["name","score 12"] has its brackets
    // turned into %5B and %5D, quotes into %22, the comma into %2C and the space into a plus sign.
    const std::string body = "%5B%22name%22%2C%22score+12%22%5D";
    EXPECT_EQ(ResourceRequest::FormBody({"name", "score 12"}), body);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0].status, HttpFormPost::Status::DONE);
    EXPECT_EQ(answers_[0].code, 200);
    EXPECT_EQ(answers_[0].response, body);
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, body);  // the data stays home
}

TEST_F(ResourceRequestTest, TheRequestObjectGoesAfterItsCallback) {
    // The Ref does not keep the object alive and turns false once it is destroyed, so it can be
    // tested afterwards where a raw pointer would dangle.
    engine::Ref<engine::SceneObject> object(
        ResourceRequest::send(server_.Url("/echo"), {"a"}, {}, Record())->Owner());
    ASSERT_GT(StepUntil([&] { return !answers_.empty(); }), 0);
    // StepUntil stops in the frame of the callback; the object is given one more step to go.
    world_.Step();
    EXPECT_FALSE(object);
    EXPECT_EQ(LiveRequests(), 0u);
    for (int i = 0; i < 5; ++i) {
        world_.Step();
    }
    EXPECT_EQ(answers_.size(), 1u) << "called back once";
}

// One way to fail, with the timeout handed to send and whether the post should report that it
// timed out.
struct FailureCase {
    const char* label;
    std::string url;
    float timeout;
    bool timedOut;
};

// A network failure ends the wait like an answer: the callback learns that it failed.
TEST_F(ResourceRequestTest, FailuresReachTheCallbackAsFailures) {
    // The timeout is short just for the silent server, which has to run into it. The other two get
    // 5.0 and must fail for their own reason, with timedOut false.
    const FailureCase cases[] = {
        {"refused connection",
         "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/", 5.0f, false},
        {"no answer in time", server_.Url("/silent"), 0.25f, true},
        {"a scheme other than http", "file:///etc/hostname", 5.0f, false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Makes answers_[0] the answer of this case and keeps the wait below from ending on the
        // previous one.
        answers_.clear();
        ResourceRequest::send(c.url, {"a"}, {}, Record(), c.timeout);
        ASSERT_GT(StepUntil([&] { return !answers_.empty(); }), 0);
        EXPECT_EQ(answers_[0].status, HttpFormPost::Status::FAILED);
        EXPECT_EQ(answers_[0].timedOut, c.timedOut);
        world_.Step();
        EXPECT_EQ(LiveRequests(), 0u);
    }
}

// The screen that asked is gone, or nobody asked for an answer: no call, and the request
// object still goes.
TEST_F(ResourceRequestTest, StaleAndEmptyCallbacksAreSkipped) {
    engine::SceneObject* screen = world_.CreateObject("Screen");
    int calls = 0;
    ResourceRequest::send(
        server_.Url("/echo"), {"a"}, {},
        ResourceRequest::ResponseAction(screen, [&](const HttpFormPost&) { ++calls; }));
    ResourceRequest::send(server_.Url("/echo"), {"b"}, {}, ResourceRequest::ResponseAction());
    // Destroyed before the first step, so the owner is gone by the time an answer can be
    // delivered.
    world_.Destroy(screen);

    // No callback will signal the end here, so the wait watches the request objects instead.
    ASSERT_GT(StepUntil([&] { return LiveRequests() == 0; }), 0);
    EXPECT_EQ(calls, 0);
    // Skipping the callback does not cancel the post: both forms reached the server.
    EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(ResourceRequestTest, AnOwnedCallbackIsCalledWhileItsOwnerLives) {
    engine::SceneObject* screen = world_.CreateObject("Screen");
    int calls = 0;
    ResourceRequest::send(
        server_.Url("/echo"), {"a"}, {},
        ResourceRequest::ResponseAction(screen, [&](const HttpFormPost&) { ++calls; }));
    ASSERT_GT(StepUntil([&] { return calls > 0; }), 0);
    EXPECT_EQ(calls, 1);
}

// The request object itself destroyed mid-transfer (its container cleared): no call back.
TEST_F(ResourceRequestTest, ARequestDestroyedBeforeItsAnswerNeverCallsBack) {
    // The silent address keeps the transfer pending, so the request is destroyed while it still
    // waits.
    ResourceRequest* request = ResourceRequest::send(server_.Url("/silent"), {"a"}, {}, Record());
    world_.Step();
    world_.Destroy(request->Owner());
    world_.Step();
    EXPECT_EQ(LiveRequests(), 0u);
    for (int i = 0; i < 5; ++i) {
        world_.Step();
    }
    EXPECT_TRUE(answers_.empty());
}

// The exception must not escape from Step, which would fail the test, nor keep the request object
// from being removed.
TEST_F(ResourceRequestTest, ACallbackThatThrowsStillLetsTheRequestGo) {
    ResourceRequest::send(server_.Url("/echo"), {"a"}, {},
                          ResourceRequest::ResponseAction([](const HttpFormPost&) {
                              throw std::runtime_error("the screen could not take the answer");
                          }));
    ASSERT_GT(StepUntil([&] { return LiveRequests() == 0; }), 0);
}

// Both are sent without a step between them, so they share a frame and must still get separate
// objects. The answers may arrive in either order, hence the unordered comparison.
TEST_F(ResourceRequestTest, TwoRequestsInOneMomentBothRun) {
    ResourceRequest* first = ResourceRequest::send(server_.Url("/echo"), {"1"}, {}, Record());
    ResourceRequest* second = ResourceRequest::send(server_.Url("/echo"), {"2"}, {}, Record());
    EXPECT_NE(first, second);
    EXPECT_EQ(LiveRequests(), 2u);
    ASSERT_GT(StepUntil([&] { return answers_.size() == 2; }), 0);
    std::vector<std::string> responses{answers_[0].response, answers_[1].response};
    EXPECT_THAT(responses, testing::UnorderedElementsAre("%5B%221%22%5D", "%5B%222%22%5D"));
}

}  // namespace
