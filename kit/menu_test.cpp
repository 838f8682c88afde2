// Tests of pop-up menus.
#include "kit/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/headless.h"
#include "host/keys.h"
#include "kit/kit_test_support.h"
#include "kit/text.h"

namespace {

using host::headless::AttributeAt;
using host::headless::TextAt;
using kit::testing::RunUntilScriptEnds;

// Foreground and background pairs drawn from these five numbers: 2 on 4 for the frame, 3 on 4 for
// item text, 14 on 4 for the title and hot letters, 14 on 0 for the highlighted item, 2 on 0 for
// its pointer.
const kit::MenuColors kColors{2, 4, 3, 0, 14};

// The first capital in an item is its hot letter, here C, D, P, L and X. The longest item has 29
// characters, which sets the menu's width.
const std::vector<std::string> kUserItems = {"add Contributions", "Display contribution analysis",
                                             "Print contribution analysis", "print mailing Lables", "eXit to DOS"};
const std::vector<std::string> kSupervisorItems = {
    "add Contributions", "Display contribution analysis", "Print contribution analysis", "print mailing Lables",
    "eXit to DOS",       "add New accounts",              "Browse accounts",             "print Statements",
    "Maintenance menu"};
const std::vector<std::string> kMaintenanceItems = {"change User password", "change Supervisory password",
                                                    "Repair index files",   "set new data file Path",
                                                    "set Church data",      "begin a new Year"};
const std::vector<std::string> kNewYearItems = {"remove Contributions only", "remove Pledges and Contributions",
                                                "remove Everything", "remove Nothing - exit to main menu"};

// Left 0 asks for a menu centred on the screen, any other value here is its first column.
// Highlighted counts items from 1. Callers that need the menu to stay on the screen after its
// choice pass Direct.
kit::MenuSpec Menu(std::vector<std::string> items, int left, int top, int highlighted,
                   kit::MenuPainting painting = kit::MenuPainting::Pushed) {
  kit::MenuSpec spec;
  spec.Title = "TITHORA";
  spec.Subtitle = "User Main Menu";
  spec.Items = std::move(items);
  spec.Left = left;
  spec.Top = top;
  spec.Colors = kColors;
  spec.Highlighted = highlighted;
  spec.Painting = painting;
  return spec;
}

// The keys are queued before the menu runs, and RunMenu then reads them in this order.
void TypeKeys(const std::vector<int>& keys) {
  for (int key : keys) host::headless::Type(key);
}

// Tests that loop over cases call SetUp again for each one, because a case may leave the menu
// painted or a key unread.
class MenuTest : public kit::testing::ScreenTest {
 protected:
  // The item drawn highlighted (0: none).
  int HighlightedItem(const kit::MenuSpec& spec) const {
    // The rows and columns come from the same layout the menu is drawn with, so the spec passed
    // here must be the one that was run.
    kit::MenuGeometry g = kit::LayOutMenu(spec);
    int found = 0;
    for (int i = 1; i <= static_cast<int>(spec.Items.size()); ++i) {
      int row = g.FirstItemRow + i - 1;
      // The background has to be compared too: a hot letter in the first place, such as the D of
      // Display, is also colour 14, but on 4 instead of 0.
      if (AttributeAt(g.ItemColumn, row) == kit::Attr(14, 0)) {
        EXPECT_EQ(found, 0) << "two items highlighted";
        found = i;
        // The pointer, character 16, stands one column left of the text and belongs to the
        // highlighted bar.
        EXPECT_EQ(host::CellAt(g.ItemColumn - 1, row).Character, 16);
        EXPECT_EQ(AttributeAt(g.ItemColumn - 1, row), kit::Attr(2, 0));
      } else {
        // A pointer left behind after the highlight has moved on would be caught here.
        EXPECT_EQ(host::CellAt(g.ItemColumn - 1, row).Character, ' ') << "item " << i;
      }
    }
    return found;
  }
};

// Expected layout for one menu. lastItemRow is not compared with the geometry; it only tells where
// the blank rows below the items begin.
struct GeometryCase {
  const char* name;
  std::vector<std::string> items;
  int left, top;
  int x1, x2, y1, y2, firstItemRow, lastItemRow, itemColumn;
};

TEST_F(MenuTest, GeometryOfTheProgramsMenus) {
  // A menu is 9 columns wider than its longest item and its items start 5 columns in. The user
  // main menu: 29 + 9 = 38 columns, centred from 40 - 38 / 2 = 21 to 58, items at column 26.
  // Downwards, the items begin 5 rows below the top and 2 more rows follow the last: 6 + 5 = 11,
  // five items to row 15, bottom at 17.
  const GeometryCase cases[] = {
      {"user main menu", kUserItems, 0, 6, 21, 58, 6, 17, 11, 15, 26},
      {"supervisory menu", kSupervisorItems, 0, 4, 21, 58, 4, 19, 9, 17, 26},
      {"maintenance menu", kMaintenanceItems, 40, 9, 40, 75, 9, 21, 14, 19, 45},
      {"new year menu", kNewYearItems, 20, 7, 20, 62, 7, 17, 12, 15, 25},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both ways of painting must give the same menu; only the shadow differs.
    for (kit::MenuPainting painting : {kit::MenuPainting::Pushed, kit::MenuPainting::Direct}) {
      SetUp();
      kit::MenuSpec spec = Menu(c.items, c.left, c.top, 1, painting);
      kit::MenuGeometry g = kit::LayOutMenu(spec);
      EXPECT_EQ(g.X1, c.x1);
      EXPECT_EQ(g.X2, c.x2);
      EXPECT_EQ(g.Y1, c.y1);
      EXPECT_EQ(g.Y2, c.y2);
      EXPECT_EQ(g.FirstItemRow, c.firstItemRow);
      EXPECT_EQ(g.ItemColumn, c.itemColumn);
      // No key is queued, so the run stops while the menu waits for its first one. That leaves
      // even a pushed menu on the screen to be examined.
      RunUntilScriptEnds([&] { kit::RunMenu(spec); });

      const uint8_t frame = kit::Attr(2, 4), heading = kit::Attr(14, 4), normal = kit::Attr(3, 4);
      size_t longest = 0;
      for (const std::string& item : c.items) longest = std::max(longest, item.size());
      for (int column = c.x1; column <= c.x2; ++column) {
        ASSERT_EQ(host::CellAt(column, c.y1), (host::Cell{0xDF, frame})) << column;
        // The line that parts the two heading rows from the items.
        ASSERT_EQ(host::CellAt(column, c.y1 + 3), (host::Cell{0xC4, frame})) << column;
        // The highlighted bar runs from the pointer's column to the end of the padded text,
        // columns 25 to 54 in the user main menu. Its background is 0, so it is left out of the
        // check for background 4.
        const bool inHighlight = column >= c.itemColumn - 1 && column < c.itemColumn + static_cast<int>(longest);
        for (int row = c.y1; row <= c.y2; ++row) {
          if (inHighlight && row == c.firstItemRow) continue;
          ASSERT_EQ(host::BackgroundOf(host::CellAt(column, row).Attribute), 4) << column << "," << row;
        }
      }
      // In columns 21 to 58 the 7 letters start at 21 + (38 - 7) / 2 = 36.
      EXPECT_EQ(TextAt(kit::CentredColumnBetween(c.x1, c.x2, 7), c.y1 + 1, 7), "TITHORA");
      EXPECT_EQ(AttributeAt(kit::CentredColumnBetween(c.x1, c.x2, 7), c.y1 + 1), heading);
      EXPECT_EQ(TextAt(kit::CentredColumnBetween(c.x1, c.x2, 14), c.y1 + 2, 14), "User Main Menu");
      // One blank row separates the line from the first item.
      EXPECT_EQ(TextAt(c.x1, c.y1 + 4, c.x2 - c.x1 + 1), std::string(static_cast<size_t>(c.x2 - c.x1 + 1), ' '));
      for (int row = c.lastItemRow + 1; row <= c.y2; ++row)
        EXPECT_EQ(TextAt(c.x1, row, c.x2 - c.x1 + 1), std::string(static_cast<size_t>(c.x2 - c.x1 + 1), ' '));

      // Items, padded to the longest, with their hot letters set apart.
      for (size_t i = 0; i < c.items.size(); ++i) {
        const int row = c.firstItemRow + static_cast<int>(i);
        const std::string& item = c.items[i];
        EXPECT_EQ(TextAt(c.itemColumn, row, static_cast<int>(longest)), kit::PadRight(item, longest));
        if (i == 0) continue;  // highlighted
        // The search is for the capital itself, so a small letter of the same kind earlier in the
        // item does not match. In "print mailing Lables" the L is at offset 14, which is column
        // 40.
        const int hot = c.itemColumn + static_cast<int>(item.find(kit::HotLetter(item)));
        for (int column = c.itemColumn; column < c.itemColumn + static_cast<int>(longest); ++column)
          ASSERT_EQ(AttributeAt(column, row), column == hot ? heading : normal) << item << " " << column;
      }
      // The highlighted item is one colour throughout: its hot letter is not set apart.
      for (int column = c.itemColumn; column < c.itemColumn + static_cast<int>(longest); ++column)
        EXPECT_EQ(AttributeAt(column, c.firstItemRow), kit::Attr(14, 0));
      EXPECT_EQ(HighlightedItem(spec), 1);

      // Shadow: column x - 1 from row y + 1 to the row below, and the row
      // below from x to x2 - 2.
      const host::Cell shadow = painting == kit::MenuPainting::Pushed ? host::Cell{0xDB, kit::Attr(8, 0)}
                                                                      : host::Cell{' ', kit::Attr(0, 0)};
      for (int row = c.y1 + 1; row <= c.y2 + 1; ++row) EXPECT_EQ(host::CellAt(c.x1 - 1, row), shadow) << row;
      for (int column = c.x1; column <= c.x2 - 2; ++column) EXPECT_EQ(host::CellAt(column, c.y2 + 1), shadow) << column;
      // Three cells just outside the shadow keep the old picture: above its top left, past its
      // right end, and right of the menu. For the user main menu they are (20, 6), (57, 18) and
      // (59, 7).
      EXPECT_EQ(host::CellAt(c.x1 - 1, c.y1), Before(c.x1 - 1, c.y1));
      EXPECT_EQ(host::CellAt(c.x2 - 1, c.y2 + 1), Before(c.x2 - 1, c.y2 + 1));
      EXPECT_EQ(host::CellAt(c.x2 + 1, c.y1 + 1), Before(c.x2 + 1, c.y1 + 1));
      EXPECT_FALSE(host::CursorVisible());
    }
  }
}

// A result of 0 means the menu was left without a choice; otherwise it is the item's number from
// 1.
struct KeyCase {
  const char* name;
  int highlighted;
  std::vector<int> keys;
  int result;
};

TEST_F(MenuTest, KeysOfTheUserMainMenu) {
  using host::KeyEnter;
  // Arrow keys and Space wrap around the ends, mouse movement stops there. The letters n, b, s and
  // m are hot only in the supervisory menu, so here they must change nothing. Cases without a
  // final Enter show that the last key ends the menu by itself.
  const KeyCase cases[] = {
      {"Enter selects the highlighted item", 5, {KeyEnter}, 5},
      {"the left button selects", 3, {host::KeyLeftButton}, 3},
      {"Esc leaves without a choice", 5, {host::KeyEsc}, 0},
      {"the right button leaves", 2, {host::KeyRightButton}, 0},
      {"Up from the last", 5, {host::KeyUp, KeyEnter}, 4},
      {"Down wraps to the first", 5, {host::KeyDown, KeyEnter}, 1},
      {"Up wraps to the last", 1, {host::KeyUp, KeyEnter}, 5},
      {"Right and Space go on", 1, {host::KeyRight, ' ', KeyEnter}, 3},
      {"Left goes back", 3, {host::KeyLeft, KeyEnter}, 2},
      {"Home", 4, {host::KeyHome, KeyEnter}, 1},
      {"End", 2, {host::KeyEnd, KeyEnter}, 5},
      {"a hot letter selects at once", 5, {'c'}, 1},
      {"a capital hot letter too", 5, {'L'}, 4},
      {"x for eXit", 1, {'x'}, 5},
      {"a letter of no item does nothing", 5, {'n', 'b', 's', 'm', KeyEnter}, 5},
      {"the mouse moved up stops at the first", 2, {host::KeyMouseUp, host::KeyMouseUp, host::KeyMouseUp, KeyEnter}, 1},
      {"the mouse moved down stops at the last", 4, {host::KeyMouseDown, host::KeyMouseDown, KeyEnter}, 5},
      {"other keys are ignored", 2, {host::KeyF1, host::KeyTab, '1', host::KeyMouseLeft, host::KeyMouseRight,
                                     host::KeyPgDn, host::KeyBothButtons, KeyEnter}, 2},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TypeKeys(c.keys);
    EXPECT_EQ(kit::RunMenu(Menu(kUserItems, 0, 6, c.highlighted)), c.result);
    // Nothing left over proves that the menu did not end before the last key.
    EXPECT_EQ(host::headless::PendingKeys(), 0);
  }
}

// The user main menu lies over columns 21 to 58, its items on rows 11 to 15.
TEST_F(MenuTest, AClickChoosesTheItemUnderItAndAClickElsewhereDoesNothing) {
  struct ClickCase {
    const char* name;
    int column, row;
    int result;  // Enter follows the click: a click that chooses nothing leaves item 5
    // Needed beside the result because clicking item 5, already highlighted, gives 5 whether the
    // click or the Enter chose it.
    bool chosenByClick;
  };
  // An item answers across the full width of the menu, columns 21 to 58, not just on its text.
  // Columns 20 and 59 are the nearest ones outside.
  const ClickCase cases[] = {
      {"an item's text", 30, 12, 2, true},
      {"the first item at the menu's left side", 21, 11, 1, true},
      {"the last item at the menu's right side", 58, 15, 5, true},
      {"the title", 40, 7, 5, false},
      {"the empty row below the items", 30, 16, 5, false},
      {"the shadow left of an item", 20, 12, 5, false},
      {"right of an item", 59, 12, 5, false},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    host::headless::TypeClick(c.column, c.row);
    host::headless::Type(host::KeyEnter);
    int chosen = kit::RunMenu(Menu(kUserItems, 0, 6, 5));
    EXPECT_EQ(chosen, c.result);
    // When the click chooses, RunMenu returns before reading the Enter, which stays queued.
    EXPECT_EQ(host::headless::PendingKeys(), c.chosenByClick ? 1 : 0) << "a click on an item chooses it at once";
  }
}

TEST_F(MenuTest, TheLetterSearchStartsAtTheHighlightedItemAndWraps) {
  // The hot letters are A, B, A, A and B, so the answer depends on where the search begins.
  const std::vector<std::string> items = {"Alpha", "Beta", "Another", "gAmma", "Bravo"};
  struct Case {
    int highlighted;
    int key;
    int result;
  };
  // The highlighted item is tried first: from 3, 'a' gives 3 itself. From 2 it passes over Beta to
  // 3, and from 5 it wraps to 1. 'B' and 'b' find the same items.
  for (Case c : {Case{1, 'a', 1}, Case{2, 'a', 3}, Case{3, 'a', 3}, Case{4, 'a', 4}, Case{5, 'a', 1},
                 Case{1, 'b', 2}, Case{3, 'B', 5}, Case{5, 'b', 5}}) {
    SCOPED_TRACE(::testing::Message() << "from " << c.highlighted << " key " << static_cast<char>(c.key));
    SetUp();
    host::headless::Type(c.key);
    EXPECT_EQ(kit::RunMenu(Menu(items, 10, 3, c.highlighted)), c.result);
  }
}

TEST_F(MenuTest, MovingTheHighlightRedrawsBothItems) {
  kit::MenuSpec spec = Menu(kUserItems, 0, 6, 5);
  // Two steps up from item 5 pass item 4 and end on 3, so items 5 and 4 both have to be drawn
  // normal again.
  host::headless::Type({host::KeyUp, host::KeyUp});
  RunUntilScriptEnds([&] { kit::RunMenu(spec); });
  EXPECT_EQ(HighlightedItem(spec), 3);
  EXPECT_EQ(AttributeAt(26, 15), kit::Attr(3, 4)) << "eXit to DOS is normal again";
  EXPECT_EQ(AttributeAt(27, 15), kit::Attr(14, 4)) << "with its hot letter";
  EXPECT_EQ(AttributeAt(26, 14), kit::Attr(3, 4));
}

TEST_F(MenuTest, APushedMenuGivesTheScreenBack) {
  host::headless::Type({host::KeyDown, host::KeyEnter});
  // Leaving by a choice and leaving by Esc must both restore the screen; the second half repeats
  // the check for Esc.
  EXPECT_EQ(kit::RunMenu(Menu(kMaintenanceItems, 40, 9, 1)), 2);
  EXPECT_TRUE(ScreenAsBefore());
  EXPECT_EQ(kit::WindowDepth(), 0);

  SetUp();
  host::headless::Type(host::KeyEsc);
  EXPECT_EQ(kit::RunMenu(Menu(kMaintenanceItems, 40, 9, 1)), 0);
  EXPECT_TRUE(ScreenAsBefore());
}

TEST_F(MenuTest, ADirectMenuStaysPaintedWithTheChoiceHighlighted) {
  kit::MenuSpec spec = Menu(kUserItems, 0, 6, 5, kit::MenuPainting::Direct);
  host::headless::Type('d');
  // The letter moves the highlight from 5 to 2 before the menu returns, and that is what stays on
  // the screen.
  EXPECT_EQ(kit::RunMenu(spec), 2);
  EXPECT_EQ(kit::WindowDepth(), 0);
  EXPECT_EQ(host::CellAt(21, 6).Character, 0xDF);
  EXPECT_EQ(TextAt(26, 12, 29), "Display contribution analysis");
  EXPECT_EQ(HighlightedItem(spec), 2);
  // The shadow remains as well: row 18 is the row below the menu.
  EXPECT_EQ(host::CellAt(20, 18), (host::Cell{' ', kit::Attr(0, 0)}));
}

TEST_F(MenuTest, TheCursorIsPutBackAsItWas) {
  // The menu hides the cursor while it is up, so a visible cursor afterwards shows that it was put
  // back.
  kit::ShowCursor();
  host::headless::Type(host::KeyEsc);
  kit::RunMenu(Menu(kUserItems, 0, 6, 1));
  EXPECT_TRUE(host::CursorVisible());
}

TEST_F(MenuTest, HotLetters) {
  // The first capital counts: X, not the D of DOS. Without a capital the result is 0.
  EXPECT_EQ(kit::HotLetter("eXit to DOS"), 'X');
  EXPECT_EQ(kit::HotLetter("print mailing Lables"), 'L');
  EXPECT_EQ(kit::HotLetter("remove Nothing - exit to main menu"), 'N');
  EXPECT_EQ(kit::HotLetter("no capital"), 0);
}

TEST_F(MenuTest, AMenuWithoutItemsShowsNothing) {
  // No key is queued: with no items the menu must return 0 without waiting for one.
  EXPECT_EQ(kit::RunMenu(Menu({}, 0, 6, 1)), 0);
  EXPECT_TRUE(ScreenAsBefore());
}

}  // namespace
