// Runs of one colour, their explosion and score, ice and hidden balls around them, bombs and fire,
// and closing the gap a removal leaves: stop the part in front, or roll it back to the part behind.
#include <algorithm>

#include "chain/ChainEffects.h"
#include "chain/ChainRegistry.h"
#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "util/Timer.h"

namespace {

using T = Sphere::Type;

constexpr int PUSHER_BONUS = 10000;
// A last section without a pusher stops once it is this far from the entrance.
constexpr float LAST_SECTION_ROOM = 1.04f;
constexpr double REVERSE_HOLD = 0.3;
constexpr float BREAK_ICE_DEPTH = 0.3f;

// Grows faster than the run: 3 balls give 3 * 4 * 13 = 156, 4 give 260, 5 give 390.
int RunScore(int n) { return n * (n + 1) * 13; }

void AddScore(int points) {
  if (SphereController::events) SphereController::events->OnScore(points);
}

bool Alive(const Sphere* b) {
  return b && b->status != Sphere::Status::Destroyed && b->status != Sphere::Status::Exploding;
}

}  // namespace

// --- runs ---

std::vector<Sphere*> Sphere::GetTheSames() {
  // Walks to the front end first, then collects towards the tail, so front() is the foremost ball
  // and back() the rearmost.
  std::vector<Sphere*> run;
  if (type == Type::Ghost) return run;
  auto same = [this](const Sphere* current, const Sphere* next) {
    // Two neighbours marked willExplode count as alike whatever their colours, which lets a bomb's
    // mixed patch form one run.
    return next->type == type || (next->willExplode && current->willExplode);
  };
  Sphere* b = this;
  while (b->leader() && same(b, b->leader())) b = b->leader();
  run.push_back(b);
  while (b->follower() && same(b, b->follower())) {
    b = b->follower();
    run.push_back(b);
  }
  return run;
}

// Between two usable neighbours, both their runs join through this ball even if the colours
// differ: 2 ahead and 1 behind give 4. With a neighbour on one side only, that run plus this ball
// competes with a trio of this ball and the two nearest, so a single neighbour (2 balls) loses to
// the trio (3).
std::optional<std::vector<Sphere*>> Sphere::GetTheSamesOfMultiColor() {
  Sphere* l = newLeader();
  Sphere* f = newFollower();
  std::vector<std::vector<Sphere*>> candidates;
  if (l && f) {
    std::vector<Sphere*> run = l->GetTheSames();
    run.push_back(this);
    const std::vector<Sphere*> behind = f->GetTheSames();
    run.insert(run.end(), behind.begin(), behind.end());
    candidates.push_back(std::move(run));
  } else if (f) {
    std::vector<Sphere*> run{this};
    const std::vector<Sphere*> behind = f->GetTheSames();
    run.insert(run.end(), behind.begin(), behind.end());
    candidates.push_back(std::move(run));
    if (Sphere* ff = f->newFollower()) candidates.push_back({this, f, ff});
  } else if (l) {
    std::vector<Sphere*> run = l->GetTheSames();
    run.push_back(this);
    candidates.push_back(std::move(run));
    if (Sphere* ll = l->newLeader()) candidates.push_back({this, l, ll});
  }
  if (candidates.empty()) return std::nullopt;
  std::size_t best = 0;
  // The strict comparison keeps the colour run when the trio is just as long.
  for (std::size_t i = 1; i < candidates.size(); ++i)
    if (candidates[i].size() > candidates[best].size()) best = i;
  return std::move(candidates[best]);
}

// Gives at most 2 * radius + 1 balls, so 5 for radius 2. The order is outwards through the
// leaders, then this ball, then back through the followers, so it is not the chain's order. A gap
// or a Stone ends either side.
std::vector<Sphere*> Sphere::GetAroundSpheres(int radius) {
  std::vector<Sphere*> around;
  Sphere* b = this;
  for (int i = 0; i < radius; ++i) {
    b = b->leader();
    if (!b || b->type == Type::Stone) break;
    around.push_back(b);
  }
  around.push_back(this);
  b = this;
  for (int i = 0; i < radius; ++i) {
    b = b->follower();
    if (!b || b->type == Type::Pusher || b->type == Type::Stone) break;
    around.push_back(b);
  }
  return around;
}

// --- ice ---

