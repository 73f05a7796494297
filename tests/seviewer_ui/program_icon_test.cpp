// The program's icon: every window of both programs carries it, and the two
// About boxes show it where the program's picture belongs.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "seviewer/ui/se_about_box.h"
#include "tests/ui/qt_app.h"
#include "ui/dialogs/about_box.h"
#include "ui/window/main_window.h"
#include "ui/window/viewer_profile.h"

namespace {

// Compares the icon pictures in the program's resources with what the application, a main window
// and the two About boxes show, both sides converted to one pixel format because QImage equality
// depends on the format too.
QImage IconFile(int size) {
  return QImage(QStringLiteral(":/icons/hicolor/%1x%1/apps/example.tarnwick.Quillomar.png").arg(size))
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Shown(const QWidget& box) {
  const auto* label = box.findChild<QLabel*>(QStringLiteral("ProgramIcon"));
  // A missing label gives a null image, which differs from a loaded icon, so the comparison fails
  // without a crash.
  if (label == nullptr) return {};
  return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(ProgramIcon, EveryWindowAndBothAboutBoxes) {
  TestApp();
  WTestEnvironment env;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    // Two null images compare equal, so a missing resource has to stop the test here.
    ASSERT_FALSE(IconFile(size).isNull());
    EXPECT_EQ(QApplication::windowIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              IconFile(size));
  }
  TDiziAppForm window(WViewerProfile::Quillomar(), {});
  EXPECT_EQ(window.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), IconFile(32));
  TAboutBox about;
  EXPECT_EQ(Shown(about), IconFile(48));
  TSEAboutBox seAbout;
  EXPECT_EQ(Shown(seAbout), IconFile(32));
}

} // namespace
