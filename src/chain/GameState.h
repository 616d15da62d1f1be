#pragma once
// The global stack of play states that gates shooting and boosters, and the pause flag that
// blocking dialogs raise. A state may be pushed several times; each end removes one entry.
#include <string>
#include <vector>

class GameState {
 public:
  enum class State { Normal = 0, Flying = 1, Joining = 2, Reversing = 3, ReplacingPusher = 4, Backwarding = 5 };

  static std::vector<State> states;
  // Stops the chains while a blocking dialog is open.
  static bool pauseGame;

  static void Init();
  static void BeginFlying() { Push(State::Flying); }
  static void EndFlying() { Remove(State::Flying); }
  static void BeginJoining() { Push(State::Joining); }
  static void EndJoining() { Remove(State::Joining); }
  static void BeginReversing() { Push(State::Reversing); }
  static void EndReversing() { Remove(State::Reversing); }
  static void BeginReplacingPusher() { Push(State::ReplacingPusher); }
  static void EndReplacingPusher() { Remove(State::ReplacingPusher); }
  static void BeginBackwarding() { Push(State::Backwarding); }
  static void EndBackwarding() { Remove(State::Backwarding); }

  static bool IsNormal();
  static bool IsJoining() { return Contains(State::Joining); }
  static bool IsReversing() { return Contains(State::Reversing); }
  static bool IsReplacingPusher() { return Contains(State::ReplacingPusher); }
  static bool IsBackwarding() { return Contains(State::Backwarding); }
  // Normal when the stack is empty (only before the first Init).
  static State GetLastState();

  static const char* Name(State state);

 private:
  static void Push(State s) { states.push_back(s); }
  static void Remove(State s);
  static bool Contains(State s);
};