void Sphere::BreakIce() {
  if (iceLayer < 1) return;
  if (iceLayer == 1) --a;
  --iceLayer;
  ChainRegistry* mu = ChainRegistry::instance;
  if (iceLayer == 0) {
    if (iceCover) scene().Destroy(*iceCover);
    iceCover.reset();
  } else if (mu && iceCover) {
    // The picture index is one less than the layers left: going from 3 layers to 2 shows picture
    // 1.
    mu->SetIceCoverPicture(*iceCover, iceLayer - 1);
  }
  // The effect is indexed by the layers left, after the decrement; a count beyond the table plays
  // none.
  if (mu && iceLayer < static_cast<int>(mu->breakIceFx.size())) {
    cp::Object* fx = mu->Create(mu->breakIceFx[static_cast<std::size_t>(iceLayer)],
                                position() - chainfx::FORWARD * BREAK_ICE_DEPTH, &object());
    if (fx) scene().Destroy(*fx, 1.0);
  }
}

void SphereController::BreakIceSphere(Sphere* ball) {
  if (ball && ball->iceLayer > 0) ball->BreakIce();
}

void SphereController::RevealHiddenSphere(Sphere* ball) {
  if (!ball || ball->type != T::Hidden) return;
  if (ChainRegistry* mu = ChainRegistry::instance) {
    mu->SetMaterial(ball->object(), static_cast<int>(ball->hiddenType));
    chainfx::At(mu->hiddenExplosion, *ball, 0.0, true);
  }
  // The type changes even without a registry, because matching reads the type and not the
  // material.
  ball->type = ball->hiddenType;
}

// --- the match test ---

void SphereController::OnListSpheresChanged(Sphere& ball, int minimum) {
  // Finds the run around the ball and explodes it, or else retries waiting multicolour balls; then
  // clears bare pushers and settles the gaps.
  std::optional<std::vector<Sphere*>> run;
  if (ball.type == T::MultiColor) {
    if (ball.isHeader()) {
      Sphere* ahead = ball.GetNext();
      if (ahead && ahead->type != T::Pusher) {
        // A multicolour ball behind a gap waits to be matched when the gap closes.
        ArrangeSpheres(false);
        return;
      }
    }
    run = ball.GetTheSamesOfMultiColor();
  } else {
    run = ball.GetTheSames();
  }

  bool exploded = false;
  // The minimum is 3 for a ball that has joined and 1 after a bomb, which can therefore clear a
  // single ball.
  if (run && static_cast<int>(run->size()) >= minimum && run->front()->type != T::Hidden &&
      run->front()->type != T::Stone) {
    const std::vector<Sphere*>& balls = *run;
    Sphere* first = balls.front();
    Sphere* last = balls.back();
    // An iced end ball stays in place, so it shields the neighbour beyond it from being revealed
    // or thawed.
    if (first->iceLayer == 0) {
      RevealHiddenSphere(first->leader());
      BreakIceSphere(first->leader());
    }
    if (last->iceLayer == 0) {
      RevealHiddenSphere(last->follower());
      BreakIceSphere(last->follower());
      if (last->type == T::Black) --a;
    }
    Sphere* head = first->GetHead();
    // All are marked before any is removed, because OnRemove passes speed from an exploding ball
    // only to a follower still Moving. With three exploding in a row, just the last hands its
    // speed to the part behind.
    for (Sphere* b : balls)
      if (b->iceLayer == 0) {
        b->status = Sphere::Status::Exploding;
        // The head's flags tell OnRemove to take REPLACE_SPEED off the speed it hands on.
        b->replacingPusher = head->replacingPusher;
        b->pendingReplacingPusher = head->pendingReplacingPusher;
      }
    for (Sphere* b : balls) {
      // An iced ball loses one layer and stays in the chain; clearing the mark stops it from
      // joining a later run of mixed colours.
      if (b->iceLayer > 0) {
        b->BreakIce();
        b->willExplode = false;
      } else {
        b->Explode();
      }
    }
    if (events) events->OnColorsChanged();
    // The whole run is scored, iced balls included.
    AddScore(RunScore(static_cast<int>(balls.size())));
    if (events) events->OnRunExploded(balls);
    exploded = true;
  } else if (ball.type != T::MultiColor) {
    // A multicolour ball may have been waiting for this change.
    std::vector<cp::Ref<Sphere>> multis(listMultiColors.begin(), listMultiColors.end());
    // Refs in a copied list survive removals made by the nested calls. Those calls are for
    // MultiColor balls, which cannot enter this branch, so the recursion stops one level down.
    for (auto it = multis.rbegin(); it != multis.rend(); ++it)
      if (Sphere* m = it->get(); Alive(m) && m->type == T::MultiColor) OnListSpheresChanged(*m, 3);
  }

  // A pusher left with nothing in front of it explodes for the bonus.
  std::vector<cp::Ref<Sphere>> pushers(listPushers.begin(), listPushers.end());
  for (auto it = pushers.rbegin(); it != pushers.rend(); ++it) {
    Sphere* p = it->get();
    if (!Alive(p) || !p->isHeader()) continue;
    const int i = p->IndexInList();
    if (i < 0) continue;
    Sphere* ahead = p->GetNext(i);
    // Index 0 has nothing ahead of it in the list; a Pusher just ahead means the wave between the
    // two is gone.
    if (i == 0 || (ahead && ahead->type == T::Pusher)) {
      p->Explode();
      AddScore(PUSHER_BONUS);
    }
  }
  ArrangeSpheres(exploded);
}

