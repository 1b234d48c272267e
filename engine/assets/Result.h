#pragma once

#include <string>
#include <utility>
#include <variant>

namespace engine {

// A value or the text of why there is none, for fallible calls whose caller wants to log or show
// the reason. Cheaper to reason about than exceptions across frame boundaries.
template <class T>
class [[nodiscard]] Result {
public:
    static Result Ok(T value) { return Result(std::in_place_index<0>, std::move(value)); }
    static Result Fail(std::string error) { return Result(std::in_place_index<1>, std::move(error)); }

    [[nodiscard]] bool IsOk() const { return mState.index() == 0; }
    explicit operator bool() const { return IsOk(); }

    // Precondition: IsOk().
    [[nodiscard]] const T& Value() const& { return std::get<0>(mState); }
    [[nodiscard]] T& Value() & { return std::get<0>(mState); }
    [[nodiscard]] T&& Value() && { return std::get<0>(std::move(mState)); }
    [[nodiscard]] T ValueOr(T fallback) const& { return IsOk() ? Value() : std::move(fallback); }

    // Empty when IsOk().
    [[nodiscard]] const std::string& Error() const {
        static const std::string kNoError;
        return IsOk() ? kNoError : std::get<1>(mState);
    }

private:
    template <std::size_t I, class A>
    Result(std::in_place_index_t<I> index, A&& arg) : mState(index, std::forward<A>(arg)) {}

    std::variant<T, std::string> mState;
};

// Success or the text of a failure, for calls with nothing to return.
template <>
class [[nodiscard]] Result<void> {
public:
    static Result Ok() { return Result(std::string(), true); }
    static Result Fail(std::string error) { return Result(std::move(error), false); }

    [[nodiscard]] bool IsOk() const { return mIsOk; }
    explicit operator bool() const { return mIsOk; }
    [[nodiscard]] const std::string& Error() const { return mError; }

private:
    Result(std::string error, bool isOk) : mError(std::move(error)), mIsOk(isOk) {}

    std::string mError;
    bool mIsOk = true;
};

}  // namespace engine
