// The game's table of layout classes: the toolkit's controls plus the
// game's own edit control, whose key-capture boxes share `keys`' free-key
// sets. Start-up builds it once before loading the layout.
#pragma once

#include "platform/gui_loader.h"

namespace zx {

struct Session;

GuiClassRegistry GameGuiClasses(Session* keys);

}  // namespace zx
