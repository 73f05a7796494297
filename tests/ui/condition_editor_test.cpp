// The condition editor: its rows, And/Or toggles, option panels and the
// condition strings it hands to the highlighting engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <set>

#include "model/analysis/highlight_consts.h"
#include "model/analysis/highlight_string.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/conditions/condition_editor.h"
#include "ui/conditions/condition_options.h"
#include "ui/conditions/condition_row.h"
#include "ui/conditions/find_context.h"
#include "ui/controls/date_buttons.h"
#include "ui/controls/selection_button.h"
#include "ui/dialogs/date_pick_dialog.h"

// GoogleTest finds this printer by argument-dependent lookup, which searches the namespace of
// QString, the global one. Inside the unnamed namespace below it would not be found, and a failed
// comparison would not show the text in readable form.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace {

using qmtest::FakeCollection;
using qmtest::FixedHost;

// Shared by the panel tests and the editor tests. The host is fixed at 24 Aug 1965, which is the
// date a fresh date panel reads below, so no result depends on the day the tests run. The messages
// the editor shows are collected in env.prompts.
struct EditorFixture : ::testing::Test {
  WTestEnvironment env;
  FixedHost host{{1965, 8, 24}};
};

// The first kind of an editor's list with the option type.
int KindOfType(const WHLGuiMan& editor, int type) {
  // The count is asked first, so the type of option 1 is requested just for kinds that have an
  // option. Options are numbered from 1.
  for (int kind : editor.OfferedKinds())
    if (GetHLOptionCount(kind) > 0 && GetHLOptionType(kind, 1) == type) return kind;
  // 0 means that no offered kind has this type; the round trip test asserts against it before it
  // builds a string.
  return 0;
}

// Turns a kind into its position in the kind list, which is what ChooseEntry takes. The two
// differ: kind 28 is entry 5 in the full editor. A kind that is not offered gives the list's size,
// one past the last entry, so callers pass offered kinds.
int EntryOf(const WHLGuiMan& editor, int kind) {
  const auto& kinds = editor.OfferedKinds();
  return static_cast<int>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
}

// Counts the editor's two events.
struct Events {
  // onChange lets a test act as the host inside the handler. It runs after the count has gone up,
  // so a nested event is counted as well.
  int change = 0, apply = 0;
  std::function<void()> onChange;
  explicit Events(WHLGuiMan& editor) {
    // The handlers hold the address of this object. It must not be copied or moved, and it has to
    // live as long as the editor can still raise events.
    QObject::connect(&editor, &WHLGuiMan::OnChange, [this] {
      ++change;
      if (onChange) onChange();
    });
    QObject::connect(&editor, &WHLGuiMan::OnApply, [this] { ++apply; });
  }
};

// ---------------------------------------------------------------- option panels

using OptionPanelTest = EditorFixture;

// Takes each panel through its fresh value and then a written one. Text parameters carry a mode
// digit in front, so "4smith" is mode 4 with "smith", and a colon inside the text must survive, as
// in "2Van der Berg: jr". The individual panels read 0 here because they have no find context yet;
// setting one moves them to 1.
TEST_F(OptionPanelTest, EachTypeReadsItsDefaultAndWritesBackEveryForm) {
  struct Case {
    int type;
    const char* fresh;     // a new panel, before any find context
    const char* written;   // a parameter of the type's form
  } cases[] = {
      {HLOptSex, "M", "F"},
      {HLOptSex, "M", "U"},
      {HLOptIndGens, "0^0", "12^3"},
      {HLOptText, "1", "4smith"},
      {HLOptText, "1", "2Van der Berg: jr"},
      {HLOptText, "1", "1петров"}, // UTF-8, whatever the script
      {HLOptText, "1", "3WIŚNIEWSKI"},
      {HLOptText, "1", "2毛"},
      {HLOptDate, "24 Aug 1965", "ABT 24 Aug 1965"},
      {HLOptDate, "24 Aug 1965", "BEF Mar 1801"},
      {HLOptDate, "24 Aug 1965", "AFT 1700"},
      {HLOptDate, "24 Aug 1965", "12 Jan 1900"},
      {HLOptNumber, "10", "312"},
      {HLOptNumber, "10", "565535"},
      {HLOptSoundex, "1", "2S530"},
      {HLOptIndividual, "0", "57"},
      {HLOptAgeLimit, "110", "95"},
      {HLOptLDSBaptism, "1", "4"},
      {HLOptLDSEndowment, "1", "11"},
      {HLOptLDSSealParents, "1", "2"},
      {HLOptLDSSealSpouse, "1", "3"},
  };
  for (const Case& c : cases) {
    // A new parent for each case, so no panel inherits the value written by the case before.
    QWidget row;
    WHLABSOption* panel = CreateHLOption(c.type, &row);
    ASSERT_NE(panel, nullptr) << c.type;
    // The row is never shown, so plain visibility would say nothing. This asks whether the panel
    // would show along with its row, and a new panel must not.
    EXPECT_FALSE(panel->isVisibleTo(&row)) << c.type;
    EXPECT_EQ(panel->height(), 22);
    EXPECT_EQ(panel->ReadHLString(), c.fresh) << c.type;
    panel->WriteHLString(c.written);
    EXPECT_EQ(panel->ReadHLString(), c.written) << c.type;
  }
  QWidget row;
  // Types outside the known range give null and not some default panel, so a caller has to check
  // the result.
  EXPECT_EQ(CreateHLOption(0, &row), nullptr);
  EXPECT_EQ(CreateHLOption(13, &row), nullptr);
}

