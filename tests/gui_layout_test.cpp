/*
 * Checks the binary screen layout format from both ends: nodes built in memory are serialized, the
 * bytes are parsed back into nodes, and a loader turns them into typed controls under a GuiRoot.
 * One large sample feeds the round trip, loader, truncation, corruption and file tests, so a
 * change to it shifts what several of them expect. Two outcomes are kept apart: a bad property
 * value or an unknown class adds a warning and the load still succeeds, while broken structure
 * makes it fail with an error naming a byte offset.
 */
#include "platform/gui_layout.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "controls/gui_classes.h"
#include "controls/gui_edit.h"
#include "platform/gui.h"
#include "platform/gui_loader.h"

namespace zx {
namespace {

// A screen with one control of every class and every kind of property.
GuiLayout SampleLayout() {
  // The loader test depends on this shape: nine children under scr_sample plus the two top-level
  // forms give the 11 created controls it expects, and the one unknown property gives its single
  // warning.
  GuiLayout layout;
  GuiNode panel;
  panel.className = "TGuiForm";
  panel.Set("Name", "scr_sample").Set("Left", 100).Set("Top", 50).Set("Width", 600).Set("Height", 500);
  panel.SetFill("bkgrnd", GuiFillBlock::Solid(0xE62E3324)).Set("Visible", false);

  GuiNode button;
  // A second class name for a plain button: the loader test expects a TGuiButton here whose
  // ClassName() is "TGuiButton".
  button.className = "TGuiButtonEdit";
  button.Set("Name", "b_sample_go").Set("Left", 120).Set("Top", 80).Set("Width", 200).Set("Height", 40);
  button.Set("Image", "button_menu").Set("NormalGlyph", 3).Set("ClickedGlyph", 4).Set("DisabledGlyph", 5);
  button.Set("Caption", "Go").Set("Enabled", false);
  GuiFontBlock big;
  big.color = 0xFF112233;
  // Negative, so the round trip and the loader also have to keep the sign.
  big.shadowX = -2;
  big.outline = 1;
  button.SetFont("font", "PumpDemiBoldLet-30", big);
  panel.Add(button);

  GuiNode label;
  // Lower case on purpose of the lookup: this still has to become a TGuiLabel.
  label.className = "tguilabel";
  // The caption mixes ASCII with bytes above 0x7F that are not valid UTF-8. The loader test wants
  // the same bytes back, so no text conversion may happen on the way.
  label.Set("Name", "hello").Set("Caption", "Hi \xC2\xE0\xED\xFF").Set("Alignment", "center");
  label.SetColor("ignored_colour", 0xFF00FF00);  // unknown: reported, not fatal
  panel.Add(label);

  GuiNode edit;
  edit.className = "TGuiEdit";
  edit.Set("Name", "edit_name").Set("MaxLength", 12).Set("Text", "Kobrik").Set("ReadOnly", true);
  edit.Set("BlinkTicks", 5).Set("TextAdjust", -1).Set("TabOrder", 4);
  GuiFillBlock grad;
  // Entries 0 and 3 get different colours, so colours stored in the wrong order break the round
  // trip.
  grad.colors[0] = 0xFF010203;
  grad.colors[3] = 0xFF040506;
  // 1285 needs more than eight bits, so keeping fx in a single byte would lose part of it.
  grad.fx = 1285;
  grad.enabled = 0;
  grad.lineWidth = 3;
  grad.inset = 2;
  edit.SetFill("Selector", grad);
  panel.Add(edit);

  GuiNode keyBox;
  keyBox.className = "TGuiEdit";
  // The kind is given explicitly because a string would otherwise not be stored as a variant. The
  // loader test expects this Tag to turn the edit box into a key capture box, while edit_name,
  // which has no Tag, stays an ordinary one.
  keyBox.Set("Name", "spec1").Set("Tag", "1", GuiPropKind::kVariant);
  panel.Add(keyBox);

  GuiNode list;
  list.className = "TGuiListBox";
  // The rows travel as one string with line breaks between them and come out as a vector of three,
  // so index 1 selects "two".
  list.Set("Name", "players").Set("Items", "one\ntwo\nthree").Set("ItemIndex", 1).Set("ItemHeight", 22);
  panel.Add(list);

  GuiNode gauge;
  gauge.className = "TGuiGauge";
  gauge.Set("Name", "bar_music").Set("MinValue", 0).Set("MaxValue", 250.5);
  gauge.Set("Theta", 125).Set("Segments", 10);
  panel.Add(gauge);

  // These get their names from their classes, such as x_TGuiPaint, and the loader test looks them
  // up by those names.
  for (const char* cls : {"TGuiCheckBox", "TGuiRadioButton", "TGuiPaint"}) {
    GuiNode n;
    n.className = cls;
    n.Set("Name", std::string("x_") + cls);
    panel.Add(n);
  }
  // Children 0 to 5 were added above and the loop added 6, 7 and 8, so 7 is the radio button and 8
  // the picture. A new child placed before the loop would shift these properties onto the wrong
  // controls.
  panel.children[7].Set("Checked", true).Set("GroupIndex", 2);
  panel.children[8].Set("Image", "logo").Set("Stretch", true).Set("Alpha", 128);
  // push_back copies the panel as it is now, so changes to the local variable after this line
  // would not reach the layout.
  layout.controls.push_back(panel);

  GuiNode second;
  second.className = "TGuiForm";
  second.Set("Name", "scr_other");
  layout.controls.push_back(second);
  return layout;
}

// Pins the format byte for byte, which a round trip cannot do: a writer and a reader changed in
// the same way would still agree with each other while existing files stopped loading.
TEST(GuiLayoutFormat, WritesTheDocumentedBytes) {
  GuiLayout layout;
  GuiNode n;
  n.className = "TGuiForm";
  n.Set("Name", "a");
  layout.controls.push_back(n);
  // Numbers are 32-bit little-endian and strings carry a length in front instead of a terminator.
  // The single 0 after "Name" is the one-byte property kind, and the last four zeros are the child
  // count, for 38 bytes in total.
  const std::vector<uint8_t> expect = {1,   0,   0,   0, 8, 0, 0, 0,   'T', 'G', 'u', 'i', 'F',
                                       'o', 'r', 'm', 1, 0, 0, 0, 4,   0,   0,   0,   'N', 'a',
                                       'm', 'e', 0,   1, 0, 0, 0, 'a', 0,   0,   0,   0};
  EXPECT_EQ(SerializeLayout(layout), expect);
  // A font block is 16 + 1 bytes, a fill block 4 + 4 + 4 + 8 + 1 + 8.
  GuiLayout blocks;
  GuiNode b;
  // With empty class and property names, just their 4-byte lengths remain, which keeps the sums
  // below simple.
  b.className = "";
  GuiProperty font;
  font.kind = GuiPropKind::kFont;
  font.font.color = 0x11223344;
  b.props.push_back(font);
  GuiProperty fill;
  fill.kind = GuiPropKind::kFill;
  b.props.push_back(fill);
  blocks.controls.push_back(b);
  std::vector<uint8_t> bytes = SerializeLayout(blocks);
  // The parts are control count, class length, property count, the font property, the fill
  // property and the child count: 4 + 4 + 4 + 22 + 34 + 4 = 72. Each property has a 4-byte name
  // length and a kind byte before its block.
  EXPECT_EQ(bytes.size(), 4u + 4 + 4 + (4 + 1 + 17) + (4 + 1 + 29) + 4);
  EXPECT_EQ(bytes[17], 0x44);  // little-endian colour right after the kind byte
  EXPECT_EQ(bytes[20], 0x11);
}

// Serializing the parsed copy again must give identical bytes, which also catches data that the
// node comparison might not look at.
TEST(GuiLayoutFormat, RoundTripsThroughBytes) {
  const GuiLayout layout = SampleLayout();
  const std::vector<uint8_t> bytes = SerializeLayout(layout);
  GuiLayout back;
  std::string error;
  ASSERT_TRUE(ParseLayout(bytes, back, error)) << error;
  EXPECT_EQ(back, layout);
  EXPECT_EQ(SerializeLayout(back), bytes);
  // Parsing records where a node was found. SampleLayout sets no offsets, yet the parsed layout
  // has to equal it, so the comparison must leave this field out.
  EXPECT_GT(back.controls[0].children[1].offset, back.controls[0].children[0].offset);
}

// Follows the sample's properties into the fields of real controls, with one lookup by name and
// type for each control under test.
TEST(GuiLayoutLoader, BuildsTypedControlsFromTheParsedLayout) {
  GuiRoot gui;
  std::string error;
  GuiLoadReport report;
  ASSERT_TRUE(
      LoadGuiLayoutBytes(gui, SerializeLayout(SampleLayout()), error, GameGuiClasses(nullptr), &report))
      << error;
  EXPECT_EQ(report.created, 11);
  // The unknown colour on the label is the sole complaint, and its text has to give both the
  // property name and its place in the file.
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_NE(report.warnings[0].find("ignored_colour"), std::string::npos);
  EXPECT_NE(report.warnings[0].find("byte offset"), std::string::npos);

  auto* panel = gui.Find<TGuiForm>("scr_sample");
  ASSERT_NE(panel, nullptr);
  // The panel is hidden, yet the lookups by name still find it and the controls inside it.
  EXPECT_FALSE(panel->Visible());
  EXPECT_EQ(panel->Left(), 100);
  EXPECT_EQ(panel->Height(), 500);
  auto* b = gui.Find<TGuiButton>("b_sample_go");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->ClassName(), "TGuiButton");
  EXPECT_EQ(b->Left(), 120);
  EXPECT_EQ(b->Width(), 200);
  EXPECT_EQ(b->Image, "button_menu");
  EXPECT_EQ(b->NormalGlyph, 3);
  EXPECT_EQ(b->ClickedGlyph, 4);
  EXPECT_EQ(b->DisabledGlyph, 5);
  EXPECT_FALSE(b->Enabled());
  EXPECT_EQ(b->Font.face, "PumpDemiBoldLet-30");
  EXPECT_EQ(b->Font.style.color, 0xFF112233u);
  EXPECT_EQ(b->Font.style.shadowX, -2);
  EXPECT_EQ(b->Font.style.outline, 1);
  auto* label = gui.Find<TGuiLabel>("hello");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption, "Hi \xC2\xE0\xED\xFF");
  EXPECT_EQ(label->Alignment, GuiAlign::kCenter);
  auto* edit = gui.Find<TGuiEdit>("edit_name");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Text(), "Kobrik");
  EXPECT_EQ(edit->MaxLength(), 12);
  EXPECT_TRUE(edit->ReadOnly);
  EXPECT_EQ(edit->BlinkTicks, 5);
  EXPECT_EQ(edit->TextAdjust, -1);
  EXPECT_EQ(edit->TabOrder(), 4);
  EXPECT_EQ(edit->Selector.colors[3], 0xFF040506u);
  EXPECT_EQ(edit->Selector.fx, 1285);
  EXPECT_EQ(edit->Selector.enabled, 0);
  EXPECT_EQ(edit->Selector.lineWidth, 3);
  EXPECT_EQ(edit->Selector.inset, 2);
  EXPECT_FALSE(edit->IsKeyCapture());
  auto* key = gui.Find<TGuiEdit>("spec1");
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(key->IsKeyCapture());
  // The key box has no TabOrder of its own and is expected to get 5, one past the 4 that the edit
  // box before it was given.
  EXPECT_EQ(key->TabOrder(), 5);
  auto* list = gui.Find<TGuiListBox>("players");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Items, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(list->ItemHeight, 22);
  auto* gauge = gui.Find<TGuiGauge>("bar_music");
  ASSERT_NE(gauge, nullptr);
  EXPECT_FLOAT_EQ(gauge->MaxValue, 250.5f);
  EXPECT_FLOAT_EQ(gauge->Theta, 125);
  EXPECT_EQ(gauge->Segments, 10);
  auto* radio = gui.Find<TGuiRadioButton>("x_TGuiRadioButton");
  ASSERT_NE(radio, nullptr);
  EXPECT_TRUE(radio->Checked);
  EXPECT_EQ(radio->GroupIndex, 2);
  EXPECT_NE(gui.Find<TGuiCheckBox>("x_TGuiCheckBox"), nullptr);
  auto* paint = gui.Find<TGuiPaint>("x_TGuiPaint");
  ASSERT_NE(paint, nullptr);
  EXPECT_TRUE(paint->Stretch);
  EXPECT_EQ(paint->Alpha, 128);
  // File order is front to back.
  EXPECT_EQ(gui.Top().ChildAt(0), panel);
  EXPECT_EQ(panel->ChildAt(0), b);
}

