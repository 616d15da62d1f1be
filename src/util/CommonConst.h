#pragma once
// Constants of the whole app.
class CommonConst {
 public:
  // The number of levels on the map (Level_1 ... Level_200).
  static constexpr int TOTAL_LEVELS = 200;
};
