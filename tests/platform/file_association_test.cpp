// The GEDCOM association: the prompt's answers and the keys they write, the
// desktop's default as xdg-mime reads it, and dislink undoing it, all in
// temporary XDG folders.
#include "platform/file_association.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/desktop_association.h"
#include "platform/install_layout.h"
#include "platform/registry_store.h"
#include "platform/user_dirs.h"
#include "tests/support/process_limits.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

struct RunResult {
  int status = -1;
  std::string out;
};

// Test-only: runs a command line and collects its standard output.
RunResult RunCommand(const std::string& command) {
  RunResult r;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return r;
  std::array<char, 512> buffer{};
  size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0) r.out.append(buffer.data(), n);
  const int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

class FileAssociationTest : public ::testing::Test {
protected:
  qmtest::ScratchDir dir{"qm-assoc"};
  fs::path config = dir.Path() / "config";
  fs::path data = dir.Path() / "data";
  // A build tree's bin/ and an installed tree under a prefix (its data
  // folder is what makes it one).
  fs::path program = dir.Path() / "bin";
  fs::path installed = dir.Path() / "usr" / "bin";
  // The desktop's system data folder, where a package's entry would be; its
  // MIME database is the system's.
  fs::path system = dir.Path() / "share";

  void SetUp() override {
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_DATA_DIRS", system.c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
    fs::create_directories(system);
    fs::create_directory_symlink("/usr/share/mime", system / "mime");
    // Stand-in viewers: xdg-mime only names a default whose program exists.
    for (const fs::path& folder : {program, installed}) {
      WriteText(folder / "quillomar", "#!/bin/sh\nexit 0\n");
      ::chmod((folder / "quillomar").c_str(), 0755);
    }
    fs::create_directories(installed.parent_path() / "share" / "quillomar");
    // What a build tree holds besides: the stub beside the viewer, and the
    // manual copied into a data folder beside bin/.
    WriteText(program / "qmse", "stub");
    fs::create_directories(program.parent_path() / "share" / "quillomar" / "manual");
    WriteText(dir.Path() / "family.ged", "0 HEAD\n1 CHAR ASCII\n0 TRLR\n");
  }

  WAssociationOutcome Register(WAssociationAnswer answer, int* asked = nullptr, const fs::path* from = nullptr) {
    WRegistryStore store(WRegistryStore::DefaultPath());
    return RegisterGedcomAssociation(store, ViewerCopyIn(from ? *from : program), [&] {
      if (asked) ++*asked;
      return answer;
    });
  }
  WAssociationOutcome RegisterInstalled(WAssociationAnswer answer, int* asked = nullptr) {
    return Register(answer, asked, &installed);
  }
  // What the package puts in the system data folder.
  void InstallPackageEntry() {
    WriteText(system / "applications" / kPackageDesktopFile,
              "[Desktop Entry]\nType=Application\nName=Quillomar\nExec=" + (installed / "quillomar").string() +
                  " %f\nMimeType=application/x-gedcom;\n");
  }
  // Another GEDCOM viewer, the default the system's own list names.
  void InstallOtherViewerAsTheSystemDefault() {
    WriteText(system / "applications" / "other-viewer.desktop",
              "[Desktop Entry]\nType=Application\nName=Other\nExec=" + (program / "quillomar").string() +
                  " %f\nMimeType=application/x-gedcom;\n");
    WriteText(system / "applications" / "mimeapps.list",
              "[Default Applications]\napplication/x-gedcom=other-viewer.desktop;\n");
  }
  // The desktop's index of the system's entries, as the package's install
  // refreshes it.
  void IndexSystemEntries() {
    RunCommand("update-desktop-database " + (system / "applications").string() + " 2>/dev/null");
  }
  // What GLib's lookup, which the file managers use, answers for GEDCOM
  // files; empty when it names no default.
  static std::string GioDefault() {
    // The type stands in quotes of the locale's own: curly ones in a UTF-8
    // locale, "?" in the C locale a bare system starts in.
    const std::string out = RunCommand("gio mime application/x-gedcom 2>/dev/null").out;
    const std::string lead = "Default application for ";
    const size_t type = out.find("application/x-gedcom");
    if (out.rfind(lead, 0) != 0 || type == std::string::npos) return {};
    const size_t start = out.find(": ", type);
    const size_t end = out.find('\n');
    if (start == std::string::npos || start > end) return {};
    return out.substr(start + 2, end - start - 2);
  }
  static std::string OpenCommand() {
    return WRegistryStore(WRegistryStore::DefaultPath())
        .ReadString(WRegRoot::ClassesRoot, "\\Quillomar.GED\\Shell\\Open\\command");
  }
  static std::string Quoted(const fs::path& folder) { return "\"" + (folder / "quillomar").string() + "\" \"%1\""; }
  std::string DefaultForGedFile() {
    const std::string type = Trim(RunCommand("xdg-mime query filetype " + (dir.Path() / "family.ged").string()).out);
    EXPECT_EQ(type, kGedcomMimeType);
    return Trim(RunCommand("xdg-mime query default " + type).out);
  }
  RunResult Dislink(const std::string& arguments = "") {
    return RunCommand(std::string(QM_DISLINK_PATH) + arguments + " 2>" + (dir.Path() / "stderr").string());
  }
  std::string Stderr() { return ReadText(dir.Path() / "stderr"); }
};

