#include "chainpop/lib/App.h"

#include <cstdio>

namespace chainpop {

int RunApp(int, char**) {
  std::puts("chainpop " CHAINPOP_VERSION);
  return 0;
}

}  // namespace chainpop
