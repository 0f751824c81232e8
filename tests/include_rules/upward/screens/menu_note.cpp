// A screen reaching for the whole game instead of its context.
#include "shell/game.h"