TEST_F(FileAssociationTest, AnswersNoAndCancelWriteNothing) {
  WAssociationOutcome no = Register(WAssociationAnswer::No);
  EXPECT_TRUE(no.Asked);
  EXPECT_TRUE(no.StopChecking);
  WAssociationOutcome cancel = Register(WAssociationAnswer::Cancel);
  EXPECT_TRUE(cancel.Asked);
  EXPECT_FALSE(cancel.StopChecking);
  EXPECT_TRUE(no.Error.empty() && cancel.Error.empty());
  EXPECT_FALSE(fs::exists(WRegistryStore::DefaultPath()));
  EXPECT_FALSE(fs::exists(UserMimeAppsPath()));
  EXPECT_FALSE(fs::exists(ViewerDesktopEntryPath()));
}

TEST_F(FileAssociationTest, YesWritesTheKeysFromTheProgramFolder) {
  int asked = 0;
  EXPECT_TRUE(Register(WAssociationAnswer::Yes, &asked).Error.empty());
  WRegistryStore store(WRegistryStore::DefaultPath());
  EXPECT_EQ(store.ReadString(WRegRoot::ClassesRoot, "\\.ged"), "Quillomar.GED");
  EXPECT_EQ(store.ReadString(WRegRoot::ClassesRoot, "\\Quillomar.GED\\Shell\\Open\\command"),
            "\"" + program.string() + "/quillomar\" \"%1\"");
  EXPECT_EQ(store.ReadString(WRegRoot::ClassesRoot, "\\Quillomar.GED\\DefaultIcon"),
            "\"" + program.string() + "/quillomar,1\"");
  // No PAF program registered: no verb.
  EXPECT_FALSE(store.KeyExists(WRegRoot::ClassesRoot, "\\PersonalAncestralFile"));

  // The desktop entry starts this copy and shows its icon.
  const std::string entry = ReadText(ViewerDesktopEntryPath());
  EXPECT_NE(entry.find("Exec=" + program.string() + "/quillomar %f\n"), std::string::npos) << entry;
  const fs::path icon = ProgramIconPath(program);
  EXPECT_TRUE(fs::is_regular_file(icon)) << icon;
  EXPECT_NE(entry.find("Icon=" + icon.string() + "\n"), std::string::npos) << entry;
  // GEDCOM is the system's type: the MIME package adds only the others.
  const std::string mime = ReadText(ViewerMimePackagePath());
  EXPECT_EQ(mime.find("x-gedcom"), std::string::npos) << mime;
  EXPECT_NE(mime.find("application/x-paf"), std::string::npos) << mime;

  // Associated already: no question; the PAF verb joins once the PAF
  // program is registered.
  store.CreateKey(WRegRoot::ClassesRoot, "\\PersonalAncestralFile\\Shell\\Open\\command");
  EXPECT_TRUE(Register(WAssociationAnswer::No, &asked).Error.empty());
  EXPECT_EQ(asked, 1);
  WRegistryStore after(WRegistryStore::DefaultPath());
  EXPECT_EQ(after.ReadString(WRegRoot::ClassesRoot, "\\PersonalAncestralFile\\Shell\\View with Quillomar\\command"),
            Quoted(program));
}

