#include "chainpop/lib/Window.h"

#include <cstdio>

namespace chainpop {

int RunWindowed(cp::Engine&, const RunOptions&) {
  std::fprintf(stderr, "chainpop: this build has no window yet; run with --headless\n");
  return 2;
}

}  // namespace chainpop
