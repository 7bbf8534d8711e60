#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace game {

// One member operation of one object, taking one argument. Two handlers are equal when they
// bind the same operation to the same object, which is what removing a listener relies on.
// Holds no heap memory: an object pointer, the member-function pointer's bytes and a typed
// trampoline.
template <class Arg>
class EventHandler {
public:
    EventHandler() = default;

    // Binds object->method. The object pointer is taken as the method's class, so binding
    // through a derived or a base pointer gives equal handlers. A null object gives an empty
    // handler.
    template <class C, class O>
    requires std::is_base_of_v<C, O>
    static EventHandler Bind(O* object, void (C::*method)(Arg)) {
        return Make<C, void (C::*)(Arg)>(object, method);
    }
    template <class C, class O>
    requires std::is_base_of_v<C, O>
    static EventHandler Bind(const O* object, void (C::*method)(Arg) const) {
        return Make<const C, void (C::*)(Arg) const>(object, method);
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    void operator()(Arg arg) const {
        if (invoke_ != nullptr) {
            invoke_(object_, method_, std::forward<Arg>(arg));
        }
    }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a.object_ == b.object_ && a.invoke_ == b.invoke_ && a.method_ == b.method_;
    }

private:
    struct Probe {
        void Method();
    };
    using MethodBytes = std::array<std::byte, sizeof(void (Probe::*)())>;
    using Invoker = void (*)(const void*, const MethodBytes&, Arg);

    template <class C, class M>
    static EventHandler Make(C* object, M method) {
        static_assert(sizeof(M) == sizeof(MethodBytes), "unexpected member-pointer size");
        EventHandler h;
        if (object == nullptr || method == nullptr) {
            return h;
        }
        h.object_ = object;
        h.method_ = std::bit_cast<MethodBytes>(method);
        h.invoke_ = &Call<C, M>;
        return h;
    }

    template <class C, class M>
    static void Call(const void* object, const MethodBytes& bytes, Arg arg) {
        C* target = static_cast<C*>(const_cast<void*>(object));
        (target->*std::bit_cast<M>(bytes))(std::forward<Arg>(arg));
    }

    const void* object_ = nullptr;
    MethodBytes method_{};
    Invoker invoke_ = nullptr;
};

}  // namespace game
