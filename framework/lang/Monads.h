#pragma once
// Optional, tuple and either values.
//
// All three are plain value types: copying one copies the held values, and an
// optional or either is never changed after construction, so both may be shared
// between threads. A tuple has setters and is not safe for concurrent writers.
// Operations that take a function reference raise EArgumentNilException
// "argument ist nil" when they must call it and it is empty; exceptions thrown by
// a called function reference pass through and leave the holder unchanged.
// The getters answer a reference into the holder; called on a temporary holder
// (a function's result) they answer the value itself, so that
// `for (auto& x : f().get())` does not read a destroyed holder.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/lang/Consumer.h"
#include "framework/lang/Exceptions.h"
#include "framework/lang/Predicate.h"
#include "framework/lang/Supplier.h"

namespace Quendo::System::Lang::Functional::Monads {

using Consumer::IConsumer;
using Predicate::IPredicate;
using Supplier::ISupplier;

// get of an absent optional, getLeft of a correct and getRight of a failed either.
QUENDO_DECLARE_EXCEPTION(EValueNotPresentException, Quendo::System::Exception);

namespace detail {
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
template <typename T>
struct IsFunction : std::false_type {};
template <typename S>
struct IsFunction<std::function<S>> : std::true_type {};

// Reference kinds (pointers, shared interfaces, function references) can be null;
// every other kind, including empty strings and arrays, is always a value.
template <typename T>
constexpr bool isNullReference(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T> ||
                  std::is_null_pointer_v<T> || IsSharedPtr<T>::value || IsFunction<T>::value) {
        return !value;
    } else {
        return false;
    }
}

[[noreturn]] inline void argumentNil() {
    throw Quendo::System::EArgumentNilException("argument ist nil");
}
}  // namespace detail

template <typename T>
class TOptional;

// A value that may be missing. A default-constructed optional is absent.
template <typename T>
class IOptional {
public:
    using Comparator = std::function<bool(const T&, const T&)>;

    IOptional() = default;

    bool isPresent() const noexcept { return FIsPresent; }

    // The value; EValueNotPresentException "no value present" when absent.
    const T& get() const& {
        if (!FIsPresent) throw EValueNotPresentException("no value present");
        return FValue;
    }
    T get() && {
        if (!FIsPresent) throw EValueNotPresentException("no value present");
        return std::move(FValue);
    }

    T orElse(T other) const { return FIsPresent ? FValue : std::move(other); }

    // Calls consumer with the value when present; when absent consumer is not looked at.
    void ifPresent(const IConsumer<T>& consumer) const {
        if (!FIsPresent) return;
        if (!consumer) detail::argumentNil();
        consumer(FValue);
    }

    // A present optional with the same value when predicate answers true, else an
    // absent one. An absent optional answers absent without looking at predicate.
    IOptional filter(const IPredicate<T>& predicate) const {
        if (!FIsPresent) return IOptional();
        if (!predicate) detail::argumentNil();
        return predicate(FValue) ? IOptional(FValue) : IOptional();
    }

    T orElseGet(const ISupplier<T>& other) const {
        if (FIsPresent) return FValue;
        if (!other) detail::argumentNil();
        return other();
    }

    // True when both are absent, false when exactly one is present; otherwise the
    // comparator's answer for (this value, other value). An empty comparator means ==.
    bool equalsOptional(const IOptional& value, const Comparator& comparator = {}) const {
        if (FIsPresent != value.FIsPresent) return false;
        if (!FIsPresent) return true;
        return comparator ? comparator(FValue, value.FValue) : FValue == value.FValue;
    }

private:
    friend class TOptional<T>;
    explicit IOptional(T value) : FValue(std::move(value)), FIsPresent(true) {}

    T FValue{};
    bool FIsPresent = false;
};

// Factory of optionals; it has no instances.
template <typename T>
class TOptional {
public:
    TOptional() = delete;

    static IOptional<T> empty() { return IOptional<T>(); }

    // A present optional; EArgumentNilException "value is nil" for a null reference.
    static IOptional<T> from(T value) {
        if (detail::isNullReference(value)) {
            throw Quendo::System::EArgumentNilException("value is nil");
        }
        return IOptional<T>(std::move(value));
    }