TEST_F(FileAssociationTest, AnInstalledCopyWithItsPackageOnlyMakesThePackageEntryTheDefault) {
  InstallPackageEntry();
  InstallOtherViewerAsTheSystemDefault();
  int asked = 0;
  ASSERT_TRUE(RegisterInstalled(WAssociationAnswer::Yes, &asked).Error.empty());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(DefaultForGedFile(), kPackageDesktopFile);
  EXPECT_EQ(ReadText(UserMimeAppsPath()), "[Default Applications]\napplication/x-gedcom=" +
                                              std::string(kPackageDesktopFile) + ";\n");
  EXPECT_FALSE(fs::exists(ViewerDesktopEntryPath()));
  EXPECT_FALSE(fs::exists(ViewerMimePackagePath()));
  // The install path is the installed copy's.
  EXPECT_EQ(OpenCommand(), Quoted(installed));

  // A build tree neither takes the association over nor writes an entry:
  // started while associated, and with the key store emptied, when the
  // desktop still opens GEDCOM files with the package's entry and so asks
  // nothing.
  const std::string registry = ReadText(WRegistryStore::DefaultPath());
  const std::string list = ReadText(UserMimeAppsPath());
  asked = 0;
  ASSERT_TRUE(Register(WAssociationAnswer::Yes, &asked).Error.empty());
  EXPECT_EQ(ReadText(WRegistryStore::DefaultPath()), registry);
  WRegistryStore(WRegistryStore::DefaultPath()).WriteString(WRegRoot::ClassesRoot, "\\.ged", "", "");
  const std::string emptied = ReadText(WRegistryStore::DefaultPath());
  ASSERT_TRUE(Register(WAssociationAnswer::Yes, &asked).Error.empty());
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(ReadText(WRegistryStore::DefaultPath()), emptied);
  EXPECT_EQ(ReadText(UserMimeAppsPath()), list);
  EXPECT_FALSE(fs::exists(ViewerDesktopEntryPath()));
}

TEST_F(FileAssociationTest, TheAssociationMovesFromABuildTreeToAnInstalledCopyAndNotBack) {
  ASSERT_TRUE(Register(WAssociationAnswer::Yes).Error.empty());
  ASSERT_EQ(OpenCommand(), Quoted(program));
  // Installed in a prefix the desktop does not search: an entry of its own.
  ASSERT_TRUE(RegisterInstalled(WAssociationAnswer::Cancel).Error.empty());
  EXPECT_EQ(OpenCommand(), Quoted(installed));
  const std::string entry = ReadText(ViewerDesktopEntryPath());
  EXPECT_NE(entry.find("Exec=" + installed.string() + "/quillomar %f\n"), std::string::npos) << entry;
  EXPECT_EQ(DefaultForGedFile(), kViewerDesktopFile);
  // The build tree started again leaves the installed copy's association.
  ASSERT_TRUE(Register(WAssociationAnswer::Cancel).Error.empty());
  EXPECT_EQ(OpenCommand(), Quoted(installed));
  EXPECT_EQ(ReadText(ViewerDesktopEntryPath()), entry);

  // Once the package's entry is there, the installed copy makes it the
  // default in place of the entry of its own.
  InstallPackageEntry();
  ASSERT_TRUE(RegisterInstalled(WAssociationAnswer::Cancel).Error.empty());
  EXPECT_EQ(DefaultForGedFile(), kPackageDesktopFile);
  EXPECT_EQ(ReadText(UserMimeAppsPath()), "[Default Applications]\napplication/x-gedcom=" +
                                              std::string(kPackageDesktopFile) + ";" + kViewerDesktopFile + ";\n");
}

// An installed copy whose program was removed (its prefix and data left
// behind) can no longer open a file: a build tree started then takes the
// association over, as from no copy at all.
TEST_F(FileAssociationTest, AnInstalledCopyWhoseProgramIsGoneGivesTheAssociationUp) {
  ASSERT_TRUE(RegisterInstalled(WAssociationAnswer::Yes).Error.empty());
  ASSERT_EQ(OpenCommand(), Quoted(installed));
  fs::remove(installed / "quillomar");
  ASSERT_TRUE(Register(WAssociationAnswer::Cancel).Error.empty());
  EXPECT_EQ(OpenCommand(), Quoted(program));
  const std::string entry = ReadText(ViewerDesktopEntryPath());
  EXPECT_NE(entry.find("Exec=" + program.string() + "/quillomar %f\n"), std::string::npos) << entry;
}