// A refused parameter must leave the whole value alone, mode digit included. The cases sit next to
// the limits: number 165536 is refused while 565535 is accepted above, an age limit of 0 or 151 is
// refused, and so is LDS entry 12 of a list of eleven. An unknown mode digit, as in "9abc",
// refuses the text after it too.
TEST_F(OptionPanelTest, TextOutsideAPanelsFormLeavesItAsItIs) {
  const struct {
    int type;
    const char* bad;
    const char* kept;
  } cases[] = {
      {HLOptSex, "X", "M"},          {HLOptText, "9abc", "1"},  {HLOptText, "", "1"},
      {HLOptNumber, "6", "10"},      {HLOptNumber, "1x", "10"}, {HLOptNumber, "165536", "10"},
      {HLOptAgeLimit, "151", "110"}, {HLOptAgeLimit, "0", "110"},
      {HLOptLDSBaptism, "12", "1"},  {HLOptDate, "ABT sometime", "24 Aug 1965"},
  };
  for (const auto& c : cases) {
    QWidget row;
    WHLABSOption* panel = CreateHLOption(c.type, &row);
    panel->WriteHLString(c.bad);
    EXPECT_EQ(panel->ReadHLString(), c.kept) << c.type << " " << c.bad;
  }
}

TEST_F(OptionPanelTest, ModeListsAndCaptions) {
  QWidget row;
  // The cast is unchecked and relies on the factory giving this class for the type. Soundex shares
  // the class with plain text and differs in its modes.
  auto* text = static_cast<WHLOptString*>(CreateHLOption(HLOptText, &row));
  EXPECT_EQ(text->ModeList(), "Contains;Equals;Begins;Ends");
  EXPECT_EQ(text->ModeButton()->CaptionText(), "Contains");
  // Menu items are counted from 1, so 3 is Begins, the third name in the mode list.
  text->ModeButton()->ChooseItem(3);
  EXPECT_EQ(text->ModeButton()->CaptionText(), "Begins");
  auto* soundex = static_cast<WHLOptString*>(CreateHLOption(HLOptSoundex, &row));
  EXPECT_EQ(soundex->ModeList(), "Text;Code");
  auto* lds = static_cast<WHLOptLDSDate*>(CreateHLOption(HLOptLDSBaptism, &row));
  // Eleven entries, which is why the parameter 12 is refused above. The list itself is indexed
  // from 0, while the panel's fresh parameter is 1.
  ASSERT_EQ(lds->List()->count(), 11);
  EXPECT_EQ(lds->List()->itemText(0), "A Date");
  EXPECT_EQ(lds->List()->itemText(3), "COMPLETED");
}

// A semicolon separates conditions in the editor's string, so one inside a text would split the
// condition when it is read back. The test tries both ways in, typed keys and inserted text.
TEST_F(OptionPanelTest, TextIsTrimmedAndNeverHoldsASeparator) {
  QWidget row;
  auto* panel = static_cast<WHLOptString*>(CreateHLOption(HLOptText, &row));
  int changes = 0;
  QObject::connect(panel, &WHLABSOption::Changed, [&] { ++changes; });
  // Blanks around the text stay in the field and are dropped on reading; the 1 in front is the
  // Contains mode.
  panel->Edit()->setText("  smith ");
  EXPECT_EQ(panel->ReadHLString(), "1smith");
  panel->Edit()->clear();
  for (QChar ch : QStringLiteral("a;b")) {
    // The event has key code 0 and carries just its text, so the separator has to be recognised by
    // character and not by key.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(panel->Edit(), &press);
  }
  EXPECT_EQ(panel->Edit()->text(), "ab");
  // The two typed letters count. The dropped semicolon raises nothing, and neither did setText or
  // clear, which ran while the handler was already connected.
  EXPECT_EQ(changes, 2);
  // Inserted text does not come as key presses, so the filter on keys alone would let these
  // separators through.
  panel->Edit()->insert(";x;"); // as a paste does
  EXPECT_FALSE(panel->Edit()->text().contains(';'));
  // What the user types is shown and handed on as the model holds texts:
  // UTF-8, composed.
  panel->Edit()->setText(QString::fromUtf8("  Łukasz Dvor\u030Cák "));
  // The r and the combining caron U+030C come out as the single letter ř. Without composing, the
  // text would differ byte for byte from the same name in composed form.
  EXPECT_EQ(panel->ReadHLString(), "1Łukasz Dvořák");
}

