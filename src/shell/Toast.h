/*
 * Holds a queue of timed messages and a badge whose initial visibility a subclass can decide. The
 * two do not use each other; each ends its animation by Timer and skips display objects that are
 * null.
 */
#pragma once
// Short messages shown one after another at the bottom of the screen, and the notification badge.
#include <deque>
#include <string>

#include "platform/scene/Behaviour.h"

namespace cp {
class Animator;
class Object;
namespace ui {
class Text;
}
}  // namespace cp

class Toast : public cp::Behaviour {
 public:
  struct Message {
    std::string msg;
    double time = 1.5;
  };

  static Toast* instance;
  // Added after the message's own time, so a default message occupies the toast for 1.5 + 1.0 =
  // 2.5 seconds.
  static constexpr double HIDE_DELAY = 1.0;

  cp::Object* backgroundTransform = nullptr;
  cp::ui::Text* messageTransform = nullptr;
  cp::Animator* anim = nullptr;
  bool isShowing = false;
  // Waiting messages in order of arrival, without the one on screen.
  std::deque<Message> queue;

  void Awake() override;
  void OnDestroy() override;

  void ShowMessage(const std::string& msg, double time = 1.5);
  void Hide();
  void CompleteHiding();

  // The message on screen (empty when none).
  const std::string& shownMessage() const { return shown_; }

 private:
  void ShowNext();
  void SetChildrenActive(bool active);
  std::string shown_;
};

class NotificationAlert : public cp::Behaviour {
 public:
  enum class Type { taskComplete = 0 };

  cp::Object* notificationObj = nullptr;
  cp::Animator* anim = nullptr;
  Type alertType = Type::taskComplete;
  double showAnimationTime = 5.0;

  void Start() override;
  // Read once, in Start; an override returning true leaves the badge visible from the beginning.
  virtual bool IsNotificationAlertVisible() { return false; }
  void OnAlertNotification();
  void OnAlertComplete();
  void OnHideNotification();
};