// An unknown class stops the reading of its own list but not the load: what came before it stays,
// and what follows it in that list is dropped.
TEST(GuiLayoutLoader, ClassNamesAreCaseInsensitiveAndUnknownOnesEndTheirList) {
  const GuiClassRegistry r = GameGuiClasses(nullptr);
  EXPECT_EQ(r.Create("tguibutton")->ClassName(), "TGuiButton");
  EXPECT_EQ(r.Create("TGUIEDIT")->ClassName(), "TGuiEdit");
  EXPECT_EQ(r.Create("TGuiButtonEdit")->ClassName(), "TGuiButton");
  EXPECT_EQ(r.Create("TGuiMystery"), nullptr);

  GuiLayout layout;
  for (const char* cls : {"TGuiLabel", "TGuiMystery", "TGuiLabel"}) {
    GuiNode n;
    n.className = cls;
    // The size is read before the push, so the names are n0, n1 and n2.
    n.Set("Name", std::string("n") + std::to_string(layout.controls.size()));
    layout.controls.push_back(n);
  }
  GuiNode after;
  after.className = "TGuiForm";
  // A child under the first control shows that lists nested in earlier siblings are still built in
  // full.
  layout.controls[0].Add(after);
  GuiRoot gui;
  std::string error;
  GuiLoadReport report;
  ASSERT_TRUE(LoadGuiLayoutBytes(gui, SerializeLayout(layout), error, GameGuiClasses(nullptr), &report));
  EXPECT_NE(gui.FindControl("n0"), nullptr);
  EXPECT_EQ(gui.FindControl("n0")->ChildCount(), 1);
  // n2 has a known class but stands after the unknown one in the same list.
  EXPECT_EQ(gui.FindControl("n2"), nullptr);
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_NE(report.warnings[0].find("TGuiMystery"), std::string::npos);
}

