#pragma once
// A sequence made by a coroutine, one value at a time as the reader asks for it, as
// std::generator does (which our compilers do not have yet):
//
//   TKideGenerator<int> Count(int n) {
//     for (int i = 0; i < n; ++i)
//       co_yield i;
//   }
//   for (int i : Count(3)) ...
//
// A sequence may read another to the end and pass its values on (for (auto &&v : Inner())
// co_yield std::move(v);), which is how nested data bands are walked. An exception inside
// the coroutine reaches the reader at the step that raised it.

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

template <class T> class TKideGenerator {
public:
  struct promise_type {
    std::optional<T> Value;
    std::exception_ptr Error;
    TKideGenerator get_return_object() { return TKideGenerator(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(T value) {
      Value.emplace(std::move(value));
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { Error = std::current_exception(); }
  };

  TKideGenerator(TKideGenerator &&other) noexcept : FHandle(std::exchange(other.FHandle, nullptr)) {}
  TKideGenerator &operator=(TKideGenerator &&other) noexcept {
    if (this != &other) {
      Destroy();
      FHandle = std::exchange(other.FHandle, nullptr);
    }
    return *this;
  }
  TKideGenerator(const TKideGenerator &) = delete;
  TKideGenerator &operator=(const TKideGenerator &) = delete;
  ~TKideGenerator() { Destroy(); }

  // Steps to the next value; false at the end. Raises what the coroutine raised.
  bool Next() {
    if (!FHandle || FHandle.done())
      return false;
    FHandle.promise().Value.reset();
    FHandle.resume();
    if (FHandle.promise().Error)
      std::rethrow_exception(std::exchange(FHandle.promise().Error, nullptr));
    return !FHandle.done();
  }
  // The value Next stepped to.
  T &Value() { return *FHandle.promise().Value; }

  class iterator {
  public:
    explicit iterator(TKideGenerator *g) : FGenerator(g) {}
    T &operator*() const { return FGenerator->Value(); }
    iterator &operator++() {
      if (!FGenerator->Next())
        FGenerator = nullptr;
      return *this;
    }
    bool operator==(std::default_sentinel_t) const { return FGenerator == nullptr; }

  private:
    TKideGenerator *FGenerator;
  };
  iterator begin() { return Next() ? iterator(this) : iterator(nullptr); }
  std::default_sentinel_t end() { return {}; }

private:
  explicit TKideGenerator(std::coroutine_handle<promise_type> h) : FHandle(h) {}
  void Destroy() {
    if (FHandle)
      FHandle.destroy();
    FHandle = nullptr;
  }
  std::coroutine_handle<promise_type> FHandle;
};