TEST_F(OptionPanelTest, DateQualifierAndCalendar) {
  QWidget row;
  auto* panel = static_cast<WHLOptDate*>(CreateHLOption(HLOptDate, &row));
  int changes = 0;
  QObject::connect(panel, &WHLABSOption::Changed, [&] { ++changes; });
  // Choosing through the button counts as a user's choice: the qualifier goes in front of the date
  // and Changed is raised once.
  panel->QualifierButton()->ChooseItem(3);
  EXPECT_EQ(panel->ReadHLString(), "ABT 24 Aug 1965");
  EXPECT_EQ(changes, 1);

  // The picker starts on the panel's date; on OK the panel takes its date.
  struct PickingPrompts : WRecordingPrompts {
    QString seen;
    int RunModal(QDialog* dialog) override {
      auto* picker = qobject_cast<TdlgDatePick*>(dialog);
      // Any other dialog is answered with 0, which is a cancel, and leaves seen empty so that the
      // check below fails.
      if (!picker) return 0;
      seen = QString("%1 %2 %3").arg(picker->GetDay()).arg(picker->GetMonth()).arg(picker->GetYear());
      // The setter takes year, month, day, while the text recorded above is day, month, year.
      picker->SetDate(1801, 3, 7);
      return QDialog::Accepted;
    }
  } picking;
  SetPrompts(&picking);
  panel->CalendarClick();
  // Puts the fixture's prompts back before the checks, because picking is a local object and must
  // not stay installed after this test.
  SetPrompts(&env.prompts);
  EXPECT_EQ(picking.seen, "24 8 1965");
  // The picker replaces the date and leaves the qualifier: ABT chosen earlier still stands in
  // front of the new day.
  EXPECT_EQ(panel->ReadHLString(), "ABT 7 Mar 1801");
  EXPECT_EQ(changes, 2);
}


TEST_F(OptionPanelTest, IndividualPanelsStepWithinTheView) {
  FakeCollection c;
  qmtest::DefaultNameOptions names;
  for (int i = 1; i <= 500; ++i) c.Person("Ann" + std::to_string(i) + " /Lee/", 'F');
  c.Person("Zed /Last/", 'M').Born("1 JAN 1900", "Leeds");
  // 501 people, but the panels see only as many as the view holds; the
  // test stands the view in with a context over the whole file.
  WHLFindContext context;
  // The context keeps a pointer to the collection, and the panels are given a pointer to the
  // context, so both are declared before the panels use them.
  context.Collection = &c;
  QWidget row;
  auto* ind = static_cast<WHLOptInd*>(CreateHLOption(HLOptIndGens, &row));
  EXPECT_EQ(ind->IndividualButton()->text(), "?");
  EXPECT_EQ(ind->IndividualButton()->toolTip(), "None Selected");
  ind->SetFindContext(&context);
  EXPECT_EQ(ind->HighestNumber(), 501);
  // Setting the context moved the number from 0 to 1, the first individual, and left the
  // generations at 0.
  EXPECT_EQ(ind->ReadHLString(), "1^0");
  EXPECT_EQ(ind->IndividualButton()->text(), "#1");
  ind->SetIndividual(500);
  ind->NextClick();
  EXPECT_EQ(ind->Individual(), 501);
  EXPECT_EQ(ind->IndividualButton()->toolTip(), "Zed /Last/ [I501], 1 JAN 1900, Leeds");
  int changes = 0;
  QObject::connect(ind, &WHLABSOption::Changed, [&] { ++changes; });
  // Already at the last individual: the step neither wraps to 1 nor raises Changed.
  ind->NextClick();
  EXPECT_EQ(ind->Individual(), 501);
  EXPECT_EQ(changes, 0);
  // A number beyond the view may be written, but the next step back lands on the last individual,
  // 501, and not on 899.
  ind->WriteHLString("900^2"); // beyond the view
  ind->PrevClick();
  EXPECT_EQ(ind->Individual(), 501);
  ind->SetIndividual(1);
  ind->PrevClick();
  EXPECT_EQ(ind->Individual(), 1);
  // One event in all, from the step back to 501. Writing a string, setting the number in code and
  // stepping back at individual 1 raise none.
  EXPECT_EQ(changes, 1);
  // The part after the caret is the generation count, so the string goes from "1^0" to "1^4".
  ind->Generations()->setValue(4);
  EXPECT_EQ(ind->ReadHLString(), "1^4");

  // This panel has no generations, so its parameter is the bare number, and a label spells out the
  // person chosen.
  auto* single = static_cast<WHLOptIndNoGen*>(CreateHLOption(HLOptIndividual, &row));
  EXPECT_EQ(single->Label()->text(), "None Selected");
  single->SetFindContext(&context);
  EXPECT_EQ(single->Label()->text(), "1 - Ann1 /Lee/ [I1]");
  single->WriteHLString("501");
  EXPECT_EQ(single->Label()->text(), "501 - Zed /Last/ [I501]");
  single->NextClick();
  EXPECT_EQ(single->ReadHLString(), "501");
}

