#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpFormPost.h"
#include "engine/object/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// One HTTP form post sent in the background for a scene or a later feature. `send` makes a
// request object under "DynamicObjects/DatabaseQueries" (which survives scene changes); the
// transfer is polled once per frame and, when it has ended, the callback gets the finished
// request (it checks the outcome: a refused connection or a timeout ends it too), then the
// request object goes.
class ResourceRequest : public engine::Behaviour {
public:
    static constexpr float DEFAULT_TIMEOUT_SECONDS = 30.0f;
    static constexpr const char* QUERIES_NODE = "DatabaseQueries";

    using Response = std::function<void(const engine::HttpFormPost&)>;

    // The callback of a request. One bound to an owner is skipped once that owner is gone, so
    // a screen closed while its request ran is never called back; an empty one is skipped.
    struct ResponseAction {
        ResponseAction() = default;
        ResponseAction(Response response) : call(std::move(response)) {}
        ResponseAction(engine::Object* requester, Response response)
            : call(std::move(response)), owner(requester), hasOwner(true) {}

        bool IsCallable() const { return call && (!hasOwner || owner.IsAlive()); }

        Response call;
        engine::Ref<engine::Object> owner;
        bool hasOwner = false;
    };

    // No data fields: requests are made by `send`, not authored.
    static void DescribeFields(engine::FieldList<ResourceRequest>& f);

    // Posts the JSON text of `fields` as a form-encoded body to `url`; `data` is kept with the
    // request but not sent. Returns the new request.
    static ResourceRequest* send(const std::string& url, std::vector<std::string> fields,
                                 std::vector<std::string> data, ResponseAction responseAction,
                                 float timeoutSeconds = DEFAULT_TIMEOUT_SECONDS);

    // The body a request for `fields` sends: ["a","b"] form-encoded.
    static std::string FormBody(const std::vector<std::string>& fields);

    const std::string& Url() const { return url_; }
    const std::vector<std::string>& Fields() const { return fields_; }
    const std::vector<std::string>& Data() const { return data_; }
    // The transfer; null before `send` started it.
    const engine::HttpFormPost* Request() const { return request_.get(); }

private:
    engine::Routine RequestRoutine(float timeoutSeconds);

    std::string url_;
    std::vector<std::string> fields_;
    std::vector<std::string> data_;
    ResponseAction action_;
    std::unique_ptr<engine::HttpFormPost> request_;
};

}  // namespace game