    // Present unless value is a null reference.
    static IOptional<T> fromNullable(T value) {
        if (detail::isNullReference(value)) return IOptional<T>();
        return IOptional<T>(std::move(value));
    }
};

// A mutable pair.
template <typename A, typename B>
class ITuple {
public:
    ITuple() = default;
    ITuple(A first, B second) : FFirst(std::move(first)), FSecond(std::move(second)) {}

    const A& getFirst() const& noexcept { return FFirst; }
    A getFirst() && { return std::move(FFirst); }
    void setFirst(A first) { FFirst = std::move(first); }
    const B& getSecond() const& noexcept { return FSecond; }
    B getSecond() && { return std::move(FSecond); }
    void setSecond(B second) { FSecond = std::move(second); }

    void withFirst(const IConsumer<A>& consumer) const {
        if (!consumer) detail::argumentNil();
        consumer(FFirst);
    }
    void withSecond(const IConsumer<B>& consumer) const {
        if (!consumer) detail::argumentNil();
        consumer(FSecond);
    }

    bool operator==(const ITuple&) const = default;

private:
    A FFirst{};
    B FSecond{};
};

template <typename A, typename B>
class TTuple {
public:
    TTuple() = delete;
    static ITuple<A, B> Create(A first, B second) {
        return ITuple<A, B>(std::move(first), std::move(second));
    }
};

template <typename L, typename R>
class TEither;

// A result that is either a failure (left) or a success (right, "correct").
template <typename L, typename R>
class IEither {
public:
    // FLeft; EValueNotPresentException "left is nil" when correct.
    const L& getLeft() const& {
        if (FCorrect) throw EValueNotPresentException("left is nil");
        return FLeft;
    }
    L getLeft() && {
        if (FCorrect) throw EValueNotPresentException("left is nil");
        return std::move(FLeft);
    }
    // FRight; EValueNotPresentException "right is nil" when not correct.
    const R& getRight() const& {
        if (!FCorrect) throw EValueNotPresentException("right is nil");
        return FRight;
    }
    R getRight() && {
        if (!FCorrect) throw EValueNotPresentException("right is nil");
        return std::move(FRight);
    }
    R getRightOrElse(R value) const { return FCorrect ? FRight : std::move(value); }

    // Calls right with the success value or left with the failure value; only the
    // consumer that is called must be set.
    void either(const IConsumer<L>& left, const IConsumer<R>& right) const {
        if (FCorrect) {
            if (!right) detail::argumentNil();
            right(FRight);
        } else {
            if (!left) detail::argumentNil();
            left(FLeft);
        }
    }

    bool isCorrect() const noexcept { return FCorrect; }

private:
    friend class TEither<L, R>;
    IEither(bool correct, L left, R right)
        : FCorrect(correct), FLeft(std::move(left)), FRight(std::move(right)) {}

    bool FCorrect;
    L FLeft;
    R FRight;
};

template <typename L, typename R>
class TEither {
public:
    TEither() = delete;

    static IEither<L, R> fromLeft(L value) { return IEither<L, R>(false, std::move(value), R{}); }
    static IEither<L, R> fromRight(R value) { return IEither<L, R>(true, L{}, std::move(value)); }

    // The failure values of the failed elements, in input order.
    static std::vector<L> lefts(const std::vector<IEither<L, R>>& eithers) {
        std::vector<L> result;
        for (const auto& e : eithers) {
            if (!e.isCorrect()) result.push_back(e.getLeft());
        }
        return result;
    }

    // The success values of the correct elements, in input order.
    static std::vector<R> rights(const std::vector<IEither<L, R>>& eithers) {
        std::vector<R> result;
        for (const auto& e : eithers) {
            if (e.isCorrect()) result.push_back(e.getRight());
        }
        return result;
    }

    // (lefts, rights), each in input order.
    static ITuple<std::vector<L>, std::vector<R>> partition(
        const std::vector<IEither<L, R>>& eithers) {
        std::vector<L> ls;
        std::vector<R> rs;
        for (const auto& e : eithers) {
            e.either([&](const L& l) { ls.push_back(l); }, [&](const R& r) { rs.push_back(r); });
        }
        return ITuple<std::vector<L>, std::vector<R>>(std::move(ls), std::move(rs));
    }
};

}  // namespace Quendo::System::Lang::Functional::Monads
