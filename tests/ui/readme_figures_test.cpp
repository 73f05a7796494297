// The figures the README and the manual give a user are the program's own:
// the sample's counts as the status bar shows them, the number of column
// and condition kinds, the rows of conditions and the print dialog's
// reports.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTabWidget>
#include <memory>
#include <string>

#include "model/analysis/attrib_kinds.h"
#include "model/analysis/highlight_consts.h"
#include "model/collection.h"
#include "readers/reader_chooser.h"
#include "tests/ui/qt_app.h"
#include "ui/conditions/condition_editor.h"
#include "ui/dialogs/print_dialog.h"

namespace {

// Phrases from the README and the manual are rebuilt with live counts and must then appear word
// for word in the documents, so a changed count or a reworded sentence fails the test. The counts
// come from the opened sample, from constants and from a print dialog built only to count its
// tabs. Each document is first flattened: tags are removed without leaving a space, then each run
// of whitespace becomes one space, which lets a phrase run over line breaks and markup. Tags go
// first so that the gaps they leave are folded too.
QString Squeezed(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  // Line breaks and markup read as the words they part.
  QString text = QString::fromUtf8(file.readAll());
  text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QString());
  return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// Spells counts from 0 to 10 as the documents do and leaves others in digits: 4 gives "four", 12
// gives "12". The range check also keeps negative or larger numbers from indexing past the eleven
// words.
QString Word(int n) {
  static const char* const words[] = {"zero", "one", "two", "three", "four", "five",
                                      "six", "seven", "eight", "nine", "ten"};
  return n >= 0 && n <= 10 ? QString::fromLatin1(words[n]) : QString::number(n);
}

TEST(ReadmeFigures, AreTheProgramsOwn) {
  WTestEnvironment env;
  std::string reason;
  std::unique_ptr<WABSCollection> sample = OpenCollectionForFile(QM_SOURCE_DIR "/samples/tarnwick.ged", reason);
  // Stops here with the reader's reason, since everything below needs the collection.
  ASSERT_NE(sample, nullptr) << reason;
  ASSERT_TRUE(sample->Open());
  TPrintDlg print;
  // Kind 1 of the conditions is the row's "Select a Condition", no condition.
  const int conditionKinds = HLKindCount - 1;
  // Guards the subtraction above: if kind 1 ever became a real condition, the count would be one
  // too low, and this line would show why.
  EXPECT_EQ(GetHLCaption(1, false), "Select a Condition");

  const QString readme = Squeezed(QStringLiteral(QM_SOURCE_DIR "/README.md"));
  const QString welcome = Squeezed(QStringLiteral(QM_SOURCE_DIR "/docs/manual/welcome.html"));
  const QString contents = Squeezed(QStringLiteral(QM_SOURCE_DIR "/docs/manual/index.html"));
  const struct {
    // A reference to one of the flattened texts above, which must therefore outlive the table.
    const QString& text;
    const char* where;
    // The whole phrase, not the bare number, because a number alone could match elsewhere in the
    // text.
    QString figure;
  } figures[] = {
      {readme, "README", QStringLiteral("(for the sample: I: %1, F: %2, N: %3, S: %4)")
                             .arg(sample->GetIndividualCount())
                             .arg(sample->GetMarriageCount())
                             .arg(sample->GetNoteCount())
                             .arg(sample->GetSourceCount())},
      {readme, "README", QStringLiteral("(\"Columns\" chooses from %1 kinds)").arg(ColumnKindCount)},
      {readme, "README", QStringLiteral("choose one of %1 condition kinds").arg(conditionKinds)},
      {readme, "README", QStringLiteral("a row, up to %1, joined by And / Or").arg(Word(WHLGuiMan::MaxRows))},
      {readme, "README", QStringLiteral("the print dialog with its %1 reports").arg(Word(print.Tabs()->count()))},
      {welcome, "welcome.html", QStringLiteral("(%1 people in %2 families)")
                                    .arg(sample->GetIndividualCount())
                                    .arg(sample->GetMarriageCount())},
      {welcome, "welcome.html", QStringLiteral("up to %1 conditions, from %2 kinds")
                                    .arg(Word(WHLGuiMan::MaxRows))
                                    .arg(conditionKinds)},
      {contents, "index.html", QStringLiteral("the %1 column kinds").arg(ColumnKindCount)},
      {contents, "index.html", QStringLiteral("all %1 kinds").arg(conditionKinds)},
  };
  // EXPECT lets the loop go on after a mismatch, so one run lists every outdated phrase with its
  // document. The match is exact in case, punctuation and single spaces.
  for (const auto& f : figures) EXPECT_TRUE(f.text.contains(f.figure)) << f.where << ": " << f.figure.toStdString();
}

} // namespace
