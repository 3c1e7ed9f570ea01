/*
 * Keeps a list of callbacks per topic name and passes each message to that topic's list.
 * Subscribing, unsubscribing and notifying all reach the list through CreateListObserverForTopic,
 * so a topic needs no setup first.
 */
#include "bases/observer.h"

#include <algorithm>

namespace game {

Observer::CallbackSet& Observer::CreateListObserverForTopic(const std::string& topicName) {
  return dictObserver[topicName];
}

void Observer::AddObserver(const std::string& topicName, const Callback& callback) {
  CallbackSet& set = CreateListObserverForTopic(topicName);
  // The linear search keeps callbacks unique and in subscription order, which is also the calling
  // order.
  if (std::find(set.begin(), set.end(), callback) == set.end()) set.push_back(callback);
}

void Observer::RemoveObserver(const std::string& topicName, const Callback& callback) {
  CallbackSet& set = CreateListObserverForTopic(topicName);
  set.erase(std::remove(set.begin(), set.end(), callback), set.end());
}

void Observer::Notify(const std::string& topicName, const std::any& Data) {
  // A copy: a callback may subscribe or unsubscribe while the topic is being notified.
  const CallbackSet snapshot = CreateListObserverForTopic(topicName);
  // A callback removed during this round is still called; one added waits for the next Notify.
  for (const Callback& callback : snapshot) callback(Data);
}

void Observer::Notify(const std::string& topicName) { Notify(topicName, std::any()); }

}  // namespace game
