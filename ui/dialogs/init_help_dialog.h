#pragma once
// The "Quick Help" dialog: a topic's title and description, its links
// into the user manual, and the box that stops all quick help.
#include <QDialog>
#include <QString>
#include <vector>

class QCheckBox;
class QLabel;
class QScrollArea;

// One entry of a links text ("caption|context;caption|context").
struct WHelpLink {
  QString Caption;
  int Context = 0;
};
// The entries of a links text, at most 10; an entry without "|" or with a
// context that is not a number opens the manual's contents (context 0).
std::vector<WHelpLink> ParseHelpLinks(const QString& links);

class TInitHelpDialog : public QDialog {
  Q_OBJECT
public:
  // Without links (a program without the manual) the "User Manual Links"
  // caption and box are hidden.
  TInitHelpDialog(QWidget* owner, const QString& links, const QString& description, const QString& title);

  bool StopRequested() const { return stop_; }
  // The link labels in order.
  const std::vector<QLabel*>& LinkLabels() const { return links_; }
  QCheckBox* StopBox() const { return stop_box_; }
  QString Notice() const;
  // Opens the manual at a context; says plainly when it cannot.
  void HelpLinkClick(int context);

private:
  void BuildHelpLinks(const QString& links);
  void CBStopClick();

  QLabel* title_ = nullptr;
  QLabel* description_ = nullptr;
  QLabel* notice_ = nullptr;
  QScrollArea* link_box_ = nullptr;
  QCheckBox* stop_box_ = nullptr;
  std::vector<QLabel*> links_;
  bool stop_ = false;
};