// Each desktop file that may stand for Quillomar as the default viewer of
// GEDCOM files is taken out of the user's list by dislink: the entry a copy
// writes and the package's.
TEST_F(FileAssociationTest, DislinkTakesEachOfOurEntriesOutOfTheDefaults) {
  for (const std::string& desktop : {std::string(kViewerDesktopFile), std::string(kPackageDesktopFile)}) {
    SCOPED_TRACE(desktop);
    WriteText(UserMimeAppsPath(), "[Default Applications]\ntext/html=browser.desktop;\napplication/x-gedcom=" +
                                      desktop + ";other-viewer.desktop;\n");
    const RunResult r = Dislink();
    EXPECT_EQ(r.status, 0) << Stderr();
    EXPECT_NE(r.out.find("Removed " + desktop + " as the default for application/x-gedcom from " +
                         UserMimeAppsPath().string()),
              std::string::npos)
        << r.out;
    EXPECT_EQ(ReadText(UserMimeAppsPath()), "[Default Applications]\ntext/html=browser.desktop;\n"
                                            "application/x-gedcom=other-viewer.desktop;\n");
  }
}

TEST_F(FileAssociationTest, DislinkRemovesAnEntryWhoseProgramIsGone) {
  ASSERT_TRUE(Register(WAssociationAnswer::Yes).Error.empty());
  ASSERT_TRUE(fs::exists(ViewerDesktopEntryPath()));
  fs::remove_all(program); // the build tree deleted
  const RunResult r = Dislink();
  EXPECT_EQ(r.status, 0) << Stderr();
  EXPECT_NE(r.out.find("Removed " + ViewerDesktopEntryPath().string() + ": its program " + program.string() +
                       "/quillomar no longer exists\n"),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(fs::exists(ViewerDesktopEntryPath()));
  EXPECT_EQ(Dislink().out, "Nothing to undo: Quillomar is not associated with GEDCOM files.\n");
}

TEST_F(FileAssociationTest, DislinkKeepsAnEntryThatStartsTheViewerFromThePath) {
  // Entries naming the program as the shell finds it: there is no file
  // "quillomar" in dislink's working folder, yet the entry works. One the
  // user made by hand, and one the viewer wrote whose Exec the user then
  // changed to the bare name.
  const std::string entry =
      "[Desktop Entry]\nType=Application\nName=Quillomar\nExec=quillomar %f\nMimeType=application/x-gedcom;\n";
  for (const std::string& text : {entry, entry + "X-Quillomar-Written-By=quillomar\n"}) {
    WriteText(ViewerDesktopEntryPath(), text);
    const RunResult r = Dislink();
    EXPECT_EQ(r.status, 0) << Stderr();
    EXPECT_EQ(r.out.find("no longer exists"), std::string::npos) << r.out;
    EXPECT_EQ(ReadText(ViewerDesktopEntryPath()), text);
  }
}

TEST_F(FileAssociationTest, AFailedWriteIsReportedWithItsReason) {
  const std::string head = "Unable to write to " + WRegistryStore::DefaultPath().string() + ": ";
  {
    // A folder where the key store should be: it cannot be read, so it is
    // never replaced.
    fs::create_directories(WRegistryStore::DefaultPath() / "x");
    const WAssociationOutcome outcome = Register(WAssociationAnswer::Yes);
    EXPECT_TRUE(outcome.Asked);
    // The reason follows the file's name.
    EXPECT_EQ(outcome.Error.rfind(head, 0), 0u) << outcome.Error;
    EXPECT_GT(outcome.Error.size(), head.size()) << outcome.Error;
    fs::remove_all(WRegistryStore::DefaultPath());
  }
  {
    // A disk that takes no more bytes: the system's own words for it.
    WAssociationOutcome outcome;
    {
      const qmtest::ScopedFileSizeLimit full(0);
      outcome = Register(WAssociationAnswer::Yes);
    }
    EXPECT_TRUE(outcome.Asked);
    EXPECT_EQ(outcome.Error, head + "File too large");
    EXPECT_FALSE(fs::exists(WRegistryStore::DefaultPath()));
  }
}

TEST_F(FileAssociationTest, DesktopRoundTripWithDislink) {
  const std::string others = "[Default Applications]\n"
                             "text/html=browser.desktop;\n"
                             "application/x-gedcom=other-viewer.desktop;\n"
                             "\n[Added Associations]\nimage/png=viewer.desktop;\n";
  WriteText(UserMimeAppsPath(), others);
  // The other viewer is installed, so that it is the default again once
  // Quillomar stops being it.
  WriteText(data / "applications" / "other-viewer.desktop",
            "[Desktop Entry]\nType=Application\nName=Other\nExec=" + (program / "quillomar").string() +
                " %f\nMimeType=application/x-gedcom;\n");

  ASSERT_TRUE(Register(WAssociationAnswer::Yes).Error.empty());
  EXPECT_EQ(DefaultForGedFile(), "quillomar.desktop");
  const std::string afterYes = ReadText(UserMimeAppsPath());
  EXPECT_EQ(afterYes, "[Default Applications]\n"
                      "text/html=browser.desktop;\n"
                      "application/x-gedcom=quillomar.desktop;other-viewer.desktop;\n"
                      "\n[Added Associations]\nimage/png=viewer.desktop;\n");
  EXPECT_NE(ReadText(ViewerDesktopEntryPath()).find("Exec=" + program.string() + "/quillomar %f\n"),
            std::string::npos);
  // Started again while associated, it asks nothing and changes nothing.
  int asked = 0;
  ASSERT_TRUE(Register(WAssociationAnswer::Yes, &asked).Error.empty());
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(ReadText(UserMimeAppsPath()), afterYes);

  const RunResult first = Dislink();
  EXPECT_EQ(first.status, 0) << Stderr();
  EXPECT_NE(first.out.find("Emptied the file type of .ged"), std::string::npos) << first.out;
  EXPECT_EQ(DefaultForGedFile(), "other-viewer.desktop");
  // Quillomar's entry is taken off both of its types; the other viewer's
  // lines stay as they were.
  const std::string withRemoval = others + "\n[Removed Associations]\napplication/x-gedcom=quillomar.desktop;\n"
                                           "application/x-paf=quillomar.desktop;\n";
  EXPECT_EQ(ReadText(UserMimeAppsPath()), withRemoval);
  WRegistryStore store(WRegistryStore::DefaultPath());
  EXPECT_EQ(store.ReadString(WRegRoot::ClassesRoot, "\\.ged"), "");
  // The file type itself stays, with its open command and icon, and so do
  // the desktop entry and the MIME type that stand for it on the desktop.
  EXPECT_TRUE(store.KeyExists(WRegRoot::ClassesRoot, "\\Quillomar.GED\\Shell\\Open\\command"));
  EXPECT_TRUE(store.KeyExists(WRegRoot::ClassesRoot, "\\Quillomar.GED\\DefaultIcon"));
  EXPECT_TRUE(fs::exists(ViewerDesktopEntryPath()));
  EXPECT_TRUE(fs::exists(ViewerMimePackagePath()));
  EXPECT_EQ(Trim(RunCommand("xdg-mime query filetype " + (dir.Path() / "family.ged").string()).out), kGedcomMimeType);

  const std::string registry = ReadText(WRegistryStore::DefaultPath());
  const RunResult second = Dislink();
  EXPECT_EQ(second.status, 0) << Stderr();
  EXPECT_EQ(second.out, "Nothing to undo: Quillomar is not associated with GEDCOM files.\n");
  EXPECT_EQ(ReadText(UserMimeAppsPath()), withRemoval);
  EXPECT_EQ(ReadText(WRegistryStore::DefaultPath()), registry);
}

// The question comes only when the desktop's own answer for GEDCOM files
// is not Quillomar; that answer is checked against GLib's lookup, which the
// file managers use.
TEST_F(FileAssociationTest, AskedOnlyWhenTheDesktopDoesNotOpenGedcomFilesHere) {
  const std::string package = kPackageDesktopFile;
  const struct {
    const char* Desktop;
    std::function<void()> Set;
    std::string Answer;
  } cases[] = {
      {"nothing opens GEDCOM files", [] {}, ""},
      {"the package's entry alone names the type",
       [this] {
         InstallPackageEntry();
         IndexSystemEntries();
       },
       package},
      {"the system cache lists the package's entry",
       [&] {
         InstallPackageEntry();
         InstallOtherViewerAsTheSystemDefault();
         fs::remove(system / "applications" / "mimeapps.list");
         WriteText(system / "applications" / "mimeinfo.cache",
                   "[MIME Cache]\napplication/x-gedcom=" + package + ";other-viewer.desktop;\n");
       },
       package},
      {"another viewer is the system's default",
       [this] {
         InstallPackageEntry();
         InstallOtherViewerAsTheSystemDefault();
         IndexSystemEntries();
       },
       "other-viewer.desktop"},
      {"the user's list names the package's entry before the system's default",
       [&] {
         InstallPackageEntry();
         InstallOtherViewerAsTheSystemDefault();
         IndexSystemEntries();
         WriteText(UserMimeAppsPath(), "[Default Applications]\napplication/x-gedcom=" + package + ";\n");
       },
       package},
      {"the user took the package's entry off the type",
       [&] {
         InstallPackageEntry();
         IndexSystemEntries();
         WriteText(UserMimeAppsPath(), "[Removed Associations]\napplication/x-gedcom=" + package + ";\n");
       },
       ""},
      {"the package's entry whose program is missing",
       [&] {
         WriteText(system / "applications" / kPackageDesktopFile,
                   "[Desktop Entry]\nType=Application\nName=Quillomar\nExec=quillomar-gone %f\n"
                   "TryExec=quillomar-gone\nMimeType=application/x-gedcom;\n");
         IndexSystemEntries();
       },
       ""},
      {"a default that is not installed gives way",
       [&] {
         InstallPackageEntry();
         IndexSystemEntries();
         WriteText(UserMimeAppsPath(), "[Default Applications]\napplication/x-gedcom=gone.desktop;\n");
       },
       package},
  };
  for (const auto& c : cases) {
    for (const fs::path& folder : {config, data, system / "applications"}) fs::remove_all(folder);
    c.Set();
    EXPECT_EQ(DesktopDefaultApplication(kGedcomMimeType), c.Answer) << c.Desktop;
    EXPECT_EQ(GioDefault(), c.Answer) << c.Desktop;
    int asked = 0;
    ASSERT_TRUE(RegisterInstalled(WAssociationAnswer::Cancel, &asked).Error.empty()) << c.Desktop;
    EXPECT_EQ(asked, c.Answer == package ? 0 : 1) << c.Desktop;
  }
}

// dislink takes the package's entry off GEDCOM and PAF files in the user's
// list, so that the desktop no longer opens them with Quillomar, says so
// once, and a later Yes gives the types back.
TEST_F(FileAssociationTest, DislinkTakesThePackagesEntryOffItsTypesAndYesGivesThemBack) {
  WriteText(system / "applications" / kPackageDesktopFile,
            "[Desktop Entry]\nType=Application\nName=Quillomar\nExec=" + (installed / "quillomar").string() +
                " %f\nMimeType=application/x-gedcom;application/x-paf;application/x-tmg;\n");
  IndexSystemEntries();
  ASSERT_EQ(GioDefault(), kPackageDesktopFile);
  const RunResult first = Dislink();
  EXPECT_EQ(first.status, 0) << Stderr();
  const std::string list = UserMimeAppsPath().string();
  EXPECT_EQ(first.out, "Took " + std::string(kPackageDesktopFile) + " off application/x-gedcom in [Removed Associations] of " +
                           list + "\nTook " + kPackageDesktopFile +
                           " off application/x-paf in [Removed Associations] of " + list + "\n");
  const std::string removed = "[Removed Associations]\napplication/x-gedcom=" + std::string(kPackageDesktopFile) +
                              ";\napplication/x-paf=" + kPackageDesktopFile + ";\n";
  EXPECT_EQ(ReadText(UserMimeAppsPath()), removed);
  EXPECT_EQ(GioDefault(), "");
  EXPECT_EQ(DesktopDefaultApplication(kGedcomMimeType), "");
  EXPECT_EQ(DesktopDefaultApplication(kPafMimeType), "");
  EXPECT_EQ(Dislink().out, "Nothing to undo: Quillomar is not associated with GEDCOM files.\n");
  EXPECT_EQ(ReadText(UserMimeAppsPath()), removed);

  // Now the question comes again; a Yes gives both types back.
  int asked = 0;
  ASSERT_TRUE(RegisterInstalled(WAssociationAnswer::Yes, &asked).Error.empty());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ReadText(UserMimeAppsPath()), "[Default Applications]\napplication/x-gedcom=" +
                                              std::string(kPackageDesktopFile) + ";\n");
  EXPECT_EQ(GioDefault(), kPackageDesktopFile);
  EXPECT_EQ(DesktopDefaultApplication(kPafMimeType), kPackageDesktopFile);
}

