/*
 * Creates, slides and blinks the obstacles on the board. Three of the classes run endless timed
 * routines that create copies from templates, and TatHienVatChan switches an existing object on
 * and off instead. Sideways obstacles get a mover component that reads its speed from the sender's
 * `instance` and removes the object past the right edge. The starting behaviours also register a
 * dump section that finds obstacles by tag, whoever created them.
 */
#include "enemies/Obstacles.h"

#include <nlohmann/json.hpp>

#include "platform/debug/DebugHooks.h"
#include "platform/scene/Scene.h"

namespace {

const cp::Quat NO_ROTATION(1.0f, 0.0f, 0.0f, 0.0f);

cp::Object* Create(cp::Scene& scene, const std::string& name, const cp::Vec3& at) {
  // An unknown template gives null, and the senders then skip that turn but keep their rhythm.
  if (!scene.HasTemplate(name)) return nullptr;
  return &scene.Instantiate(name, at, NO_ROTATION);
}

// Moves along its own right axis; gone past the right edge.
void Slide(cp::Object& o, float speed, float dt) {
  // The direction follows the object's rotation; unrotated, a speed of 2 over 0.5 s moves it 1
  // unit along x.
  o.SetPosition(o.position() + o.rotation() * cp::Vec3(1.0f, 0.0f, 0.0f) * (speed * dt));
  // Only the right edge is tested, so an obstacle heading elsewhere is not removed here.
  if (o.position().x > SIDEWAYS_END_X) o.scene().Destroy(o);
}

// The dump's list of obstacles on the board, registered once per scene by whichever comes first.
void RegisterObstacleDump(cp::Scene& scene) {
  scene.debug().AddDumpSection("obstacles", [&scene](nlohmann::json& dump) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& o : scene.objects()) {
      // Objects already destroyed can still be in the scene's list, so they are left out.
      if (o->destroyed() || !o->CompareTag("vatcan")) continue;
      const cp::Vec3 p = o->position();
      list.push_back({{"kind", o->name()}, {"pos", {p.x, p.y, p.z}}, {"visible", o->activeInHierarchy()}});
    }
    dump["obstacles"] = std::move(list);
  });
}

}  // namespace

// --- ConChanHienRa ---

void ConChanHienRa::Awake() {
  instance = this;
  RegisterObstacleDump(scene());
}

void ConChanHienRa::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ConChanHienRa::Start() { StartRoutine(Appear()); }

cp::Routine ConChanHienRa::Appear() {
  // Three places are needed; the level file refuses fewer.
  if (vitri.size() < 3) co_return;
  // With ThoiGianHien = 2 a copy shows from 2 s to 4 s, the next from 6 s to 8 s: the wait at the
  // end of one round and the one at the start of the next add up.
  for (;;) {
    co_await cp::WaitSeconds(ThoiGianHien);
    // The draw is 0, 1 or 2, so places beyond the third are not used.
    const int i = scene().random().Range(0, 3);
    if (cp::Object* copy = Create(scene(), boss, vitri[static_cast<std::size_t>(i)])) {
      hove = *copy;
      scene().Destroy(*copy, ThoiGianHien);
    }
    co_await cp::WaitSeconds(ThoiGianHien);
  }
}

// --- HienThiConChanKivoDiNgang ---

void HienThiConChanKivoDiNgang::Awake() {
  instance = this;
  RegisterObstacleDump(scene());
}

void HienThiConChanKivoDiNgang::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void HienThiConChanKivoDiNgang::Start() { StartRoutine(Send()); }

cp::Routine HienThiConChanKivoDiNgang::Send() {
  for (;;) {
    co_await cp::WaitSeconds(ThoiGianHien);
    // The mover is added only if the template does not bring its own, since two would move the
    // obstacle twice per frame.
    if (cp::Object* o = Create(scene(), VatChan, vitri))
      if (!o->Get<ConChanKivoDiNgang>()) o->Add<ConChanKivoDiNgang>();
    co_await cp::WaitSeconds(ThoiGianHien);
  }
}

void ConChanKivoDiNgang::Update() {
  // Read every frame, so a change of the sender's speed also reaches obstacles already under way.
  // Once the sender is gone, they keep the last speed read.
  if (HienThiConChanKivoDiNgang::instance) speed = HienThiConChanKivoDiNgang::instance->speed;
  Slide(object(), speed, scene().deltaTime());
}

// --- ConChanBossBan ---

void ConChanBossBan::Awake() {
  instance = this;
  RegisterObstacleDump(scene());
}

void ConChanBossBan::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ConChanBossBan::Start() { StartRoutine(Send()); }

cp::Routine ConChanBossBan::Send() {
  for (;;) {
    co_await cp::WaitSeconds(ThoiGianHien);
    // One of three equally likely values: 0 sends VatChanBoomp, 1 and 2 send VatChan.
    const int draw = scene().random().Range(0, 3);
    if (cp::Object* o = Create(scene(), draw == 0 ? VatChanBoomp : VatChan, vitri))
      if (!o->Get<ConChanKivoBosss>()) o->Add<ConChanKivoBosss>();
    co_await cp::WaitSeconds(ThoiGianHien);
  }
}

void ConChanKivoBosss::Update() {
  if (ConChanBossBan::instance) speed = ConChanBossBan::instance->speed;
  Slide(object(), speed, scene().deltaTime());
}

// --- TatHienVatChan ---

void TatHienVatChan::Start() {
  RegisterObstacleDump(scene());
  // Hidden before the routine starts, so the first wait of `a` seconds is already a hidden phase.
  if (VatChan) VatChan->SetActive(false);
  StartRoutine(Blink());
}

// With a = 1 and b = 2 the object shows from 1 s to 3 s and again from 4 s to 6 s. The reference
// is tested at each switch because the object may be gone by then.
cp::Routine TatHienVatChan::Blink() {
  for (;;) {
    co_await cp::WaitSeconds(a);
    if (VatChan) VatChan->SetActive(true);
    co_await cp::WaitSeconds(b);
    if (VatChan) VatChan->SetActive(false);
  }
}
