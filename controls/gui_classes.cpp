/*
 * Adds to the toolkit's registry a TGuiEdit factory that puts the captured session pointer into
 * each edit it makes.
 */
#include "controls/gui_classes.h"

#include <memory>

#include "controls/gui_edit.h"

namespace zx {

GuiClassRegistry GameGuiClasses(Session* keys) {
  GuiClassRegistry r = GuiClassRegistry::Toolkit();
  r.Register("TGuiEdit", [keys] {
    auto edit = std::make_unique<TGuiEdit>();
    edit->KeySession = keys;
    return edit;
  });
  return r;
}

}  // namespace zx
