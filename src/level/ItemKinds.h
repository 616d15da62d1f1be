#pragma once
// The item kinds. Each runs the base step (the item and the ball go) and then its effect.
#include "level/Item.h"

// The current ball becomes an arrow.
class ItemArrow : public Item {
 public:
  void DoTask() override;
  const char* kind() const override { return "ItemArrow"; }
};

// Every chain rolls back for 1.3 s.
class ItemBackward : public Item {
 public:
  void DoTask() override;
  const char* kind() const override { return "ItemBackward"; }
};

// The current ball becomes a bomb.
class ItemBomb : public Item {
 public:
  void DoTask() override;
  const char* kind() const override { return "ItemBomb"; }
};

// A stream of coins flies from the item to the coin counter (it gives nothing).
class ItemCoin : public Item {
 public:
  void DoTask() override;
  const char* kind() const override { return "ItemCoin"; }
};

// The current ball becomes a colour changer.
class ItemColor : public Item {
 public:
  void DoTask() override;
  const char* kind() const override { return "ItemColor"; }
};

// Both held balls become lasers.
class ItemLaser : public Item {
 public:
  void DoTask() override;
  const char* kind() const override { return "ItemLaser"; }
};

// Both held balls become multicolour balls.
class ItemMultiColor : public Item {
 public:
  void DoTask() override;
  const char* kind() const override { return "ItemMultiColor"; }
};

// Every chain stops for 5 s.
class ItemPause : public Item {
 public:
  void DoTask() override;
  const char* kind() const override { return "ItemPause"; }
};

// A rain of bombs (a second one runs beside one already falling).
class ItemRainBomb : public Item {
 public:
  void DoTask() override;
  const char* kind() const override { return "ItemRainBomb"; }
};

// A marker of a coin or bonus stream: it goes when its path ends.
class Coin : public cp::Behaviour {
 public:
  void OnMoveComplete();
};
