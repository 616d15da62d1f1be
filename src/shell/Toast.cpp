/*
 * Shows queued messages one at a time and switches a notification badge on and off. ShowMessage
 * queues the text and calls ShowNext only when idle; a timer then calls Hide, and a second one
 * calls CompleteHiding, which moves on to the next message. `isShowing` stays true through the
 * hide delay, so a message arriving then waits in the queue.
 */
#include "shell/Toast.h"

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "util/Timer.h"

Toast* Toast::instance = nullptr;

void Toast::Awake() {
  instance = this;
  if (!anim) anim = object().Get<cp::Animator>();
  SetChildrenActive(false);
  scene().debug().AddDumpSection("toasts", [this](nlohmann::json& dump) {
    auto list = nlohmann::json::array();
    // The message on screen has already left the queue, so it is put in front of the waiting ones.
    if (isShowing) list.push_back(shown_);
    for (const auto& m : queue) list.push_back(m.msg);
    dump["toasts"] = list;
  }, &object());
}

void Toast::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Toast::ShowMessage(const std::string& msg, double time) {
  queue.push_back({msg, time});
  if (!isShowing) ShowNext();
}

void Toast::ShowNext() {
  if (queue.empty()) return;
  const Message m = queue.front();
  queue.pop_front();
  shown_ = m.msg;
  if (messageTransform) messageTransform->text = m.msg;
  // The background becomes 30 wider than the text, so a preferred width of 200 gives 230; its
  // height is kept.
  if (backgroundTransform && messageTransform)
    if (auto* rt = backgroundTransform->Get<cp::ui::RectTransform>())
      rt->SetSize({messageTransform->preferredWidth() + 30.0f, rt->size().y});
  SetChildrenActive(true);
  if (anim) anim->SetBool("show", true);
  Timer::Schedule(*this, m.time, [this] { Hide(); });
  isShowing = true;
}

void Toast::Hide() {
  if (anim) anim->SetBool("show", false);
  // The children stay active for HIDE_DELAY, leaving the animator time to react to the cleared
  // flag.
  Timer::Schedule(*this, HIDE_DELAY, [this] { CompleteHiding(); });
}

void Toast::CompleteHiding() {
  SetChildrenActive(false);
  // Reset before ShowNext, which sets it again only if a message is waiting; with an empty queue
  // the toast stays idle.
  isShowing = false;
  shown_.clear();
  ShowNext();
}

void Toast::SetChildrenActive(bool active) {
  for (cp::Object* child : object().children()) child->SetActive(active);
}

void NotificationAlert::Start() {
  if (!anim) anim = object().Get<cp::Animator>();
  if (notificationObj) notificationObj->SetActive(IsNotificationAlertVisible());
}

void NotificationAlert::OnAlertNotification() {
  if (notificationObj) notificationObj->SetActive(true);
  if (anim) anim->SetBool("show", true);
  Timer::Schedule(*this, showAnimationTime, [this] { OnAlertComplete(); });
}

// Ends only the animation; the badge object stays active until OnHideNotification.
void NotificationAlert::OnAlertComplete() {
  if (anim && anim->IsActiveAndEnabled()) anim->SetBool("show", false);
}

void NotificationAlert::OnHideNotification() {
  if (notificationObj) notificationObj->SetActive(false);
}
