#pragma once
// A topic-to-callbacks notifier with one shared instance: holders subscribe to a topic by name
// and a sender can switch them with one message ("2winDouble" tells every holder but one to
// stop catching).

#include <any>
#include <map>
#include <string>
#include <vector>

#include "bases/singleton1.h"
#include "platform/core/event.h"

namespace game {

class Observer : public Singleton1<Observer> {
 public:
  /// A handler of one topic; handlers compare by receiver and method (see platform::Delegate).
  using Callback = platform::Delegate<void(const std::any&)>;
  /// The callbacks of one topic; adding an equal callback twice keeps one.
  using CallbackSet = std::vector<Callback>;

  /// Adds `callback` to the topic's set.
  void AddObserver(const std::string& topicName, const Callback& callback);
  /// Removes the stored callback equal to `callback`.
  void RemoveObserver(const std::string& topicName, const Callback& callback);
  /// Calls every callback of the topic with `Data`; callbacks may add or remove others meanwhile.
  void Notify(const std::string& topicName, const std::any& Data);
  /// The same with no data.
  void Notify(const std::string& topicName);
  /// The topic's set, created empty first if the topic is new.
  CallbackSet& CreateListObserverForTopic(const std::string& topicName);

  std::map<std::string, CallbackSet> dictObserver;
};

}  // namespace game
