#pragma once

#include <tuple>

#include "engine/instance.hpp"
#include "engine/marshal.hpp"
#include "engine/method_info.hpp"

namespace zav::engine {

/// Every failed call reports this. The engine's own codes would have it blame the script's arguments.
constexpr i32 CALL_ERROR_METHOD_FAILED = 1337;

/// The two entry points of one method. `State` is the class, const for a const method.
template <class State, auto METHOD, MethodFlags FLAGS, class Returned, class... Parameters>
class Entry {
public:
    static void describe_to_engine(const char* name, std::same_as<const char*> auto... parameter_names) {
        static_assert(sizeof...(parameter_names) == sizeof...(Parameters), "every parameter needs a name");
        context = {State::CLASS_NAME, name};
        const std::array<Declaration, sizeof...(Parameters)> parameters{declare<Parameters>(parameter_names)...};
        MethodDescription method{context, FLAGS, call, ptrcall, std::nullopt, parameters};
        if constexpr (!std::is_void_v<Returned>) method.result = declare<Returned>();
        register_method(method);
    }

private:
    // Braces convert the arguments from left to right.
    using Arguments = std::tuple<Parameters...>;

    static void ptrcall(void*, void* instance, const void* const* slots, void* result) {
        guarded_call(context, [&] {
            require_main_thread();
            const Arguments arguments = [&]<size_t... I>(std::index_sequence<I...>) {
                return Arguments{from_slot<Parameters>(slots[I])...};
            }(std::index_sequence_for<Parameters...>{});
            if constexpr (std::is_void_v<Returned>) {
                invoke(instance, arguments);
            } else {
                to_slot(result, invoke(instance, arguments));
            }
        });
    }

    static void call(void*, void* instance, const void* const* variants, i64 count, void* result, CallError* error) {
        const bool succeeded = guarded_call(context, [&] {
            require_main_thread();
            require_argument_count(count, sizeof...(Parameters));
            const Arguments arguments = [&]<size_t... I>(std::index_sequence<I...>) {
                return Arguments{from_variant<Parameters>(variants[I], I)...};
            }(std::index_sequence_for<Parameters...>{});
            if constexpr (std::is_void_v<Returned>) {
                invoke(instance, arguments);
                Variant().move_into(result);
            } else {
                to_variant(invoke(instance, arguments)).move_into(result);
            }
        });
        *error = {succeeded ? 0 : CALL_ERROR_METHOD_FAILED, 0, 0};
    }

    static Returned invoke([[maybe_unused]] void* instance, const Arguments& arguments) {
        if constexpr (FLAGS == MethodFlags::Static) {
            return std::apply(METHOD, arguments);
        } else {
            using Storage = Instance<std::remove_const_t<State>>;
            const typename Storage::template Borrow<State> borrow(static_cast<Storage*>(instance));
            return std::apply(std::bind_front(METHOD, &borrow.state()), arguments);
        }
    }

    static inline MethodCallContext context;
};

/// Registers the methods of `Class`, one row each:
///
///     methods.add<&Robot::walk>("walk", "x", "z");
///
/// Types, metadata, flags and both entry points follow from the function's signature.
template <class Class>
class Methods {
public:
    template <auto METHOD>
    void add(const char* name, auto... parameter_names) const {
        decltype(entry_for<METHOD>(METHOD))::describe_to_engine(name, parameter_names...);
    }

private:
    template <auto METHOD, class R, class Owner, class... Ps>
    static Entry<Class, METHOD, MethodFlags::Normal, R, std::decay_t<Ps>...> entry_for(R (Owner::*)(Ps...));

    template <auto METHOD, class R, class Owner, class... Ps>
    static Entry<const Class, METHOD, MethodFlags::Const, R, std::decay_t<Ps>...> entry_for(R (Owner::*)(Ps...) const);

    template <auto METHOD, class R, class... Ps>
    static Entry<Class, METHOD, MethodFlags::Static, R, std::decay_t<Ps>...> entry_for(R (*)(Ps...));
};

}  // namespace zav::engine
