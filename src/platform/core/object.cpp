/*
 * Gives each object a process-wide id and a life token that its destructor marks dead.
 */
#include "platform/core/object.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<std::uint64_t> g_nextInstanceId{1};
}

Object::Object() : id_(g_nextInstanceId++), token_(std::make_shared<detail::LifeToken>()) {}

Object::~Object() { token_->alive = false; }

}  // namespace platform
