#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "engine/data/ComponentType.h"
#include "engine/data/FieldBinding.h"
#include "engine/data/RecordFields.h"

namespace engine {

// The one place where a component type declares what it stores in data. Each registered type
// has a static DescribeFields:
//
//   static void DescribeFields(engine::FieldList<ZombieBehaviour>& f) {
//       f.Inherit<UnitBehaviour>()
//        .Add("speed", &ZombieBehaviour::speed_)
//        .Add("hitEffect", &ZombieBehaviour::hitEffect_)
//        .Check([](const ZombieBehaviour& z) {
//            return z.speed_ >= 0 ? "" : "speed must not be negative"; });
//   }
template <class T>
class FieldList {
public:
    explicit FieldList(ComponentType& type) : type_(type) {}

    // A member of T or of one of its bases, under its name in data.
    template <class V, class Owner>
    requires std::derived_from<T, Owner> FieldList& Add(std::string name, V Owner::*member) {
        static_assert(FieldValue<V>, "this member type is not a serializable field kind");
        RecordsOf<V>::Describe();
        V T::*own = member;
        type_.AddField(std::make_unique<MemberBinding<T, V>>(std::move(name), own));
        return *this;
    }

    // The fields (and checks) a base class declares in its own DescribeFields.
    template <class Base>
    requires std::derived_from<T, Base> FieldList& Inherit() {
        FieldList<Base> base(type_);
        Base::DescribeFields(base);
        return *this;
    }

    // A check run once a load is complete: an empty result means fine, else the reason.
    template <class F>
    requires std::invocable<F, const T&> FieldList& Check(F check) {
        return CheckField({}, std::move(check));
    }
    // The same for a problem of one field, reported at that field.
    template <class F>
    requires std::invocable<F, const T&> FieldList& CheckField(std::string field, F check) {
        type_.AddCheck(
            [check = std::move(check)](const Component& c) -> std::string {
                return check(static_cast<const T&>(c));
            },
            std::move(field));
        return *this;
    }

private:
    ComponentType& type_;
};

}  // namespace engine
