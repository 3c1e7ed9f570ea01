#pragma once
// Delegates that compare by receiver and handler, and multicast events built on them.
// `Delegate<void(int)>::Bind<&Holder::OnId>(this)` made twice compares equal, so adding it
// twice keeps one entry and removing a fresh copy removes the stored one.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;
  /// A delegate from any callable; it equals only its own copies.
  template <class F>
  requires std::is_invocable_r_v<R, F&, Args...> &&(!std::is_same_v<std::decay_t<F>, Delegate>)Delegate(F&& f)
      : fn_(std::make_shared<std::function<R(Args...)>>(std::forward<F>(f))) {}

  /// A delegate to member `Method` of `receiver`; equal to every other delegate to the same pair.
  template <auto Method, class C>
  static Delegate Bind(C* receiver) {
    Delegate d;
    d.receiver_ = receiver;
    d.thunk_ = [](void* r, Args... args) -> R { return (static_cast<C*>(r)->*Method)(std::forward<Args>(args)...); };
    return d;
  }

  R operator()(Args... args) const {
    if (thunk_) return thunk_(receiver_, std::forward<Args>(args)...);
    return (*fn_)(std::forward<Args>(args)...);
  }
  explicit operator bool() const { return thunk_ != nullptr || fn_ != nullptr; }
  /// The object a member delegate calls, or null.
  void* Receiver() const { return receiver_; }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    if (a.thunk_ || b.thunk_) return a.thunk_ == b.thunk_ && a.receiver_ == b.receiver_;
    return a.fn_ == b.fn_;
  }

 private:
  void* receiver_ = nullptr;
  R (*thunk_)(void*, Args...) = nullptr;
  std::shared_ptr<std::function<R(Args...)>> fn_;
};

/// A multicast notification. Handlers added while it is being raised run from the next raise;
/// handlers removed while it is being raised do not run again.
template <class... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;

  /// Adds `handler` (duplicates are allowed, as with `+=`).
  void Add(Handler handler) { handlers_.push_back(std::make_shared<Entry>(Entry{std::move(handler)})); }
  /// Removes the last added handler equal to `handler`.
  void Remove(const Handler& handler) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if ((*it)->handler == handler) {
        (*it)->removed = true;
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  void Clear() {
    for (auto& e : handlers_) e->removed = true;
    handlers_.clear();
  }
  bool Empty() const { return handlers_.empty(); }
  std::size_t Count() const { return handlers_.size(); }

  /// Calls every handler in the order added.
  void Invoke(Args... args) const {
    const auto snapshot = handlers_;
    for (const auto& e : snapshot) {
      if (!e->removed) e->handler(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    Handler handler;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> handlers_;
};

}  // namespace platform
