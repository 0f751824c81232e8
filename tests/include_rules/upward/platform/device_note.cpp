// A platform file reaching up into the shell: the rule check must name it.
#include "platform/device.h"
#include "shell/game.h"
