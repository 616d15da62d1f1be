// What a ball does when its trigger volume touches another: a fired ball hitting the chain (special
// balls act, others are inserted ahead of or behind the ball they hit), a joining ball finding its
// neighbours, two sections of a chain meeting, and the items, enemy shots and obstacles that a
// ball reacts to by their tags. Each tag has one row in the contact table.
#include "chain/SphereContacts.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "chain/ChainEffects.h"
#include "chain/ChainRegistry.h"
#include "chain/GameState.h"
#include "chain/QuillonUtils.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "util/Timer.h"

namespace {

using T = Sphere::Type;
using S = Sphere::Status;
using O = ChainSound;

constexpr int PUSHER_BONUS = 10000;
constexpr int MAX_ICE_LAYERS = 4;
// Candidate spots one spacing ahead of and behind the ball that was hit.
constexpr float SPOT_DISTANCE = 0.52f;
constexpr float CHOICE_FACTOR = 1.5f;

ChainRegistry* Mu() { return ChainRegistry::instance; }

float AngleDegrees(const cp::Vec3& a, const cp::Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return 0.0f;
  const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return glm::degrees(std::acos(c));
}

void RemoveIce(Sphere& ball) {
  ball.iceLayer = 0;
  if (ball.iceCover) ball.scene().Destroy(*ball.iceCover);
  ball.iceCover.reset();
}

void DestroyShadow(Sphere& ball) {
  if (ball.shadow) ball.scene().Destroy(*ball.shadow);
  ball.shadow.reset();
}

// A ghost or a time bomb taken out by a fired ball: when it was the front ball and a pusher came
// right behind it, that pusher goes too, for the bonus.
void PusherBonus(Sphere& hit) {
  Sphere* f = hit.follower();
  if (f && f->type == T::Pusher && !hit.GetNext()) {
    f->Explode();
    if (SphereController::events) SphereController::events->OnScore(PUSHER_BONUS);
  }
}

// The first ice layer: a cover that the ball carries along.
void Freeze(Sphere& ball) {
  ChainRegistry* mu = Mu();
  ball.iceLayer = 1;
  if (mu) {
    cp::Object* holder = ball.controller ? &ball.controller->object() : nullptr;
    if (ball.iceCover) ball.scene().Destroy(*ball.iceCover);
    ball.iceCover = mu->Create(mu->iceCover, ball.position() - chainfx::FORWARD * 0.27f, holder);
    if (ball.iceCover) mu->SetIceCoverPicture(*ball.iceCover, 0);
    chainfx::At(mu->colorExplosion, ball, 1.0);
  }
  if (ball.type == T::Pusher && ball.iceCover) {
    ball.scene().Destroy(*ball.iceCover);
    ball.iceCover.reset();
  }
}

void AddIceLayer(Sphere& ball) {
  ChainRegistry* mu = Mu();
  ++ball.iceLayer;
  if (mu) {
    if (ball.iceCover) {
      mu->SetIceCoverPicture(*ball.iceCover, ball.iceLayer - 1);
      if (ball.controller) ball.iceCover->SetParent(&ball.controller->object(), true);
    }
    chainfx::At(mu->colorExplosion, ball, 1.0);
  }
  if (ball.type == T::Pusher && ball.iceCover) {
    ball.scene().Destroy(*ball.iceCover);
    ball.iceCover.reset();
  }
}

// Repaints a ball as black (material 6) or hidden (material 7, with a live colour underneath).
void MakeBlackOrHidden(Sphere& ball, int material) {
  if (ChainRegistry* mu = Mu()) mu->SetMaterial(ball.object(), material);
  if (material == 6) {
    SphereController::ChangeSphereType(ball, T::Black);
  } else {
    SphereController::ChangeSphereType(ball, T::Hidden);
    ball.hiddenType = static_cast<T>(SphereController::GetNormalRandom());
    SphereController::Add2ListTypes(ball.hiddenType);
  }
}

bool Is(std::string_view tag, std::string_view name) { return tag == name; }

}  // namespace

void Sphere::OnTriggerExit(cp::Object& other) {
  if (other.tag() != "Sphere" || status != Status::Flying) return;
  if (Sphere* o = other.Get<Sphere>(); o && o->type == Type::Pusher) touchedPusher.reset();
}

void Sphere::OnTriggerEnter(cp::Object& other) {
  if (contacts::Handler handle = contacts::Find(other.tag())) handle(*this, other);
}

