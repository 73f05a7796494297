/*
 * Shows short help texts in a dialog, each until it has been seen once, and keeps that state in
 * the options. ShowQuickHelp checks that a topic is due and hands it to RunAfterFill, whose
 * callback calls ShowNow. ShowNow opens the dialog, or queues the topic in g_after_dialog while
 * another dialog is open or a WQuickHelpHold is alive. ShowWaitingTopics empties that queue when
 * the dialog closes or the last hold ends. The queue, the counters and the topic table are plain
 * globals without locks, so calls belong on the GUI thread.
 */
#include "ui/window/quick_help.h"

#include <exception>

#include <QPointer>
#include <deque>

#include "model/settings.h"
#include "ui/services/after_fill.h"
#include "ui/dialogs/init_help_dialog.h"
#include "ui/services/prompt_service.h"

namespace {

// A macro rather than a constant, because the compiler joins only adjacent string literals.
#define PARA "\r\n\r\n"

// Topic 1's paragraph for TMG users, left out where TMG is not read.
const char kTMGParagraph[] = PARA "For TMG Users:\r\nQuillomar and TMG can not view the same TMG database at the same time.";

std::vector<WQuickHelpTopic> MakeTopics(const WQuickHelpVariant& variant) {
  // The pointers refer to string literals, and the loop below reads them as Latin-1, so a
  // character outside that set would come out wrong. Links holds "caption|number" pairs separated
  // by semicolons.
  struct Row {
    const char* Title;
    const char* Links;
    const char* Text;
  };
  // Row order is part of the design: row i belongs to option IH1 + i, and callers ask for it as
  // topic i + 1. The List tab, for instance, is row 6, topic 7 and option IH1 + 6. Moving a row
  // would attach its text to another topic's option, and a new one needs the 16 changed here, in
  // the loop and in ResetQuickHelp.
  static const Row rows[16] = {
      {"Welcome to Quillomar",
       "Welcome to Quillomar|100;Ordering Quillomar|120;Uninstalling Quillomar|130;Quick Help|140;Main Screen|200",
       "Quillomar is an incredible tool for analyzing your family information.  Quillomar can read GEDCOM and PAF "
       "files." PARA
       "Your file is shown in ten views, one on each tab.  Each view can be copied to the clipboard, printed or "
       "saved to a PDF file." PARA
       "Quillomar only reads your files: nothing in them is ever changed."},
      {"General Tab", "Tabs Overview|999;General Tab|1000",
       "General Tab displays general information, submitter and file details about the genealogy file.  Each "
       "Genealogy file type contains display information." PARA
       "GEDCOM files show the header of the file: the program that wrote it, its version, character set and "
       "dates.\r\nTMG projects show the project's settings and the files it is made of.\r\nPAF files show the "
       "database version and the counts of its records."},
      {"Individual Tab", "Tabs Overview|999;Individual Tab|1100;Active Individual|2070",
       "The Individual Tab displays detailed information about the Active Individual." PARA
       "An event marked in the \"N\" column has a note, one marked in the \"S\" column has sources; select the "
       "event to read them below the grid." PARA
       "Double-click a parent, spouse or child to make that person the Active Individual."},
      {"Family Tab", "Tabs Overview|999;Family Tab|1200;Active Individual|2070",
       "The Family Tab displays the family information of the Active Individual." PARA
       "The children are sorted by their birth dates.  Double-click a husband, wife or child to make that person "
       "the Active Individual."},
      {"Pedigree Tab", "Tabs Overview|999;Pedigree Tab|1300;Active Individual|2070",
       "This Pedigree Tab displays 4 generations of the Active Individual." PARA
       "The siblings and the children of the Active Individual are listed on the left, sorted by their birth "
       "dates.  Double-click anyone in the chart or the lists to make that person the Active Individual."},
      {"Descendants Tab", "Tabs Overview|999;Descendants Tab|1400;Active Individual|2070;Columns|2050",
       "This tab displays the descendants of the Active Individual." PARA
       "An individual with more than one marriage is listed once for each, marked \"[1 of x]\", \"[2 of x]\" and "
       "so on." PARA
       "Use the \"Columns\" button to choose the columns shown.  Double-click a row to make that person the Active "
       "Individual."},
      {"List Tab", "Tabs Overview|999;List Tab|1500;Columns|2050",
       "This tab displays the all individuals in the genealogy file." PARA
       "The number of individuals is shown at the top right.  Click a column title to sort the list by that "
       "column; click it again to reverse the order." PARA
       "Use the \"Columns\" button to choose the columns shown.  Double-click a row to make that person the Active "
       "Individual."},
      {"Highlighted Tab", "Tabs Overview|999;Highlighted Tab|1600;Highlighting Panel|2500;Columns|2050",
       "This tab displays the all individuals in the genealogy file that are highlighted." PARA
       "Highlighting is done with the Highlighting Panel: choose the conditions there and this list shows "
       "everyone who meets them.  Sorting and columns work as on the List tab."},
      {"Islands Tab", "Tabs Overview|999;Islands Tab|1700;What are Islands|3001;Options|2040",
       "This tab displays the Islands found in your genealogy file." PARA
       "An island is a group of individuals joined by parent and spouse links.  The islands are sorted by their "
       "size; the first individual of an island is the first of its members found in the file." PARA
       "In a large file you can choose in the Options to calculate the islands by hand."},
      {"Sources Tab", "Tabs Overview|999;Sources Tab|1800",
       "This tab displays all of the general sources in your genealogy file." PARA
       "Select a source in the upper half to read its details in the lower half.  Click a column title to sort "
       "the sources."},
      {"Internet Tab", "Tabs Overview|999;Internet Tab|1900",
       "The Internet Tab allows you to search the Internet for information about an individual in your genealogy "
       "file." PARA
       "Choose a search service on the left; the names and years of the Active Individual are filled in for you.  "
       "The web browser component must be installed on your computer for this tab to work."},
      {"Self-Viewing GEDCOM Feature", "Creating a Self-Viewing GEDCOM file|2000",
       "Quillomar has the ability to create a Self-Viewing executable from a GEDCOM file." PARA
       "The file it creates holds your GEDCOM file and a viewer, so that you can mail it to relatives who can "
       "browse it without Quillomar.  Only GEDCOM files can be made self-viewing."},
      {"File Search Feature", "File Search Panel|2202",
       "This left side panel is used to search your computer for individuals." PARA
       "Add conditions with the \"Add\" button, choose where to look and press \"Find\".  Without conditions the "
       "search lists the genealogy files it finds."},
      {"Highlighting Panel", "Highlighting Panel|2204;Highlighted Tab|1600",
       "Quillomar allows you to easily highlight individuals in your genealogy data file with this left side "
       "panel." PARA
       "Add up to ten conditions joined by And or Or.  Every individual who meets them is shown in the highlight "
       "colour in every view, and listed on the Highlighted tab."},
      {"Islands Panel", "Islands Panel|2203;Islands Tab|1700;Options|2040",
       "This left side panel is used to view the individuals, families, notes and sources contained in any island "
       "found in the genealogy file." PARA
       "Check the \"Use Islands\" box and select an island: the whole window then shows only the individuals of "
       "that island."},
      {"Directory Panel", "Directory Panel|2201",
       "The side panel to the left is used to quickly locate your genealogy files on your computer." PARA
       "Choose a drive and a directory; the genealogy files in it are listed below.  Click a file to open it."},
  };
  std::vector<WQuickHelpTopic> topics;
  for (int i = 0; i < 16; ++i) {
    WQuickHelpTopic t;
    t.Option = WOptions::IH1 + i;
    t.Title = QString::fromLatin1(rows[i].Title);
    t.Description = QString::fromLatin1(rows[i].Text);
    t.Links = QString::fromLatin1(rows[i].Links);
    topics.push_back(t);
  }
  // Replaces the title in the table, so the first row's own title does not reach the dialog. The
  // TMG paragraph brings its own blank line and can simply be appended.
  topics[0].Title = variant.WelcomeTitle;
  if (variant.TMGParagraph) topics[0].Description += QString::fromLatin1(kTMGParagraph);
  if (!variant.Links)
    for (WQuickHelpTopic& t : topics) t.Links.clear();
  return topics;
}

#undef PARA

// Default values serve until BuildQuickHelpTopics is called; QuickHelpTopic uses them to build the
// table on first need.
WQuickHelpVariant g_variant;
std::vector<WQuickHelpTopic> g_topics;

// Both switches must be on: the general one for quick help and the topic's own.
bool TopicDue(const WQuickHelpTopic& t) {
  return WOptions::GetOptionBool(WOptions::DispInitHelp) && WOptions::GetOptionBool(t.Option);
}

int g_showing = 0; // the topic whose dialog is open, 0 none
// Topics asked for while a quick-help dialog is open come after it.
struct WWaitingTopic {
  int Topic;
  QPointer<QWidget> Owner;
  bool HadOwner;
};
std::deque<WWaitingTopic> g_after_dialog;

// A count rather than a flag, since holds may nest.
int g_holds = 0; // WQuickHelpHold scopes alive
void ShowWaitingTopics();

void ShowNow(int topic, QWidget* owner) {
  const WQuickHelpTopic* t = QuickHelpTopic(topic);
  // Checked again because time may have passed since the request: the topic may have been shown,
  // or quick help stopped, in the meantime.
  if (!t || !TopicDue(*t)) return;
  if (g_holds > 0) {
    // During a hold a topic is queued once, however often it is asked for.
    for (const WWaitingTopic& w : g_after_dialog)
      if (w.Topic == topic) return;
    g_after_dialog.push_back({topic, owner, owner != nullptr});
    return;
  }
  if (g_showing != 0) {
    // The modal dialog runs its own event loop, so requests can arrive while it is open. The topic
    // on screen is dropped. Another may be queued twice, but its option is off after the first
    // showing, so the second copy is passed over.
    if (topic != g_showing) g_after_dialog.push_back({topic, owner, owner != nullptr});
    return;
  }
  {
    // The inner block destroys this dialog before the next waiting one opens. t points into
    // g_topics and is read again after the dialog closes, so the topics must not be rebuilt while
    // it is open.
    TInitHelpDialog dialog(owner, t->Links, t->Description, t->Title);
    g_showing = topic;
    Prompts().RunModal(&dialog);
    g_showing = 0;
    WOptions::SetOptionBool(t->Option, false);
    // A stop request turns the general switch off, and the topics still waiting then fail TopicDue
    // and are discarded one by one.
    WOptions::SetOptionBool(WOptions::DispInitHelp, !dialog.StopRequested());
  }
  ShowWaitingTopics();
}

void ShowWaitingTopics() {
  // ShowNow calls back into this function after its dialog, so the inner call may empty the queue
  // and the outer loop then simply ends. If a hold ends while a dialog is open, nothing happens
  // here until that dialog closes.
  while (!g_after_dialog.empty() && g_showing == 0 && g_holds == 0) {
    // Copied and removed before ShowNow runs, because the nested call works on the same queue.
    const WWaitingTopic next = g_after_dialog.front();
    g_after_dialog.pop_front();
    // An owner closed meanwhile takes its quick help with it.
    if (!next.HadOwner || next.Owner) ShowNow(next.Topic, next.Owner.data());
  }
}

} // namespace

