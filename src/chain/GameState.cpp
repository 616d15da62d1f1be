/*
 * Keeps the play states in one static list: begins append, ends erase, queries search.
 */
#include "chain/GameState.h"

#include <algorithm>

std::vector<GameState::State> GameState::states{GameState::State::Normal};
bool GameState::pauseGame = false;

void GameState::Init() { states = {State::Normal}; }

// One Flying entry above Normal makes the size 2, so this is false until it ends.
bool GameState::IsNormal() { return states.size() == 1 && states.front() == State::Normal; }

GameState::State GameState::GetLastState() { return states.empty() ? State::Normal : states.back(); }

void GameState::Remove(State s) {
  auto it = std::find(states.begin(), states.end(), s);
  // The first match goes wherever it sits, so states may end in any order; no match changes
  // nothing.
  if (it != states.end()) states.erase(it);
}

bool GameState::Contains(State s) { return std::find(states.begin(), states.end(), s) != states.end(); }

const char* GameState::Name(State state) {
  switch (state) {
    case State::Normal: return "Normal";
    case State::Flying: return "Flying";
    case State::Joining: return "Joining";
    case State::Reversing: return "Reversing";
    case State::ReplacingPusher: return "ReplacingPusher";
    case State::Backwarding: return "Backwarding";
  }
  return "Normal";
}
