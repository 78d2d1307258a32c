#pragma once

// A read-write reference to a value owned by the caller (a field of a
// draft, a setting): controls read it when they show it and write through
// it when the operator changes it, and keep no copy of their own.

#include <functional>
#include <utility>

template <typename V>
struct Binding {
    std::function<V()> get;
    std::function<void(V)> set;

    // Binds to a variable that outlives the control.
    static Binding of(V& ref)
    {
        return {[&ref] { return ref; }, [&ref](V v) { ref = std::move(v); }};
    }
};