TEST_F(OptionPanelTest, IndividualButtonsOpenTheChooser) {
  FakeCollection c;
  for (int i = 1; i <= 60; ++i) c.Person("P" + std::to_string(i) + " /X/", 'M');
  WHLFindContext context;
  context.Collection = &c;
  // Starts at a number no panel can hold, so the check below proves that the picker was called and
  // was given the panel's current individual.
  int started = -1;
  context.PickIndividual = [&](QWidget*, const WHLFindContext& ctx, int& individual) {
    EXPECT_EQ(ctx.Collection, &c);
    started = individual;
    // The picker hands its choice back through the reference, and its return value tells whether
    // the choice counts.
    individual = 42;
    return true;
  };
  QWidget row;
  auto* ind = static_cast<WHLOptInd*>(CreateHLOption(HLOptIndGens, &row));
  ind->SetFindContext(&context);
  int changes = 0;
  QObject::connect(ind, &WHLABSOption::Changed, [&] { ++changes; });
  ind->IndividualClick();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ind->ReadHLString(), "42^0");
  EXPECT_EQ(changes, 1);

  // Cancelled: nothing changes.
  context.PickIndividual = [](QWidget*, const WHLFindContext&, int& individual) {
    // Writes a number and still reports a cancel, so the panel must go by the return value and not
    // by what the reference holds afterwards.
    individual = 7;
    return false;
  };
  auto* single = static_cast<WHLOptIndNoGen*>(CreateHLOption(HLOptIndividual, &row));
  single->SetFindContext(&context);
  single->IndividualClick();
  EXPECT_EQ(single->ReadHLString(), "1");
}

TEST_F(OptionPanelTest, WithoutACollectionTheIndividualPanelsStayPut) {
  // The file search's editor binds no collection.
  WHLFindContext context;
  bool asked = false;
  // Records the call and accepts at once; if the panel asked in spite of the missing collection,
  // the flag would show it.
  context.PickIndividual = [&](QWidget*, const WHLFindContext&, int&) { return asked = true; };
  QWidget row;
  auto* ind = static_cast<WHLOptInd*>(CreateHLOption(HLOptIndGens, &row));
  ind->SetFindContext(&context);
  // The number still moves from 0 to 1 as the context is set, but with nobody to look up the
  // button keeps its question mark.
  EXPECT_EQ(ind->ReadHLString(), "1^0");
  EXPECT_EQ(ind->IndividualButton()->text(), "?");
  ind->NextClick();
  ind->IndividualClick();
  EXPECT_EQ(ind->ReadHLString(), "1^0");
  EXPECT_FALSE(asked);
  auto* single = static_cast<WHLOptIndNoGen*>(CreateHLOption(HLOptIndividual, &row));
  single->SetFindContext(&context);
  EXPECT_EQ(single->Label()->text(), "None Selected");
  EXPECT_EQ(single->ReadHLString(), "1");
}

// ---------------------------------------------------------------- the editor

using EditorTest = EditorFixture;

// The order matters as much as the content, since a kind's position here is its entry in the list
// the user sees. Adding a kind or moving one means changing these lists on purpose. The set sizes
// below catch a kind that is listed twice.
TEST_F(EditorTest, OfferedKinds) {
  WHLGuiColMan all;
  WHLGuiSearchMan search;
  // Both lists in display order, as the editors' descriptions give them: a
  // kind missing or listed twice shows in the combo box the user picks from.
  const std::vector<int> allKinds = {
      1,  97, 44, 21, 95, 28, 39, 24, 42, 27, 63, 38, 40, 25, 56, 59, 41, 26, 22, 96, 30, 20, 52, 77, 66,
      73, 68, 76, 71, 74, 69, 75, 70, 18, 100, 99, 31, 79, 83, 32, 80, 84, 35, 33, 81, 85, 34, 82, 86, 72,
      67, 12, 2,  3,  8,  9,  4,  5,  6,  7,  15, 14, 10, 11, 16, 13, 23, 65, 87, 91, 88, 92, 89, 93, 90,
      94, 43, 36, 37, 50, 49, 51, 78, 47, 45, 46, 48, 60, 62, 17, 58, 57, 61, 29, 55, 53, 54, 98, 19, 64};
  const std::vector<int> searchKinds = {
      1,  29, 30, 57, 58, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 97, 59,
      98, 39, 24, 40, 25, 41, 26, 42, 27, 28, 31, 79, 83, 32, 80, 84, 33, 81, 85, 34, 82, 86, 35, 87, 88, 89,
      90, 91, 92, 93, 94, 36, 37, 38, 43, 52, 44, 50, 51, 45, 78, 46, 47, 48, 49, 53, 54, 55, 56, 64, 65};
  EXPECT_EQ(std::vector<int>(all.OfferedKinds().begin(), all.OfferedKinds().end()), allKinds);
  EXPECT_EQ(std::vector<int>(search.OfferedKinds().begin(), search.OfferedKinds().end()), searchKinds);
  EXPECT_EQ(std::set<int>(all.OfferedKinds().begin(), all.OfferedKinds().end()).size(), 100u);
  EXPECT_EQ(std::set<int>(search.OfferedKinds().begin(), search.OfferedKinds().end()).size(), 77u);
  // Kinds that need a relative in the open file are not offered for search.
  for (int kind : {21, 22, 23, 60, 61, 62, 63, 66, 70, 77, 95, 96, 99, 100})
    EXPECT_EQ(std::count(search.OfferedKinds().begin(), search.OfferedKinds().end(), kind), 0) << kind;
  // The rows exist before any is added, so row 0 can be asked at once. Kind 1 is the first entry
  // and stands for no condition chosen yet.
  EXPECT_EQ(all.ConditionRowAt(0)->KindList()->itemText(0), "Select a Condition");
  EXPECT_EQ(all.ConditionRowAt(0)->KindList()->count(), 100);
}

