#pragma once
// Quick help: the first time the user meets a tab, a side panel or a
// feature, a "Quick Help" dialog describes it, once. Each of the 16 topics
// has its own option that turns "F" once it has been shown; the dialog's
// stop box turns all of them off (option DispInitHelp), and the Help
// menu's reset brings them all back. Views, panels and dialogs call
// ShowQuickHelp themselves; a request made while a view is being filled
// waits until the fill has ended.
#include <QString>
#include <vector>

class QWidget;

struct WQuickHelpTopic {
  int Option = 0;      // IH1 .. IH16
  QString Title;
  QString Description; // paragraphs separated by CR LF CR LF
  QString Links;       // "caption|context;caption|context"
};

// What a program changes in the topics: the self-viewing viewer titles
// topic 1 its own way, has no paragraph for TMG users and shows no links
// into the manual.
struct WQuickHelpVariant {
  QString WelcomeTitle = QStringLiteral("Welcome to Quillomar");
  bool TMGParagraph = true;
  bool Links = true;
};

// Builds the table of topics 1-16 (index 0 is topic 1) for a program's
// variant; until it is called the topics are the viewer's own.
const std::vector<WQuickHelpTopic>& BuildQuickHelpTopics(const WQuickHelpVariant& variant = {});
// Topic n, or null outside 1-16.
const WQuickHelpTopic* QuickHelpTopic(int topic);

// Shows topic n modally over the owner when quick help is on and the topic
// has not been shown; afterwards the topic's option is "F" and DispInitHelp
// follows the stop box.
void ShowQuickHelp(int topic, QWidget* owner);
// Every topic and DispInitHelp back to "T".
void ResetQuickHelp();

// While one exists, topics asked for wait, in the order asked; the last to
// end shows them. The window's first show holds them until it has its
// real size and place and its file is read, so the welcome does not stand
// over a window still to be placed (or over the self-viewing splash).
class WQuickHelpHold {
public:
  WQuickHelpHold();
  ~WQuickHelpHold();
  WQuickHelpHold(const WQuickHelpHold&) = delete;
  WQuickHelpHold& operator=(const WQuickHelpHold&) = delete;
};