// Replaces the whole table, so pointers obtained earlier from QuickHelpTopic are no longer valid.
const std::vector<WQuickHelpTopic>& BuildQuickHelpTopics(const WQuickHelpVariant& variant) {
  g_variant = variant;
  g_topics = MakeTopics(variant);
  return g_topics;
}

// Topics count from 1; a number outside the table gives null, which the showing functions treat as
// nothing to show.
const WQuickHelpTopic* QuickHelpTopic(int topic) {
  if (g_topics.empty()) BuildQuickHelpTopics(g_variant);
  const auto& topics = g_topics;
  return topic >= 1 && topic <= static_cast<int>(topics.size()) ? &topics[static_cast<size_t>(topic - 1)] : nullptr;
}

void ShowQuickHelp(int topic, QWidget* owner) {
  const WQuickHelpTopic* t = QuickHelpTopic(topic);
  if (!t || !TopicDue(*t)) return;
  // The callback may run after the owner is gone, so it keeps a guarded pointer and notes
  // separately whether there was an owner at all.
  QPointer<QWidget> guarded(owner);
  RunAfterFill([topic, guarded, hadOwner = owner != nullptr] {
    // An owner closed meanwhile takes its quick help with it.
    if (hadOwner && !guarded) return;
    ShowNow(topic, guarded.data());
  });
}

WQuickHelpHold::WQuickHelpHold() { ++g_holds; }

// With two nested holds the inner one only lowers the count from 2 to 1, and the outer one shows
// the topics. After an exception they stay queued until a later hold ends or a later quick-help
// dialog closes.
WQuickHelpHold::~WQuickHelpHold() {
  if (--g_holds > 0) return;
  // Ended by an error: the error is shown first, the topics another time.
  if (std::uncaught_exceptions() > 0) return;
  ShowWaitingTopics();
}

// Makes each topic due again. The result of QuickHelpTopic is used without a null check, which
// relies on the table having 16 topics; the first call builds it if needed.
void ResetQuickHelp() {
  for (int topic = 1; topic <= 16; ++topic) WOptions::SetOptionBool(QuickHelpTopic(topic)->Option, true);
  WOptions::SetOptionBool(WOptions::DispInitHelp, true);
}
