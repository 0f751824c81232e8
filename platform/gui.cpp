/*
 * Implements the control tree and the root that sends input through it. Positions are window
 * coordinates at every depth, and child order decides both drawing (last to first) and hit testing
 * (first to last). HandleInput turns clicks into hover, focus and press changes, then sends keys
 * to whatever holds the focus. The root keeps plain pointers to the focused, hovered and pressed
 * controls, which Clear resets before it frees the tree.
 */
#include "platform/gui.h"

#include <algorithm>

namespace zx {

// --- the control tree -------------------------------------------------------

TGuiControl::~TGuiControl() = default;

RectF TGuiControl::Bounds() const {
  return {static_cast<float>(left_), static_cast<float>(top_), static_cast<float>(left_ + width_),
          static_cast<float>(top_ + height_)};
}

void TGuiControl::SetSize(int w, int h) {
  // Negative sizes become 0, and children keep their own size and place.
  width_ = std::max(0, w);
  height_ = std::max(0, h);
}

void TGuiControl::SetBounds(int x, int y, int w, int h) {
  SetPosition(x, y);
  SetSize(w, h);
}

bool TGuiControl::Contains(int x, int y) const {
  // The right and bottom edges are outside: left 10 with width 5 covers 10 to 14, so neighbours
  // that touch never both claim a pixel.
  return x >= left_ && y >= top_ && x < left_ + width_ && y < top_ + height_;
}

void TGuiControl::MoveBy(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  left_ += dx;
  top_ += dy;
  // Children store window coordinates, not offsets from the parent, so the same shift has to reach
  // every descendant.
  for (auto& c : children_) c->MoveBy(dx, dy);
}

void TGuiControl::SetVisible(bool v) {
  visible_ = v;
  // Showing the control again does not bring the focus back.
  if (!v) DropFocusInside();
}

void TGuiControl::SetEnabled(bool e) {
  enabled_ = e;
  if (!e) DropFocusInside();
}

void TGuiControl::DropFocusInside() {
  GuiRoot* root = Root();
  if (!root) return;
  // Climbs from the focused control towards the top, which finds it at any depth without searching
  // the subtree.
  for (const TGuiControl* c = root->Focused(); c; c = c->parent_) {
    if (c == this) {
      root->SetFocus(nullptr);
      return;
    }
  }
}

bool TGuiControl::Showing() const {
  for (const TGuiControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

bool TGuiControl::Usable() const {
  for (const TGuiControl* c = this; c; c = c->parent_)
    if (!c->visible_ || !c->enabled_) return false;
  return true;
}

TGuiControl* TGuiControl::ChildAt(int i) const {
  return i < 0 || i >= ChildCount() ? nullptr : children_[static_cast<size_t>(i)].get();
}

TGuiControl* TGuiControl::AddChild(std::unique_ptr<TGuiControl> child) {
  if (!child) return nullptr;
  TGuiControl* raw = child.get();
  // The parent is set and the child stored before Attached runs, so the hook can already reach the
  // root if this tree has one. The child's position is taken as it is, not shifted by the
  // parent's.
  raw->parent_ = this;
  children_.push_back(std::move(child));
  raw->Attached();
  return raw;
}

int TGuiControl::IndexOf(const TGuiControl* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

void TGuiControl::BringToFront() {
  if (!parent_) return;
  auto& list = parent_->children_;
  auto it = list.begin() + parent_->IndexOf(this);
  // Moves this one control and keeps the order of the rest: with a, b, c, bringing c forward gives
  // c, a, b.
  std::rotate(list.begin(), it, it + 1);
}

void TGuiControl::SendToBack() {
  if (!parent_) return;
  auto& list = parent_->children_;
  auto it = list.begin() + parent_->IndexOf(this);
  std::rotate(it, it + 1, list.end());
}

TGuiControl* TGuiControl::FindControl(const std::string& name) {
  // The control itself is tried before its children, and with duplicate names the first match in
  // child order wins.
  if (GuiNameEquals(Name, name)) return this;
  for (auto& c : children_)
    if (TGuiControl* found = c->FindControl(name)) return found;
  return nullptr;
}

GuiRoot* TGuiControl::Root() const {
  const TGuiControl* c = this;
  while (c->parent_) c = c->parent_;
  // Null for a tree not yet attached to a root, since its topmost control has no owner; callers
  // have to check.
  return c->owner_;
}

void TGuiControl::SetFocus() {
  if (GuiRoot* root = Root()) root->SetFocus(this);
}

bool TGuiControl::Focused() const {
  GuiRoot* root = Root();
  return root && root->Focused() == this;
}

bool TGuiControl::Hovered() const {
  GuiRoot* root = Root();
  return root && root->Hovered() == this;
}

bool TGuiControl::Pressed() const {
  GuiRoot* root = Root();
  // The root remembers the press while the pointer is dragged away, so the control looks pressed
  // again when the pointer returns before release.
  return root && root->PressedControl() == this && root->Hovered() == this;
}

void TGuiControl::Click() {
  if (!OnClick) return;
  auto handler = OnClick;  // the handler may rebind OnClick while it runs
  handler(*this);
}

int TGuiControl::TextWidthOf(const GuiFont& font, const std::string& text) const {
  GuiRoot* root = Root();
  if (!root || !root->Canvas()) return 0;
  GuiDrawContext ctx{*root->Canvas(), root->Images(), root->Fonts()};
  const TFont* f = ctx.Font(font);
  return f ? root->Canvas()->TextWidth(f, text) : 0;
}

int TGuiControl::LineHeightOf(const GuiFont& font) const {
  GuiRoot* root = Root();
  if (!root || !root->Canvas()) return 0;
  GuiDrawContext ctx{*root->Canvas(), root->Images(), root->Fonts()};
  const TFont* f = ctx.Font(font);
  return f ? root->Canvas()->TextHeight(f, "Ay") : 0;
}

GuiPropResult TGuiControl::SetProperty(const GuiProperty& p) {
  int v = 0;
  // kUnknown means the name did not match and the next one is tried; a matching name with a bad
  // value ends the search at once.
  auto geometry = [&](const char* name, auto set) {
    if (!GuiNameEquals(p.name, name)) return GuiPropResult::kUnknown;
    if (!GuiPropInt(p, v)) return GuiPropResult::kBadValue;
    set(v);
    return GuiPropResult::kApplied;
  };
  GuiPropResult r = GuiPropResult::kUnknown;
  if ((r = geometry("Left", [this](int x) { SetLeft(x); })) != GuiPropResult::kUnknown) return r;
  if ((r = geometry("Top", [this](int y) { SetTop(y); })) != GuiPropResult::kUnknown) return r;
  if ((r = geometry("Width", [this](int w) { SetSize(w, height_); })) != GuiPropResult::kUnknown) return r;
  if ((r = geometry("Height", [this](int h) { SetSize(width_, h); })) != GuiPropResult::kUnknown) return r;
  bool b = false;
  if (GuiNameEquals(p.name, "Visible") || GuiNameEquals(p.name, "Enabled")) {
    if (!GuiPropBool(p, b)) return GuiPropResult::kBadValue;
    GuiNameEquals(p.name, "Visible") ? SetVisible(b) : SetEnabled(b);
    return GuiPropResult::kApplied;
  }
  if (GuiNameEquals(p.name, "Tag") || GuiNameEquals(p.name, "User-defined attribute")) {
    // Font and fill values are refused; any other kind is kept as its raw text.
    if (p.kind == GuiPropKind::kFont || p.kind == GuiPropKind::kFill) return GuiPropResult::kBadValue;
    Tag = p.text;
    return GuiPropResult::kApplied;
  }
  return GuiPropSet(p, "Name", Name);
}

// --- the root ---------------------------------------------------------------

GuiRoot::GuiRoot(ImageList* images, FontList* fonts)
    : top_(std::make_unique<TGuiControl>()), images_(images), fonts_(fonts) {
  top_->owner_ = this;
  top_->SetSize(kScreenWidth, kScreenHeight);
}

GuiRoot::~GuiRoot() { Clear(); }

void GuiRoot::SetResources(ImageList* images, FontList* fonts) {
  images_ = images;
  fonts_ = fonts;
}

TGuiControl* GuiRoot::FindControl(const std::string& name) const {
  // The search starts below the top control, so that one is never returned.
  for (auto& c : top_->children_)
    if (TGuiControl* found = c->FindControl(name)) return found;
  return nullptr;
}

namespace {

void UpdateTree(TGuiControl& c) {
  c.Update();
  // Hidden controls are updated too. The count is read again on each pass, so children appended by
  // an Update are reached in the same walk.
  for (int i = 0; i < c.ChildCount(); ++i) UpdateTree(*c.ChildAt(i));
}

void DrawTree(TGuiControl& c, GuiDrawContext& ctx) {
  // Hiding a control skips its whole subtree, whatever the children's own flags say.
  if (!c.Visible()) return;
  c.Draw(ctx);
  for (int i = c.ChildCount() - 1; i >= 0; --i) DrawTree(*c.ChildAt(i), ctx);
}

TGuiControl* HitTree(const TGuiControl& c, int x, int y) {
  for (int i = 0; i < c.ChildCount(); ++i) {
    TGuiControl* child = c.ChildAt(i);
    if (!child->Visible() || !child->Enabled()) continue;
    // Children are tried before the control itself and without first testing its rectangle, so a
    // child that sticks out of its parent still takes clicks, as does one inside a control that
    // lets clicks through.
    if (TGuiControl* inner = HitTree(*child, x, y)) return inner;
    if (child->HitTestable() && child->Contains(x, y)) return child;
  }
  return nullptr;
}

}  // namespace

void GuiRoot::UpdateGui() { UpdateTree(*top_); }

void GuiRoot::DrawGui(TCanvas& canvas) {
  // The canvas is kept for text measuring after this call, so it must outlive that use or be
  // replaced through SetCanvas.
  metrics_ = &canvas;
  GuiDrawContext ctx{canvas, images_, fonts_};
  DrawTree(*top_, ctx);
}

TGuiControl* GuiRoot::ControlAt(int x, int y) const { return HitTree(*top_, x, y); }

void GuiRoot::SetFocus(TGuiControl* control) {
  if (control == focused_) return;
  TGuiControl* old = focused_;
  // The new focus is in place before the old control is told, so its callback sees the current
  // state.
  focused_ = control;
  if (old) old->FocusChanged(false);
  // The old control's callback may have moved the focus elsewhere; then this control never held it
  // for long and gets no notice.
  if (control && focused_ == control) control->FocusChanged(true);
}

void GuiRoot::PointerMove(int x, int y) {
  pointerX_ = x;
  pointerY_ = y;
  hovered_ = ControlAt(x, y);
}

void GuiRoot::MouseButton(int x, int y, int button, bool down) {
  // Hover is refreshed at the event's own position, because several clicks in one tick may lie at
  // different places.
  PointerMove(x, y);
  TGuiControl* target = hovered_;
  if (down) {
    // A press anywhere moves the keyboard focus, so clicking away from an
    // edit ends its input.
    SetFocus(target);
    if (button == 0) pressed_ = target;
    if (target) target->MouseDown(x, y, button);
    return;
  }
  if (button != 0) return;
  TGuiControl* pressed = pressed_;
  // Cleared before Click, so a handler that asks finds no press in progress, and a release
  // elsewhere still ends the press.
  pressed_ = nullptr;
  if (target && target == pressed) target->Click();
}

void GuiRoot::KeyDown(int vk, bool ctrl) {
  // SetFocus accepts hidden and disabled controls, so usability is checked when the key arrives.
  if (focused_ && focused_->Usable()) focused_->KeyDown(vk, ctrl);
}

void GuiRoot::KeyPress(char ch) {
  if (focused_ && focused_->Usable()) focused_->KeyPress(ch);
}

void GuiRoot::HandleInput(const InputState& input) {
  // Clicks go first so that keys from the same tick reach the newly focused control; the pointer's
  // final position then replaces the hover the clicks left.
  for (const PointerClick& c : input.clicks) MouseButton(c.x, c.y, c.button, c.down);
  PointerMove(input.pointerX, input.pointerY);
  const bool ctrl = input.ctrlHeld();
  for (int vk : input.keyDowns) KeyDown(vk, ctrl);
  for (char ch : input.typed) KeyPress(ch);
}

void GuiRoot::Clear() {
  // The pointers are dropped first, so nothing run by a control's destructor can reach a freed
  // control through them.
  focused_ = hovered_ = pressed_ = nullptr;
  top_->children_.clear();
}

}  // namespace zx