// Good and bad values alternate here to show that a skipped value leaves the control's default
// alone and does not stop the properties after it.
TEST(GuiLayoutLoader, BadValuesAreReportedAndSkipped) {
  GuiNode n;
  n.className = "TGuiButton";
  // Three different failures: digits followed by letters, a word that is not a boolean, and a fill
  // block where a number is needed. Top sits between them and must still arrive.
  n.Set("Left", "12px").Set("Top", 7).Set("Visible", "maybe").SetFill("Width", GuiFillBlock());
  // 99999999999 is larger than a 32-bit int can hold, so it must be refused and not wrapped to
  // some other number.
  n.Set("Caption", "ok").Set("NormalGlyph", "99999999999");
  GuiLayout layout;
  layout.controls.push_back(n);
  GuiRoot gui;
  std::string error;
  GuiLoadReport report;
  ASSERT_TRUE(LoadGuiLayoutBytes(gui, SerializeLayout(layout), error, GameGuiClasses(nullptr), &report));
  auto* b = static_cast<TGuiButton*>(gui.Top().ChildAt(0));
  EXPECT_EQ(b->Left(), 0);
  EXPECT_EQ(b->Top(), 7);
  EXPECT_TRUE(b->Visible());
  EXPECT_EQ(b->Caption, "ok");
  EXPECT_EQ(b->NormalGlyph, 0);
  // One warning each for Left, Visible, Width and NormalGlyph.
  EXPECT_EQ(report.warnings.size(), 4u);
}