TEST_F(FileAssociationTest, DislinkRemovesThePafVerbAndKeepsAnotherProgramsType) {
  WRegistryStore store(WRegistryStore::DefaultPath());
  store.WriteString(WRegRoot::ClassesRoot, "\\.ged", "", "Other.GED");
  store.WriteString(WRegRoot::ClassesRoot, "\\PersonalAncestralFile\\Shell\\Open\\command", "", "paf %1");
  store.WriteString(WRegRoot::ClassesRoot, "\\PersonalAncestralFile\\Shell\\View with Quillomar\\command", "", "q");
  const RunResult r = Dislink();
  EXPECT_EQ(r.status, 0) << Stderr();
  EXPECT_EQ(r.out, "Removed the \"View with Quillomar\" command of PAF files\n");
  WRegistryStore after(WRegistryStore::DefaultPath());
  EXPECT_EQ(after.ReadString(WRegRoot::ClassesRoot, "\\.ged"), "Other.GED");
  EXPECT_FALSE(after.KeyExists(WRegRoot::ClassesRoot, "\\PersonalAncestralFile\\Shell\\View with Quillomar"));
  EXPECT_EQ(after.ReadString(WRegRoot::ClassesRoot, "\\PersonalAncestralFile\\Shell\\Open\\command"), "paf %1");
}