// --- gaps ---

void SphereController::ArrangeSpheres(bool isExploding) {
  for (std::size_t i = 0; i < spheres.size(); ++i) {
    Sphere* s = spheres[i];
    // Only the last ball of a section that has lost its pusher gets past this test.
    if (s->type == T::Pusher || s->follower()) continue;
    if (i + 1 < spheres.size()) {
      Sphere* r = spheres[i + 1];
      // Sphere1 ahead of Sphere2 stops; Sphere1 ahead of Sphere1, a MultiColor on either side or a
      // Pusher behind rolls back. The first Reverse enters the Reversing state, so further gaps in
      // this loop start no second one.
      if (s->type != r->type && s->type != T::MultiColor && r->type != T::MultiColor && r->type != T::Pusher)
        Stop(*s);
      else if (!GameState::IsReversing())
        Reverse(*s, isExploding);
    } else if (DistanceToLast() >= LAST_SECTION_ROOM) {
      Stop(*s);
    }
  }
}

void SphereController::Stop(Sphere& ball) {
  for (Sphere* b = &ball; b; b = b->leader()) {
    b->SetSpeedAtOnce(0.0f);
    // Left set, this target would make a later SetSpeed start the speed tween again.
    b->tweeningTo.reset();
    if (b->isHeader()) b->EndReplacingPusher();
  }
}

// Leaves GameState alone: Reverse has already entered Reversing. The walk goes only forwards, so
// the ball passed must be the section's tail.
void SphereController::DoReverse(Sphere& ball) {
  for (Sphere* b = &ball; b; b = b->leader()) {
    b->SetSpeedAtOnce(Sphere::REVERSE_SPEED);
    b->tweeningTo.reset();
    b->direction = -1;
    if (b->isHeader()) b->EndReplacingPusher();
  }
}

void SphereController::Reverse(Sphere& ball, bool isExploding) {
  // Entered before the hold, so ArrangeSpheres starts no other reversal during the wait.
  GameState::BeginReversing();
  if (!isExploding) {
    DoReverse(ball);
    return;
  }
  // After an explosion the front part holds still for a moment before it rolls back.
  Stop(ball);
  Timer::Schedule(*this, REVERSE_HOLD, [this, tail = cp::Ref<Sphere>(&ball)] {
    Sphere* s = tail.get();
    // The ball may vanish or gain a follower during the hold; no roll back follows then, so the
    // state is ended here.
    if (Alive(s) && !s->follower()) DoReverse(*s);
    else GameState::EndReversing();
  });
}

// --- bomb and fire ---

void SphereController::OnBombTouchSphere(Sphere& ball) {
  ChainRegistry* mu = ChainRegistry::instance;
  for (Sphere* b : ball.GetAroundSpheres(2)) {
    if (b->type == T::Ghost || b->type == T::Stone) continue;
    b->willExplode = true;
    // OnListSpheresChanged rejects a run with a Hidden ball at its front, so these take an
    // ordinary colour first.
    if (b->type == T::Hidden || b->type == T::Black) {
      b->x = Rng().Range(0, 4);
      if (mu) mu->SetMaterial(b->object(), b->x);
      ChangeSphereType(*b, static_cast<T>(b->x));
    }
  }
  Timer::Schedule(*this, 0.0, [this, hit = cp::Ref<Sphere>(&ball)] {
    GameState::EndFlying();
    if (Sphere* t = hit.get(); Alive(t)) OnListSpheresChanged(*t, 1);
  });
}

void SphereController::OnFireTouchSphere(Sphere& ball) {
  const T colour = ball.type;
  // The balls are gathered before any goes, so removals cannot cut the walk short.
  for (Sphere* s : ball.GetAroundSpheres(120)) {
    if (s->type == T::Ghost || s->type != colour) continue;
    // MyDestroy without Explode removes the ball with no explosion effect, and no run score is
    // added here.
    if (s->iceLayer == 0) s->MyDestroy();
    else s->BreakIce();
    Timer::Schedule(*this, 0.0, [this] {
      GameState::EndFlying();
      ArrangeSpheres(true);
    });
  }
}