TEST(GuiLayoutLoader, SizesFarBeyondAnyWindowAreBadValues) {
  // Values the layout arithmetic would overflow on (a list box doubles its
  // border width, a moved panel carries its children): skipped, not applied.
  GuiFillBlock wide = GuiFillBlock::Solid(0xFFC9B27C, 1970631942);
  GuiFillBlock inset = GuiFillBlock::Solid(0xFFC9B27C, 2);
  // One step past the negative limit, so the range is checked on both sides and inside fill blocks
  // too.
  inset.inset = -kGuiMaxPropInt - 1;
  GuiNode list("TGuiListBox");
  list.Set("Left", kGuiMaxPropInt).Set("Top", -kGuiMaxPropInt).Set("Height", 2147483647);
  list.SetFill("border", wide).SetFill("bkgrnd", inset).Set("ItemHeight", "1000001");
  GuiLayout layout;
  layout.controls.push_back(list);
  GuiRoot gui;
  std::string error;
  GuiLoadReport report;
  ASSERT_TRUE(LoadGuiLayoutBytes(gui, SerializeLayout(layout), error, GameGuiClasses(nullptr), &report))
      << error;
  auto* box = static_cast<TGuiListBox*>(gui.Top().ChildAt(0));
  EXPECT_EQ(box->Left(), kGuiMaxPropInt) << "the limit itself is a value";
  EXPECT_EQ(box->Top(), -kGuiMaxPropInt);
  // A fresh list box supplies the expected default, so the test keeps working when defaults
  // change.
  EXPECT_EQ(box->Height(), TGuiListBox().Height());
  EXPECT_EQ(box->Border.lineWidth, TGuiListBox().Border.lineWidth);
  EXPECT_EQ(box->Background.inset, TGuiListBox().Background.inset);
  EXPECT_EQ(box->ItemHeight, TGuiListBox().ItemHeight);
  // Height, the border's line width, the background's inset and ItemHeight are refused, while Left
  // and Top sit exactly on the limits and pass.
  EXPECT_EQ(report.warnings.size(), 4u);
  EXPECT_GE(box->VisibleRows(), 1);
}

