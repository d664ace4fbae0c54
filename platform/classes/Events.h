#pragma once
// Method events: a callback bound to an object. Calling an unassigned event
// does nothing, so a component fires its events without checking them.
#include <functional>
#include <type_traits>
#include <utility>

namespace nuv {

class TObject;

template <typename... Args>
class TMethod {
public:
    TMethod() = default;
    TMethod(std::nullptr_t) {}
    template <typename Fn, typename = std::enable_if_t<!std::is_same_v<std::decay_t<Fn>, TMethod> &&
                                                      std::is_invocable_v<Fn, Args...>>>
    TMethod(Fn fn) : FFn(std::move(fn)) {}
    template <typename T>
    TMethod(T* object, void (T::*method)(Args...))
        : FObject(object), FFn([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); })
    {
    }

    explicit operator bool() const { return static_cast<bool>(FFn); }
    // The object a method is bound to (null for a plain callable), so a
    // component can tell whether an event still calls it.
    const void* Object() const { return FObject; }
    void operator()(Args... args) const
    {
        if (FFn)
            FFn(std::forward<Args>(args)...);
    }

private:
    const void* FObject = nullptr;
    std::function<void(Args...)> FFn;
};

using TNotifyEvent = TMethod<TObject*>;

}  // namespace nuv