// Builds a string step by step from the rows. A condition is a sign, the kind and, when the kind
// has an option, a colon and the parameter; the A or O between two conditions comes from the
// toggle between their rows.
TEST_F(EditorTest, BuildsThePartsExampleString) {
  WHLGuiColMan editor;
  editor.resize(260, 400);
  editor.AddConditionRow();
  WHLGuiCond* first = editor.ConditionRowAt(0);
  // Choosing a kind is what creates the option panel, so the panel is fetched after this line and
  // not before.
  first->ChooseEntry(EntryOf(editor, 29)); // Surname
  auto* surname = static_cast<WHLOptString*>(first->OptionPanel());
  ASSERT_NE(surname, nullptr);
  surname->Edit()->setText("SMITH");
  EXPECT_EQ(editor.HLStrings(), "+29:1SMITH");

  editor.AddConditionRow();
  // One unfinished row empties the whole string, even though the first row still holds a complete
  // condition.
  EXPECT_EQ(editor.HLStrings(), ""); // a row without a condition yet
  WHLGuiCond* second = editor.ConditionRowAt(1);
  second->ChooseEntry(EntryOf(editor, 17)); // Sex Type
  second->NegateClick();
  static_cast<WHLOptSex*>(second->OptionPanel())->List()->setCurrentIndex(1);
  EXPECT_EQ(editor.HLStrings(), "+29:1SMITH;A;-17:F");
  EXPECT_EQ(second->HLCondStr(), "-17:F");

  editor.AddConditionRow();
  editor.ConditionRowAt(2)->ChooseEntry(EntryOf(editor, 2));
  // Toggle n stands between rows n - 1 and n and starts as And, so this click turns the link
  // before the third condition into Or. Toggle 1 keeps its A.
  editor.BoolRowAt(2)->Click();
  EXPECT_EQ(editor.BoolRowAt(2)->Button()->text(), "Or");
  EXPECT_EQ(editor.HLStrings(), "+29:1SMITH;A;-17:F;O;+2");
  EXPECT_TRUE(editor.BoolRowAt(1)->isVisibleTo(&editor));
  EXPECT_TRUE(editor.BoolRowAt(2)->isVisibleTo(&editor));
  EXPECT_FALSE(editor.BoolRowAt(3)->isVisibleTo(&editor));
}

TEST_F(EditorTest, WrittenStringsReadBackUnchanged) {
  // Every option form, through the editor and the engine's parse.
  WHLGuiColMan editor;
  FakeCollection c;
  for (int i = 1; i <= 20; ++i) c.Person("P" + std::to_string(i) + " /X/", 'M');
  // Twenty people put the individual numbers 12 and 17 of the forms below within the collection.
  editor.SetCollection(&c, nullptr, nullptr, nullptr, nullptr);
  const struct {
    int type;
    const char* param;
  } forms[] = {{HLOptSex, "U"},          {HLOptIndGens, "12^3"},   {HLOptText, "3Mac:Donald"},
               {HLOptDate, "BEF Jun 1850"}, {HLOptNumber, "45"},     {HLOptSoundex, "2S530"},
               {HLOptIndividual, "17"},  {HLOptAgeLimit, "99"},    {HLOptLDSBaptism, "5"},
               {HLOptLDSEndowment, "2"}, {HLOptLDSSealParents, "7"}, {HLOptLDSSealSpouse, "11"}};
  for (const auto& f : forms) {
    const int kind = KindOfType(editor, f.type);
    ASSERT_NE(kind, 0) << f.type;
    // For kind 17 and the parameter U the text would be "-17:U;O;+2": a negated condition with an
    // option, an Or, and a condition without one.
    const std::string text = "-" + std::to_string(kind) + ":" + f.param + ";O;+2";
    editor.SetHLStrings(text);
    EXPECT_EQ(editor.GetConditionCount(), 2);
    EXPECT_EQ(editor.HLStrings(), text) << f.type;
    WHLString parsed;
    // The engine must read the same parts from the string as the editor wrote. "3Mac:Donald" shows
    // that just the first colon ends the kind and later ones belong to the parameter.
    parsed.ParseConditions(editor.HLStrings());
    ASSERT_EQ(parsed.GetParsedCount(), 2);
    EXPECT_EQ(parsed.GetCondParam(0), f.param);
    EXPECT_TRUE(parsed.IsCondNegated(0));
    EXPECT_FALSE(parsed.IsAndAfter(0));
  }
}