// Runs the same bytes through the parser and the full loader. A failure must leave nothing half
// built: no nodes in the output and no controls under the root.
void ExpectRejected(const std::vector<uint8_t>& bytes, const std::string& what) {
  GuiLayout out;
  std::string error;
  EXPECT_FALSE(ParseLayout(bytes, out, error)) << what;
  EXPECT_NE(error.find("byte offset"), std::string::npos) << what << ": " << error;
  EXPECT_TRUE(out.controls.empty()) << what;
  GuiRoot gui;
  EXPECT_FALSE(LoadGuiLayoutBytes(gui, bytes, error, GameGuiClasses(nullptr))) << what;
  EXPECT_EQ(gui.Top().ChildCount(), 0) << what;
}

// Cuts at each length from 0 up to one byte short of the whole, so a read past the end at any
// field boundary or inside a field would show. The complete file is left out because it is valid.
TEST(GuiLayoutDamage, EveryTruncationIsAnError) {
  const std::vector<uint8_t> bytes = SerializeLayout(SampleLayout());
  for (size_t n = 0; n < bytes.size(); ++n)
    ExpectRejected(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
                   "cut at " + std::to_string(n));
  // The opposite case: parsing must end exactly at the last byte, so leftover data is an error as
  // well.
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  ExpectRejected(longer, "a stray byte");
}

// Overwrites four bytes in little-endian order, and at + 3 must lie inside the buffer. The cast to
// unsigned keeps the shifts well defined for negative values: -1 becomes four 0xFF bytes.
void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<size_t>(i)] = static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

