#pragma once
// The per-scene dialog stack (declared with the dialogs).
#include "shell/Dialog.h"