TEST_F(FileAssociationTest, DislinkRefusesEveryArgumentAndChangesNothing) {
  ASSERT_TRUE(Register(WAssociationAnswer::Yes).Error.empty());
  const std::string registry = ReadText(WRegistryStore::DefaultPath());
  const std::string list = ReadText(UserMimeAppsPath());
  for (const char* arguments : {" --help", " -h", " x", " ''"}) {
    const RunResult r = Dislink(arguments);
    EXPECT_EQ(r.status, 2) << arguments;
    EXPECT_EQ(r.out, "") << arguments;
    const std::string err = Stderr();
    EXPECT_EQ(err.rfind("usage: dislink", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  EXPECT_EQ(ReadText(WRegistryStore::DefaultPath()), registry);
  EXPECT_EQ(ReadText(UserMimeAppsPath()), list);
}

TEST_F(FileAssociationTest, DislinkFailsLoudly) {
  ASSERT_TRUE(Register(WAssociationAnswer::Yes).Error.empty());
  // Only the default list is left to change, on a disk that takes no more
  // bytes (a size limit of 0, its signal ignored: writes fail with EFBIG).
  WRegistryStore(WRegistryStore::DefaultPath()).WriteString(WRegRoot::ClassesRoot, "\\.ged", "", "");
  const std::string list = ReadText(UserMimeAppsPath());
  const RunResult r = RunCommand("trap '' XFSZ; ulimit -f 0; " + std::string(QM_DISLINK_PATH) + " 2>&1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("dislink: Unable to write to " + UserMimeAppsPath().string()), std::string::npos) << r.out;
  EXPECT_EQ(ReadText(UserMimeAppsPath()), list);
}

// What another program left under a name the association writes beside
// its files (a link to a file of the user's, or a file of its own) is never
// written through; a list that is a link stays one, the user's file it
// points to gets the change, and every file keeps its mode.
TEST_F(FileAssociationTest, WritesNeverFollowAPlantedNameAndKeepLinksAndModes) {
  const fs::path precious = dir.Path() / "precious.txt";
  WriteText(precious, "mine\n");
  const fs::path dotfiles = dir.Path() / "dotfiles" / "mimeapps.list";
  WriteText(dotfiles, "[Default Applications]\ntext/html=browser.desktop;\n");
  ::chmod(dotfiles.c_str(), 0600);
  fs::create_directories(config);
  fs::create_symlink(dotfiles, UserMimeAppsPath());
  for (const fs::path& file : {UserMimeAppsPath(), WRegistryStore::DefaultPath(), ViewerDesktopEntryPath(),
                               ViewerMimePackagePath()}) {
    fs::create_directories(file.parent_path());
    fs::create_symlink(precious, file.string() + ".new");
  }

  ASSERT_TRUE(Register(WAssociationAnswer::Yes).Error.empty());
  EXPECT_EQ(ReadText(precious), "mine\n");
  EXPECT_TRUE(fs::is_symlink(UserMimeAppsPath()));
  EXPECT_NE(ReadText(dotfiles).find("application/x-gedcom=quillomar.desktop;"), std::string::npos);
  EXPECT_EQ(fs::status(dotfiles).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_NE(ReadText(ViewerDesktopEntryPath()).find("[Desktop Entry]"), std::string::npos);

  const RunResult r = Dislink();
  EXPECT_EQ(r.status, 0) << Stderr();
  EXPECT_EQ(ReadText(precious), "mine\n");
  EXPECT_TRUE(fs::is_symlink(UserMimeAppsPath()));
  // The default is gone from the user's file (what dislink takes off the
  // type stands in its own group).
  const std::string after = ReadText(dotfiles);
  const std::size_t defaults = after.find("[Default Applications]");
  ASSERT_NE(defaults, std::string::npos) << after;
  const std::string group = after.substr(defaults, after.find("\n[", defaults) - defaults);
  EXPECT_EQ(group.find("quillomar.desktop"), std::string::npos) << after;
  EXPECT_NE(group.find("text/html=browser.desktop;"), std::string::npos) << after;
  EXPECT_EQ(fs::status(dotfiles).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// dislink removes only an entry it wrote: another program's entry of the
// same name stays though its program is absent, and so does ours when the
// applications folder is a link out of the user's data folder (nothing is
// removed or written there).
TEST_F(FileAssociationTest, DislinkRemovesNothingThatIsNotItsOwn) {
  const fs::path gone = "/media/unmounted-drive/Program Files/Legacy/quillomar";
  const std::string foreign = "[Desktop Entry]\nType=Application\nName=Quillomar Legacy (Wine)\nExec=\"" +
                              gone.string() + "\" %f\nMimeType=application/x-gedcom;\n";
  WriteText(ViewerDesktopEntryPath(), foreign);
  RunResult r = Dislink();
  EXPECT_EQ(r.status, 0) << Stderr();
  EXPECT_EQ(r.out.find("no longer exists"), std::string::npos) << r.out;
  EXPECT_EQ(ReadText(ViewerDesktopEntryPath()), foreign);

  // Our own entry, its program gone, in a folder the data folder links to.
  fs::remove_all(data / "applications");
  ASSERT_TRUE(Register(WAssociationAnswer::Yes).Error.empty());
  const fs::path outside = dir.Path() / "elsewhere" / "applications";
  fs::create_directories(outside.parent_path());
  fs::rename(data / "applications", outside);
  fs::remove(outside / "mimeinfo.cache"); // the cache the registration refreshed
  fs::create_directory_symlink(outside, data / "applications");
  fs::remove_all(program);
  r = Dislink();
  EXPECT_EQ(r.status, 0) << Stderr();
  EXPECT_EQ(r.out.find("no longer exists"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(outside / kViewerDesktopFile));
  EXPECT_FALSE(fs::exists(outside / "mimeinfo.cache"));
}

TEST(DesktopExecLine, QuotesOnlyWhatTheFormatReservesAndReadsBack) {
  const struct {
    const char* Program;
    const char* Exec;
  } cases[] = {
      {"/opt/q/quillomar", "/opt/q/quillomar %f"},
      {"/my apps/q$1/quillomar", "\"/my apps/q\\\\$1/quillomar\" %f"},
      {"/100%/quillomar", "/100%%/quillomar %f"},
      {"/a\\b \"c\"/quillomar", "\"/a\\\\\\\\b \\\\\"c\\\\\"/quillomar\" %f"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DesktopExecLine(c.Program), c.Exec);
    EXPECT_EQ(DesktopExecProgram(c.Exec), fs::path(c.Program)) << c.Exec;
  }
}

} // namespace