// Huge and negative sizes have to be refused before they are used to allocate or to advance, and
// the error must point at the damaged field itself.
TEST(GuiLayoutDamage, HugeCountsLengthsAndBadKindsAreErrorsAtTheirOffset) {
  GuiLayout layout;
  GuiNode n;
  n.className = "TGuiForm";
  n.Set("Name", "a");
  layout.controls.push_back(n);
  const std::vector<uint8_t> good = SerializeLayout(layout);
  // Offsets in the file above: 0 control count, 4 class length, 16 property
  // count, 20 name length, 28 kind, 29 value length, 34 child count.
  const struct {
    size_t at;
    int32_t value;
    // Set for the kind, which is one byte wide: a 4-byte write at 28 would also destroy the value
    // length that starts at 29.
    bool byte;
    const char* offset;
  } cases[] = {
      {0, 0x7FFFFFFF, false, "byte offset 0"},   {0, -1, false, "byte offset 0"},
      {4, 0x7FFFFFFF, false, "byte offset 4"},   {4, -8, false, "byte offset 4"},
      {16, 0x40000000, false, "byte offset 16"}, {20, 1 << 30, false, "byte offset 20"},
      {29, 0x7FFFFFFF, false, "byte offset 29"}, {34, 0x7FFFFFFF, false, "byte offset 34"},
      {28, 8, true, "byte offset 28"},           {28, 255, true, "byte offset 28"},
  };
  for (auto c : cases) {
    std::vector<uint8_t> bad = good;
    if (c.byte)
      bad[c.at] = static_cast<uint8_t>(c.value);
    else
      PutI32(bad, c.at, c.value);
    GuiLayout out;
    std::string error;
    EXPECT_FALSE(ParseLayout(bad, out, error)) << c.at;
    EXPECT_NE(error.find(c.offset), std::string::npos) << c.at << ": " << error;
  }
}

TEST(GuiLayoutDamage, NestingIsLimited) {
  // Builds from the inside out: the innermost form comes first and each pass wraps it in another,
  // so chain(3) gives three nested controls after two passes.
  auto chain = [](int depth) {
    GuiNode node;
    node.className = "TGuiForm";
    for (int i = 1; i < depth; ++i) {
      GuiNode outer;
      outer.className = "TGuiForm";
      outer.children.push_back(node);
      node = outer;
    }
    GuiLayout layout;
    layout.controls.push_back(node);
    return SerializeLayout(layout);
  };
  GuiLayout out;
  std::string error;
  // Each control opens one more list: the root's list plus one per control.
  EXPECT_TRUE(ParseLayout(chain(kGuiLayoutMaxDepth - 1), out, error)) << error;
  // One control more than the case above, which puts the number of nested lists just over the
  // limit.
  EXPECT_FALSE(ParseLayout(chain(kGuiLayoutMaxDepth), out, error));
  EXPECT_NE(error.find("nested"), std::string::npos) << error;
}

// Damage may land in text or numbers and leave a loadable file, so a round may succeed. What is
// checked is that loading returns, that a failure names an offset, and that at least one round
// fails.
TEST(GuiLayoutDamage, RandomCorruptionNeverCrashes) {
  const std::vector<uint8_t> good = SerializeLayout(SampleLayout());
  std::mt19937 rng(12345);  // fixed: the same damage on every run
  int rejected = 0;
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bad = good;
    // One to four writes. They may hit the same place twice or write the value already there, so a
    // round is not certain to change the file.
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < flips; ++k) bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
    GuiRoot gui;
    std::string error;
    if (!LoadGuiLayoutBytes(gui, bad, error, GameGuiClasses(nullptr))) {
      ++rejected;
      EXPECT_NE(error.find("byte offset"), std::string::npos) << error;
    }
  }
  EXPECT_GT(rejected, 0);
}

// The same root is used for both loads, so a failed open must not prevent a later one from
// working.
TEST(GuiLayoutLoader, LoadsFromAFileAndReportsAMissingOne) {
  GuiRoot gui;
  std::string error;
  EXPECT_FALSE(LoadGuiLayout(gui, "/nonexistent/gfx.fgg", error, GameGuiClasses(nullptr)));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  const std::string path = ::testing::TempDir() + "gui_layout_test.fgg";
  {
    std::vector<uint8_t> bytes = SerializeLayout(SampleLayout());
    // Binary mode matters because the data contains newline bytes, which text mode may expand on
    // some platforms. The inner scope closes the stream, so the bytes are on disk before the load
    // reads them.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_TRUE(LoadGuiLayout(gui, path, error, GameGuiClasses(nullptr))) << error;
  EXPECT_NE(gui.FindControl("scr_other"), nullptr);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace zx
