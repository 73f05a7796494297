// What the viewer takes from the launcher in front of it and from the files
// it carries: the self-viewing file's own path, the fonts the layouts are
// drawn for, and the recipient's help page.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/user_dirs.h"
#include "seviewer/embedded_gedcom.h"
#include "seviewer/ui/se_links.h"
#include "seviewer/ui/se_startup.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/qt_app.h"

namespace fs = std::filesystem;

namespace {

TEST(CarriedFiles, TheLaunchersFileIsTheSelfViewingFileAndIsNotPassedOn) {
  ::setenv(kCarrierVariable, "/home/ann/QM-family.ged.run", 1);
  AdoptCarrierFile();
  EXPECT_EQ(SelfExecutablePath(), fs::path("/home/ann/QM-family.ged.run"));
  EXPECT_EQ(SelfExecutableName(), "QM-family.ged.run");
  EXPECT_EQ(std::getenv(kCarrierVariable), nullptr);
  SetSelfExecutablePath({});
  // Started on its own, the viewer is its own file.
  AdoptCarrierFile();
  EXPECT_EQ(SelfExecutablePath(), fs::path("/proc/self/exe"));
}

TEST(CarriedFiles, LiberationSansStandsInForArialWhereTheSystemHasNone) {
  TestApp();
  qmtest::ScratchDir scratch{"qmfonts"};
  for (const char* face : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"})
    fs::copy_file(fs::path("/usr/share/fonts/truetype/liberation2") / face, scratch.Path() / face);
  ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("Arial"))) << "this system has Arial";
  AddCarriedFonts(scratch.Path());
  EXPECT_TRUE(QFont::substitutes(QStringLiteral("Arial")).contains(QStringLiteral("Liberation Sans"), Qt::CaseInsensitive));
  QFont bold(QStringLiteral("Arial"), 10, QFont::Bold);
  EXPECT_EQ(QFontInfo(bold).family(), QStringLiteral("Liberation Sans"));
  EXPECT_TRUE(QFontInfo(bold).bold());
  QFont::removeSubstitutions(QStringLiteral("Arial"));
}

TEST(CarriedFiles, TheHelpLinkOpensTheCarriedPage) {
  qmtest::ScratchDir scratch{"qmhelp"};
  fs::create_directories(scratch.Path() / "bin");
  SetExecutableDir(scratch.Path() / "bin");
  // Without a carried page: the maker's.
  EXPECT_EQ(RecipientHelpPage(), QUrl(MakerManualPage()));
  fs::create_directories(scratch.Path() / "help");
  std::ofstream(scratch.Path() / "help" / "recipient.html") << "<html></html>";
  const QUrl page = RecipientHelpPage();
  EXPECT_EQ(page, QUrl::fromLocalFile(QString::fromStdString(
                      fs::canonical(scratch.Path() / "help" / "recipient.html").string())));
  SetExecutableDir({});
  // A file address is the program's own to open, never one from a trailer.
  TestApp();
  TURLLabel fixed(QStringLiteral("help.htm"));
  fixed.SetFixedTarget(page);
  EXPECT_EQ(fixed.Target(), page);
  TURLLabel sender(QStringLiteral("web"));
  sender.SetTarget(page);
  EXPECT_FALSE(sender.Target().isValid());
}

} // namespace
