/*
 * A dialog built wholly in its constructor that keeps only the Questions link.
 */
#pragma once
// The self-viewing viewer's About box.
#include <QDialog>

class TURLLabel;

class TSEAboutBox : public QDialog {
  Q_OBJECT
public:
  explicit TSEAboutBox(QWidget* parent = nullptr);
  TURLLabel* QuestionsLink() const { return questions_; }

private:
  TURLLabel* questions_;
};
