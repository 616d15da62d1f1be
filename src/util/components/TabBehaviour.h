#pragma once
// Tabs: a row of tab buttons over one content panel per tab, only the current tab's shown. A
// subclass can hook into every change through TabVisible, TabSelected and TabUnselected.
#include <vector>

#include "platform/scene/Behaviour.h"

namespace cp::ui {
class Button;
class Text;
}  // namespace cp::ui

class TabBehaviour : public cp::Behaviour {
 public:
  // Clicking tab button i changes to tab i.
  std::vector<cp::ui::Button*> tabButtons;
  std::vector<cp::Object*> tabContents;
  // Per tab: its name and its selected look, shown with the tab (optional).
  std::vector<cp::Object*> tabNameObjects;
  std::vector<cp::Object*> selectedTabs;
  // For subclasses that show the current tab's name.
  cp::ui::Text* tabName = nullptr;
  int currentTab = 0;

  // The current tab becomes the first whose content is active; the tab buttons are listened to.
  void Start() override;
  // The tab buttons' action (their press already clicks).
  void TabChanged(int i);
  // From code: clicks, then changes to tab i.
  void SetCurrentTab(int i);

  // For every tab at each change, before it is selected or unselected.
  virtual void TabVisible(int /*j*/) {}
  // Shows tab j's content (and its name and selected look).
  virtual void TabSelected(int j);
  // Hides them.
  virtual void TabUnselected(int j);

 private:
  void ShowTab(int j, bool shown);
  void Select(int i);
};
