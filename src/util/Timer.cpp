#include "util/Timer.h"

#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

cp::Behaviour* Timer::behaviour = nullptr;

namespace {

// Parameters live in the coroutine frame, so nothing is captured inside the co_await.
cp::Routine RunLater(cp::Ref<cp::Behaviour> owner, double delay, Timer::Task task) {
  co_await cp::WaitSeconds(delay);
  Timer::behaviour = owner.get();
  task();
}

}  // namespace

void Timer::Schedule(cp::Behaviour& owner, double delay, Task task) {
  owner.StartRoutine(RunLater(cp::Ref<cp::Behaviour>(owner), delay, std::move(task)));
}
