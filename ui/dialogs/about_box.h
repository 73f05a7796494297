#pragma once
// "About": the product, its version and build, and links to the maker's
// web site, support and suggestion mail, and the two mailing lists.
#include <QDialog>

class QLabel;

class TAboutBox : public QDialog {
  Q_OBJECT
public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QLabel* Build = nullptr;
  // The link labels in the order shown: web site, support, suggestions,
  // announcements list, Quillomar list.
  QLabel* Links[5] = {};
  // What a click on link n opens (the tests and the labels share it).
  void OpenLink(int n);
};