void Sphere::TouchBall(cp::Object& other) {
  ChainRegistry* mu = Mu();
  cp::Scene& s = scene();
  Sphere* o = other.Get<Sphere>();
  if (!o) return;

  // --- a fired ball hits a chain ball ---
  if (status == Status::Flying) {
    if (o->status != Status::Moving || !o->controller) return;
    controller = o->controller.get();
    SphereController& ctl = *controller;
    if (o->iceLayer != 0) o->BreakIce();
    if (o->type == Type::Pusher) {
      touchedPusher = o;
      return;
    }
    if (type == Type::Bomb) {
      if (mu) chainfx::At(mu->bombExplosion, *o);
      MyDestroy();
      ctl.OnBombTouchSphere(*o);
      chainfx::Play(O::Explosion);
      return;
    }
    if (o->type == Type::Ghost) {
      PusherBonus(*o);
      --Sphere::c;
      if (mu) chainfx::At(mu->GhostExplosion, *o, 3.0);
      MyDestroy();
      o->MyDestroy();
      ctl.ArrangeSpheres(true);
      GameState::EndFlying();
      chainfx::Play(O::ChangeColor);
      return;
    }
    if (type == Type::Thunder) return;
    if (type == Type::Ultimate) {
      for (Sphere* b : o->GetAroundSpheres(1)) {
        if (mu) chainfx::At(mu->colorExplosion, *b, 3.0, true);
        if (b->iceLayer != 0) RemoveIce(*b);
        b->MyDestroy();
      }
      GameState::EndFlying();
      ctl.ArrangeSpheres(true);
      chainfx::Play(O::ChangeColor);
      return;
    }
    if (type == Type::Fire) {
      if (mu) chainfx::At(mu->colorExplosion, *o);
      MyDestroy();
      ctl.OnFireTouchSphere(*o);
      return;
    }
    if (o->type == Type::BombTime) {
      PusherBonus(*o);
      --Sphere::c;
      if (mu) chainfx::At(mu->Bomtime, *o, 3.0);
      MyDestroy();
      o->MyDestroy();
      GameState::EndFlying();
      ctl.ArrangeSpheres(false);
      chainfx::Play(O::Bomtime);
      return;
    }
    if (type == Type::Color) {
      MyDestroy();
      for (Sphere* b : o->GetAroundSpheres(2)) {
        if (b->type == Type::Stone) continue;
        if (mu) mu->SetMaterial(b->object(), colorIndex);
        SphereController::ChangeSphereType(*b, static_cast<Type>(colorIndex));
        if (mu) chainfx::At(mu->colorExplosion, *b, 3.0, true);
      }
      GameState::EndFlying();
      ctl.ArrangeSpheres(false);
      chainfx::Play(O::ChangeColor);
      return;
    }
    if (type == Type::Laser || type == Type::Arrow) {
      if (mu) chainfx::At(mu->bombExplosion, *o, 3.0, true);
      if (o->iceLayer != 0) RemoveIce(*o);
      o->MyDestroy();
      GameState::EndFlying();
      ctl.ArrangeSpheres(false);
      chainfx::Play(type == Type::Laser ? O::Bomtime : O::ChangeColor);
      return;
    }

    // --- insertion ---
    chainfx::Play(O::Hit);
    GameState::EndFlying();
    BeginJoining();
    int unused = 0;
    std::optional<cp::Vec3> front = GetPosition(*o, 1, SPOT_DISTANCE, unused);
    std::optional<cp::Vec3> back = GetPosition(*o, -1, SPOT_DISTANCE, unused);
    if (!front || !back) {
      // Near an end of the path: spots on the straight line through the ball.
      const cp::Vec3 d = o->destination() - o->position();
      const float len = glm::length(d);
      const cp::Vec3 u = len > 1e-6f ? d / len : cp::Vec3(0.0f);
      front = o->position() + u * SPOT_DISTANCE;
      back = o->position() - u * SPOT_DISTANCE;
    }
    const cp::Vec3 p = position();
    const float dF = glm::dot(p - *front, p - *front);
    const float dB = glm::dot(p - *back, p - *back);
    const float aF = AngleDegrees(flyingDirection, *front - p);
    const float aB = AngleDegrees(flyingDirection, *back - p);
    bool ahead;
    if (dF < dB) ahead = !(dF > dB / CHOICE_FACTOR && aB < aF / CHOICE_FACTOR);
    else ahead = dB > dF / CHOICE_FACTOR && aF < aB / CHOICE_FACTOR;
    const int at = o->IndexInList();
    if (ahead) {
      jointLeader = o->leader();
      jointFollower = o;
      ctl.Insert(*this, at);
    } else {
      jointLeader = o;
      jointFollower = o->follower();
      ctl.Insert(*this, at + 1);
    }
    // A fired hidden ball brings its colour to the board as a spawned one does.
    if (type == Type::Hidden) SphereController::Add2ListTypes(hiddenType);
    PushHeadToJoin();
    beginJointTime = s.time();
    if (!jointLeader && touchedPusher) pendingReplacingPusher = true;
    return;
  }

  // --- a joining ball finds the neighbour it still lacks ---
  if (status == Status::Joining) {
    if (jointLeader && jointFollower) return;
    const int i = IndexInList();
    if (i < 0) return;
    if (!jointLeader && GetNext(i) == o) {
      if (o->type == Type::Pusher) {
        pendingReplacingPusher = true;
        return;
      }
      jointLeader = o;
      PushHeadToJoin();
    } else if (!jointFollower && GetPrevious(i) == o) {
      jointFollower = o;
    }
    return;
  }

  // --- a section's head reaches the section in front ---
  if (status == Status::Moving && isHeader() && o->status == Status::Moving && controller &&
      o->controller.get() == controller.get() && GetNext() == o) {
    const bool reversing = o->direction != direction;
    if (o->type == Type::Pusher) {
      BeginReplacingPusher(*o);
      return;
    }
    if (replacingPusher && !pushing) {
      EndReplacingPusher();
      SetSpeed(speed - REPLACE_SPEED);
    }
    for (Sphere* b = o; b; b = b->leader()) {
      b->tweeningTo = tweeningTo;
      b->direction = direction;
      if (b->isHeader()) {
        if (replacingPusher && pushing) {
          replacingPusher = false;
          b->pendingEndReplacingPusher = true;
        }
        if (pendingEndReplacingPusher) b->pendingEndReplacingPusher = true;
        if (pushing) {
          pushing = false;
          b->pushing = true;
        }
        b->SetSpeed(speed);
      } else {
        b->SetSpeedAtOnce(speed);
      }
    }
    SetLeader(o);
    Timer::Schedule(*this, 0.0, [self = cp::Ref<Sphere>(this), reversing] {
      Sphere* me = self.get();
      if (!reversing || !me) return;
      GameState::EndReversing();
      if (SphereController* c = me->controller.get()) c->OnListSpheresChanged(*me, 3);
    });
  }
}