TEST_F(EditorTest, ShowConditionString) {
  WHLGuiColMan editor;
  Events events(editor);
  // A bare 1 is the kind for no condition. It shows one row, which reads "+1" by itself, but the
  // editor's own string stays empty.
  editor.SetHLStrings("1");
  EXPECT_EQ(editor.GetConditionCount(), 1);
  EXPECT_EQ(editor.ConditionRowAt(0)->HLCondStr(), "+1");
  EXPECT_EQ(editor.HLStrings(), "");
  // The row forms the editor's description gives.
  for (const char* text : {"+2", "-17:F", "+21:12^3"}) {
    editor.SetHLStrings(text);
    EXPECT_EQ(editor.ConditionRowAt(0)->HLCondStr(), text);
  }
  editor.SetHLStrings("+2;A;+3;A;+4");
  EXPECT_EQ(editor.GetConditionCount(), 3);
  // More than ten conditions: nothing changes.
  std::string eleven = "+2";
  // One condition plus ten more makes eleven, one over the limit of ten.
  for (int i = 0; i < 10; ++i) eleven += ";A;+2";
  editor.SetHLStrings(eleven);
  EXPECT_EQ(editor.GetConditionCount(), 3);
  EXPECT_EQ(editor.HLStrings(), "+2;A;+3;A;+4");
  // A kind the editor does not offer shows as no condition.
  WHLGuiSearchMan search;
  search.SetHLStrings("+21:1^0");
  // Kind 21 is missing from the search list, so the row falls back to kind 1 and the parameter
  // goes with it.
  EXPECT_EQ(search.ConditionRowAt(0)->HLCondStr(), "+1");
  editor.SetHLStrings("");
  EXPECT_EQ(editor.GetConditionCount(), 0);
  EXPECT_FALSE(editor.ConditionRowAt(0)->isVisibleTo(&editor));
  // Showing a string from code raises neither event, so a host can fill the editor without
  // starting its own recalculation.
  EXPECT_EQ(events.change + events.apply, 0);
}

TEST_F(EditorTest, AddAndDeleteStopAtTheirLimits) {
  WHLGuiColMan editor;
  editor.resize(250, 300);
  editor.show();
  for (int i = 0; i < 10; ++i) editor.AddConditionRow();
  EXPECT_EQ(editor.GetConditionCount(), 10);
  EXPECT_FALSE(editor.AddButton()->isEnabled());
  // The button is disabled by now, so the method is called directly. It has to guard the limit
  // itself and tell the user.
  editor.AddConditionRow();
  EXPECT_EQ(env.prompts.Messages, QStringList{"Too many conditions.  Max = 10"});
  EXPECT_EQ(editor.GetConditionCount(), 10);
  // The rows stand one under the other; the tenth opens the chooser too.
  EXPECT_EQ(editor.ConditionRowAt(9)->y(), 9 * 50 + 9 * 20 + 1);
  // Toggle 1 between rows 0 and 1, toggle 9 between rows 8 and 9; the
  // tenth never shows.
  EXPECT_EQ(editor.BoolRowAt(1)->y(), 50 + 1);
  // Nine rows and eight toggles stand above it: 450 + 160 + 1 = 611, which is 20 pixels above row
  // 9.
  EXPECT_EQ(editor.BoolRowAt(9)->y(), 50 * 9 + 8 * 20 + 1);
  EXPECT_TRUE(editor.BoolRowAt(9)->isVisibleTo(&editor));
  EXPECT_FALSE(editor.BoolRowAt(10)->isVisibleTo(&editor));
  EXPECT_EQ(editor.ConditionRowAt(9)->width(), 250 - 20); // beside the scroll bar

  FakeCollection c;
  for (int i = 1; i <= 5; ++i) c.Person("P" + std::to_string(i) + " /X/", 'M');
  editor.SetCollection(&c, nullptr, nullptr, nullptr, nullptr);
  bool opened = false;
  editor.SetIndividualPicker([&](QWidget*, const WHLFindContext&, int& n) {
    opened = true;
    n = 3;
    return true;
  });
  editor.ConditionRowAt(9)->ChooseEntry(EntryOf(editor, KindOfType(editor, HLOptIndGens)));
  static_cast<WHLOptInd*>(editor.ConditionRowAt(9)->OptionPanel())->IndividualClick();
  EXPECT_TRUE(opened);
  // Cuts the string at the colon, so the check holds whichever kind was the first with this option
  // type.
  EXPECT_EQ(editor.ConditionRowAt(9)->HLCondStr().substr(editor.ConditionRowAt(9)->HLCondStr().find(':')), ":3^0");

  // Drops the earlier message about too many conditions, so the comparison below sees just what
  // deleting raised.
  env.prompts.Messages.clear();
  for (int i = 0; i < 10; ++i) editor.DeleteConditionRow();
  EXPECT_FALSE(editor.DeleteButton()->isEnabled());
  editor.DeleteConditionRow();
  EXPECT_EQ(env.prompts.Messages, QStringList{"No more conditions."});
}

