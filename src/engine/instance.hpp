#pragma once

#include <stdexcept>
#include <type_traits>

#include "engine/api.hpp"

namespace zav::engine {

/// The C++ object behind one engine object. The engine can call back into scripts while a method runs, and they may
/// call or free the same object, so it keeps track of who is using it.
template <class T>
class Instance {
public:
    /// Access for the length of one call: exclusive, or shared if `State` is const.
    template <class State>
    class Borrow {
    public:
        explicit Borrow(Instance* instance) : instance_(instance) {
            if (!instance) throw std::runtime_error("called without an instance");
            if (instance->exclusive_ || (EXCLUSIVE && instance->borrows_ > 0)) {
                throw std::runtime_error("the instance is in use by a call that has not returned");
            }
            ++instance->borrows_;
            instance->exclusive_ = EXCLUSIVE;
        }

        Borrow(const Borrow&) = delete;
        Borrow& operator=(const Borrow&) = delete;

        ~Borrow() {
            instance_->exclusive_ = false;
            if (--instance_->borrows_ == 0 && instance_->destroyed_) delete instance_;
        }

        State& state() const { return instance_->state_; }

    private:
        static constexpr bool EXCLUSIVE = !std::is_const_v<State>;

        Instance* instance_;
    };

    /// Deletes the instance: now, or when the calls that are using it have returned.
    static void destroy(Instance* instance) {
        if (instance->borrows_ == 0) {
            delete instance;
        } else {
            instance->destroyed_ = true;
            print_error("An object was freed while one of its methods was running.");
        }
    }

private:
    T state_;
    int borrows_ = 0;
    bool exclusive_ = false;
    bool destroyed_ = false;
};

}  // namespace zav::engine
