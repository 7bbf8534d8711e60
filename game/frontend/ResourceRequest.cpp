#include "game/frontend/ResourceRequest.h"

#include <nlohmann/json.hpp>

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "game/core/ObjectUtils.h"
#include "game/core/StringUtils.h"

namespace game {

void ResourceRequest::DescribeFields(engine::FieldList<ResourceRequest>& /*f*/) {}

ResourceRequest* ResourceRequest::send(const std::string& url, std::vector<std::string> fields,
                                       std::vector<std::string> data, ResponseAction responseAction,
                                       float timeoutSeconds) {
    engine::SceneObject* queries = ObjectUtils::getDynamicObjectAsTransform(QUERIES_NODE);
    engine::World* world = queries->OwnerWorld();
    engine::SceneObject* object =
        world->CreateObject("ResourceRequest" + StringUtils::getCurrentTimeStamp(), queries);
    auto* request = object->AddComponent<ResourceRequest>();
    request->url_ = url;
    request->fields_ = std::move(fields);
    request->data_ = std::move(data);
    request->action_ = std::move(responseAction);
    world->StartRoutine(request, request->RequestRoutine(timeoutSeconds));
    return request;
}

// Servers of this request read the JSON array of the fields as the form body, and nothing
// else: the body stays exactly this, and `data` is not sent.
std::string ResourceRequest::FormBody(const std::vector<std::string>& fields) {
    return engine::HttpFormPost::FormEncode(nlohmann::json(fields).dump());
}

engine::Routine ResourceRequest::RequestRoutine(float timeoutSeconds) {
    engine::HttpFormPost::Definition definition;
    definition.url = url_;
    definition.body = FormBody(fields_);
    definition.timeoutSeconds = timeoutSeconds;
    request_ = std::make_unique<engine::HttpFormPost>(std::move(definition));
    co_await engine::WaitUntil{[this] { return request_->Poll(); }};
    // Done: the request object goes at the end of the frame, so requests do not pile up for
    // the whole run. Asked before the callback, so that a callback that throws cannot keep it.
    OwnerWorld()->Destroy(Owner());
    if (action_.IsCallable()) {
        action_.call(*request_);
    }
}

}  // namespace game