namespace {

// --- items, enemy shots and obstacles ---

bool Tough(const Sphere& b) { return b.type == T::Ghost || b.type == T::Stone; }
bool Repaintable(const Sphere& b) { return b.status == S::Moving && !Tough(b) && b.type != T::Pusher; }

// A fired ball hits an item, a time ball, an enemy ball or an obstacle: it explodes, and takes
// what it hit (an item stays for its own handling).
void HitObject(Sphere& b, cp::Object& other) {
  if (b.status != S::Flying) return;
  const std::string& tag = other.tag();
  ChainRegistry* mu = Mu();
  GameState::EndFlying();
  if (Is(tag, "BallThuong") && mu) {
    chainfx::AtPoint(mu->bombExplosion, other.position());
    chainfx::Play(O::Explosion);
  }
  DestroyShadow(b);
  if (Is(tag, "ItemBoomb") && SphereController::events) SphereController::events->OnThunderItem();
  if (Is(tag, "vatcan")) {
    other.SetActive(false);
    if (mu) chainfx::AtPoint(mu->bombExplosion, other.position(), 2.0);
    chainfx::Play(O::Explosion);
  }
  if (!Is(tag, "Item")) b.scene().Destroy(other);
  b.Explode();
  if (Is(tag, "BallTime")) {
    b.x = SphereController::Rng().Range(1, 5);
    if (SphereController::events) SphereController::events->OnTimeAdded(b.x);
    if (mu && b.x - 1 < static_cast<int>(mu->time.size()))
      chainfx::AtPoint(mu->time[static_cast<std::size_t>(b.x - 1)], b.position(), 2.0);
  }
}

// An enemy shot or a thunder freezes a moving ball, or adds a layer to its ice.
void HitByShot(Sphere& b, cp::Object&) {
  if (b.status != S::Moving || Tough(b)) return;
  if (b.iceLayer == 0) {
    Freeze(b);
  } else {
    if (b.iceLayer >= MAX_ICE_LAYERS) return;
    AddIceLayer(b);
  }
  GameState::EndFlying();
  chainfx::Play(O::ChangeColor);
}

// A fired ball puts out the fire.
void HitFire(Sphere& b, cp::Object& other) {
  if (b.status != S::Flying || Tough(b)) return;
  if (ChainRegistry* mu = Mu()) chainfx::AtPoint(mu->bombExplosion, other.position(), 1.0);
  other.SetActive(false);
  if (SphereController::events) SphereController::events->OnFirePutOut();
  GameState::EndFlying();
  chainfx::Play(O::Explosion);
}

// The thunders 1–4 repaint a moving ball black or hidden: 1 black, 2 hidden, 3 either, 4 either
// one time in two.
void HitByRepaintingThunder(Sphere& b, cp::Object& other) {
  if (!Repaintable(b) || b.type == T::Hidden || b.type == T::Black) return;
  const std::string& tag = other.tag();
  ChainRegistry* mu = Mu();
  cp::Random& rng = SphereController::Rng();
  std::string effect = mu ? mu->colorExplosion : std::string();
  if (Is(tag, "thunder1")) {
    MakeBlackOrHidden(b, 6);
  } else if (Is(tag, "thunder2")) {
    MakeBlackOrHidden(b, 7);
    if (mu) effect = mu->hiddenExplosion;
  } else {
    bool repaint = true;
    if (Is(tag, "thunder4")) {
      b.y = rng.Range(0, 2);
      repaint = b.y == 1;
    }
    if (repaint) {
      b.x = rng.Range(6, 8);
      MakeBlackOrHidden(b, b.x);
    }
  }
  if (!effect.empty()) chainfx::At(effect, b, 3.0, true);
  GameState::EndFlying();
  chainfx::Play(O::ChangeColor);
}

// The fifth thunder gives a moving ball a random colour of the level.
void HitByColouringThunder(Sphere& b, cp::Object&) {
  if (!Repaintable(b)) return;
  ChainRegistry* mu = Mu();
  b.x = SphereController::Rng().Range(0, std::max(1, SphereController::ballColor));
  if (mu) mu->SetMaterial(b.object(), b.x);
  SphereController::ChangeSphereType(b, static_cast<T>(b.x));
  if (mu) chainfx::At(mu->colorExplosion, b, 3.0, true);
  GameState::EndFlying();
  chainfx::Play(O::ChangeColor);
}

// The ice remover takes all the ice off a moving ball.
void HitByIceRemover(Sphere& b, cp::Object&) {
  if (b.status != S::Moving || Tough(b) || b.iceLayer == 0) return;
  RemoveIce(b);
  if (ChainRegistry* mu = Mu()) chainfx::At(mu->colorExplosion, b, 1.0);
  GameState::EndFlying();
}

// The hammer or a falling bomb takes a moving ball off its chain.
void HitByHammer(Sphere& b, cp::Object&) {
  if (b.status != S::Moving || b.type == T::Pusher || b.type == T::Stone) return;
  if (b.iceLayer != 0) RemoveIce(b);
  SphereController* ctl = b.controller.get();
  b.MyDestroy();
  if (ChainRegistry* mu = Mu()) chainfx::At(mu->colorExplosion, b, 1.0, true);
  GameState::EndFlying();
  if (ctl) ctl->ArrangeSpheres(true);
  chainfx::Play(O::ChangeColor);
}

void TouchBall(Sphere& b, cp::Object& other) { b.TouchBall(other); }

// The chain's own rows; enemies and bosses add theirs with contacts::Add.
std::vector<std::pair<std::string, contacts::Handler>>& Table() {
  static std::vector<std::pair<std::string, contacts::Handler>> rows = {
      {"Sphere", TouchBall},
      {"Item", HitObject},
      {"BallTime", HitObject},
      {"ItemBoomb", HitObject},
      {"Ball1", HitObject},
      {"vatcan", HitObject},
      {"BallThuong", HitObject},
      {"Bullet", HitByShot},
      {"thunder", HitByShot},
      {"Fire", HitFire},
      {"thunder1", HitByRepaintingThunder},
      {"thunder2", HitByRepaintingThunder},
      {"thunder3", HitByRepaintingThunder},
      {"thunder4", HitByRepaintingThunder},
      {"thunder5", HitByColouringThunder},
      {"xoabang", HitByIceRemover},
      {"bua", HitByHammer},
  };
  return rows;
}

}  // namespace

namespace contacts {

void Add(std::string tag, Handler handler) {
  for (auto& row : Table())
    if (row.first == tag) {
      row.second = handler;
      return;
    }
  Table().emplace_back(std::move(tag), handler);
}

Handler Find(std::string_view tag) {
  for (const auto& row : Table())
    if (row.first == tag) return row.second;
  return nullptr;
}

}  // namespace contacts