// At the side panel's width (150 pixels, the least it may have), with the
// scroll bar of ten rows taking its share, every option panel shows its
// labels whole and inside the panel, and the kind list shows whole names.
TEST_F(EditorTest, OptionLabelsFitAtTheSidePanelsWidth) {
  WHLGuiColMan editor;
  editor.resize(150, 300);
  editor.show();
  const int types[] = {HLOptIndGens, HLOptAgeLimit, HLOptIndividual, HLOptNumber, HLOptText, HLOptDate};
  for (int i = 0; i < 10; ++i) editor.AddConditionRow();
  for (int i = 0; i < 10; ++i) {
    // Six types over ten rows: rows 6 to 9 repeat the first four types.
    const int type = types[i % std::size(types)];
    WHLGuiCond* row = editor.ConditionRowAt(i);
    row->ChooseEntry(EntryOf(editor, KindOfType(editor, type)));
    WHLABSOption* panel = row->OptionPanel();
    ASSERT_NE(panel, nullptr) << type;
    for (QLabel* label : panel->findChildren<QLabel*>()) {
      if (label->text().isEmpty() || label->text() == "None Selected" || label->text() == "?") continue; // names are cut as they must
      const QRect at = label->geometry();
      EXPECT_TRUE(panel->rect().contains(at)) << type << " " << label->text().toStdString() << " at " << at.x()
                                              << "+" << at.width() << " in " << panel->width();
      // Lying inside the panel is not enough; a label narrower than its text would still be cut
      // off.
      EXPECT_GE(at.width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
    }
  }
  QComboBox* kinds = editor.ConditionRowAt(0)->findChild<QComboBox*>();
  ASSERT_NE(kinds, nullptr);
  int longest = 0;
  // Measured with the font of the popup list, because that is where the names must be whole; the
  // closed box may be narrower than they are.
  for (int i = 0; i < kinds->count(); ++i) longest = std::max(longest, kinds->view()->fontMetrics().horizontalAdvance(kinds->itemText(i)));
  EXPECT_GE(kinds->view()->minimumWidth(), longest);
}

TEST_F(EditorTest, AReusedRowStartsPlainAndItsToggleKeepsItsValue) {
  WHLGuiColMan editor;
  editor.AddConditionRow();
  editor.AddConditionRow();
  editor.ConditionRowAt(1)->ChooseEntry(EntryOf(editor, 2));
  editor.ConditionRowAt(1)->NegateClick();
  editor.BoolRowAt(1)->Click();
  // Deleting hides the row and keeps the object, so whatever was set on it could come back with
  // the next add.
  editor.DeleteConditionRow();
  editor.AddConditionRow();
  WHLGuiCond* row = editor.ConditionRowAt(1);
  // The row comes back without its negation, its kind and its option panel.
  EXPECT_FALSE(row->Negated());
  EXPECT_EQ(row->NegateButton()->text(), "+");
  EXPECT_EQ(row->Kind(), 1);
  EXPECT_EQ(row->OptionPanel(), nullptr);
  // False means Or. Unlike the row, the toggle is not reset and keeps what was clicked before the
  // delete.
  EXPECT_FALSE(editor.BoolRowAt(1)->BoolValue());
}

TEST_F(EditorTest, NegatingARowNegatesEveryCaptionAndKeepsTheEntry) {
  WHLGuiColMan editor;
  editor.AddConditionRow();
  WHLGuiCond* row = editor.ConditionRowAt(0);
  // An entry number and not a kind: entry 5 of this editor is kind 28.
  row->ChooseEntry(5);
  int changes = 0;
  QObject::connect(row, &WHLGuiCond::Changed, [&] { ++changes; });
  row->NegateClick();
  EXPECT_EQ(row->NegateButton()->text(), "-");
  // Negating rewrites the captions of the whole list, and the chosen entry must not move while
  // that happens.
  EXPECT_EQ(row->KindList()->currentIndex(), 5);
  for (int i = 0; i < row->KindList()->count(); ++i)
    EXPECT_EQ(row->KindList()->itemText(i).toStdString(), GetHLCaption(editor.OfferedKinds()[static_cast<size_t>(i)], true));
  // One click gives one event, however many captions were rewritten.
  EXPECT_EQ(changes, 1);
}

TEST_F(EditorTest, AShownConditionCaptionsTheKindListByItsOwnNegation) {
  // Shown one after another on one row, as the open of each file shows its
  // condition string: the captions follow each string's sign, not the last.
  WHLGuiColMan editor;
  editor.AddConditionRow();
  WHLGuiCond* row = editor.ConditionRowAt(0);
  const struct {
    const char* text;
    bool negated;
    int kind;
  } shown[] = {{"-2", true, 2}, {"-3", true, 3}, {"+3", false, 3}, {"+4", false, 4}, {"-4", true, 4}, {"1", false, 1}};
  for (const auto& c : shown) {
    // The order of the strings is deliberate: the same sign twice in a row, a flip in both
    // directions, and at the end a string without a sign, which counts as positive.
    row->SetHLCondStr(c.text);
    EXPECT_EQ(row->Negated(), c.negated) << c.text;
    EXPECT_EQ(row->Kind(), c.kind) << c.text;
    EXPECT_EQ(row->NegateButton()->text(), c.negated ? "-" : "+") << c.text;
    ASSERT_EQ(row->KindList()->count(), static_cast<int>(editor.OfferedKinds().size())) << c.text;
    for (int i = 0; i < row->KindList()->count(); ++i)
      EXPECT_EQ(row->KindList()->itemText(i).toStdString(),
                GetHLCaption(editor.OfferedKinds()[static_cast<size_t>(i)], c.negated))
          << c.text << " entry " << i;
  }
}

// Without apply mode a change raises OnChange at once. While the editor is busy the change is
// remembered and raises OnApply, and leaving the busy state runs OnChange for all that was held.
TEST_F(EditorTest, ImmediateModeDefersChangesWhileBusy) {
  WHLGuiColMan editor;
  Events events(editor);
  editor.AddConditionRow();
  EXPECT_EQ(events.change, 1);
  EXPECT_EQ(events.apply, 0);
  // A recalculating host: a change meanwhile is held and raises OnApply;
  // clearing busy runs it once.
  editor.SetBusy(true);
  editor.ConditionRowAt(0)->ChooseEntry(EntryOf(editor, 2));
  editor.ConditionRowAt(0)->NegateClick();
  EXPECT_EQ(events.change, 1);
  // OnApply comes once for each held change, here the new kind and the negation.
  EXPECT_EQ(events.apply, 2);
  EXPECT_FALSE(editor.HasPendingChanges()); // only apply mode shows pending
  editor.SetBusy(false);
  // The two held changes are merged into a single OnChange.
  EXPECT_EQ(events.change, 2);
  editor.SetBusy(true);
  editor.SetBusy(false);
  // Leaving the busy state with nothing held raises nothing.
  EXPECT_EQ(events.change, 2);
  EXPECT_FALSE(editor.ApplyButton()->isVisibleTo(&editor));
}

TEST_F(EditorTest, AHostThatSetsBusyAroundItsWorkSeesAddTwice) {
  // Add marks a change pending before it runs the handler, so the host's
  // own busy-off runs it once more.
  WHLGuiColMan editor;
  Events events(editor);
  // The handler acts as a host that marks itself busy during its work, so each OnChange comes with
  // a busy-off inside it.
  events.onChange = [&] {
    editor.SetBusy(true);
    editor.SetBusy(false);
  };
  editor.AddConditionRow();
  // The first event finds the change still pending, and the busy-off inside the handler raises the
  // second. The handler then runs again, but nothing is pending any more, so it stops at 2.
  EXPECT_EQ(events.change, 2);
  editor.ConditionRowAt(0)->ChooseEntry(EntryOf(editor, 2));
  // Choosing a kind leaves nothing pending while the handler runs, so the same host sees it once.
  EXPECT_EQ(events.change, 3);
}

// In apply mode changes collect until the button is clicked. OnApply still tells the host about
// each of them, while OnChange waits.
TEST_F(EditorTest, ApplyModeWaitsForTheApplyButton) {
  WHLGuiColMan editor;
  // isVisible is true just when the parents are shown as well, so the editor has to be on screen
  // before the button is checked.
  editor.show();
  editor.SetApplyMode(true);
  Events events(editor);
  EXPECT_TRUE(editor.ApplyButton()->isVisible());
  EXPECT_FALSE(editor.ApplyButton()->isEnabled());
  editor.AddConditionRow();
  editor.ConditionRowAt(0)->ChooseEntry(EntryOf(editor, 2));
  EXPECT_EQ(events.change, 0);
  EXPECT_EQ(events.apply, 2);
  EXPECT_TRUE(editor.HasPendingChanges());
  EXPECT_TRUE(editor.ApplyButton()->isEnabled());
  EXPECT_EQ(editor.ApplyButton()->palette().color(QPalette::ButtonText), QColor(Qt::red));
  // In immediate mode this call would run the held changes; here they must wait for the click.
  editor.SetBusy(false); // ignored in apply mode
  EXPECT_EQ(events.change, 0);
  editor.ApplyClick();
  EXPECT_EQ(events.change, 1);
  // The click raises one OnChange for both changes and one more OnApply, so the host also learns
  // that nothing is pending any more.
  EXPECT_EQ(events.apply, 3);
  EXPECT_FALSE(editor.HasPendingChanges());
  EXPECT_EQ(editor.ApplyButton()->palette().color(QPalette::ButtonText), QColor(Qt::black));
  editor.SetApplyMode(false);
  EXPECT_FALSE(editor.ApplyButton()->isVisible());
}

TEST_F(EditorTest, NothingFiresWithoutAHost) {
  WHLGuiColMan editor;
  int applies = 0;
  // Just OnApply is connected. With no handler on OnChange there is no host to recalculate, so a
  // change made while busy must not raise OnApply either.
  QObject::connect(&editor, &WHLGuiMan::OnApply, [&] { ++applies; });
  editor.SetBusy(true);
  editor.AddConditionRow();
  EXPECT_EQ(applies, 0);
}

} // namespace
