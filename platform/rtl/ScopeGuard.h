#pragma once
// Undo on scope exit, also when an exception leaves the scope: TScopeExit runs
// a function, TTempChange gives a variable a value and restores the old one.
#include <utility>

namespace nuv {

template<typename F>
class TScopeExit {
public:
    explicit TScopeExit(F f) : FAction(std::move(f)) {}
    // An undo that fails on the normal way out is raised like any other error.
    ~TScopeExit() noexcept(false) { FAction(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    F FAction;
};

template<typename T>
class TTempChange {
public:
    TTempChange(T& variable, T value) : FVariable(variable), FOld(std::exchange(variable, std::move(value))) {}
    ~TTempChange() { FVariable = std::move(FOld); }
    TTempChange(const TTempChange&) = delete;
    TTempChange& operator=(const TTempChange&) = delete;

private:
    T& FVariable;
    T FOld;
};

}  // namespace nuv
