#pragma once

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The 3D trigger collider of an object. The game has no 3D physics: whatever detects a 3D
// contact reports it here, and the source passes it to every active ContactListener3D on its
// object. A source that is not active reports nothing.
class ContactSource3D : public engine::Component {
public:
    static void DescribeFields(engine::FieldList<ContactSource3D>& f);

    void ReportContactBegan(engine::Component& other);
    void ReportContactEnded(engine::Component& other);

private:
    template <class Call>
    void Notify(Call call);
};

}  // namespace game
