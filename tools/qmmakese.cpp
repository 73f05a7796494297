// Builds a self-viewing file without a window, with the same builder the
// wizard uses and the qmse stub the wizard uses (beside this tool in a
// build tree, the installed stub otherwise).
//   qmmakese GEDCOM [OUT] [--title T] [--from NAME] [--email E] [--message M]
//            [--first N] [--allow-extract]
// Without OUT the file is built beside the GEDCOM file under the wizard's
// default name ("QM-family.ged.run" for family.ged).
// Exits 0 when the file was built; otherwise prints why and exits 1 (2 for
// a wrong command line). Only a file that the GEDCOM reader opens with at
// least one record is built from, and a failed build leaves no OUT.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "model/collection.h"
#include "output/selfview/qm_make_se.h"
#include "output/selfview/recipient_text.h"
#include "output/selfview/self_viewer_name.h"
#include "platform/errors.h"
#include "platform/fd_io.h"
#include "platform/install_layout.h"
#include "platform/user_dirs.h"
#include "readers/reader_chooser.h"
#include "tools/tool_host.h"

namespace {

// Why the file cannot be the self-viewing file's GEDCOM file, empty when it
// can: it must be a regular file that the GEDCOM reader opens with at least
// one record, so that the recipient has something to see.
std::string RefusalOfSource(const std::string& file) {
  std::string reason;
  const int fd = OpenRegularFileForReading(file, &reason);
  if (fd < 0) return "the GEDCOM file " + file + " cannot be read: " + reason;
  ::close(fd);
  try {
    std::unique_ptr<WABSCollection> c = OpenCollectionForFile(file, reason, FileKindGEDCOM);
    if (!c) return file + ": " + reason;
    if (!c->Open()) return file + ": the reading was cancelled";
    if (c->CheckFileChanged()) return FileChangedText(file);
    if (c->GetIndividualCount() + c->GetMarriageCount() + c->GetNoteCount() + c->GetSourceCount() +
            c->GetRepoCount() + c->GetObjectCount() <= 0)
      return file + " is not a GEDCOM file with any records";
  } catch (const EQMError& e) {
    return e.Message();
  }
  return {};
}

int Usage() {
  std::fprintf(stderr,
               "usage: qmmakese GEDCOM [OUT] [--title T] [--from NAME] [--email E] [--message M]\n"
               "                [--first N] [--allow-extract]\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  std::string title, from, email, message;
  long first = 1;
  bool allowExtract = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (a == "--title") {
      if (!value(title)) return Usage();
    } else if (a == "--from") {
      if (!value(from)) return Usage();
    } else if (a == "--email") {
      if (!value(email)) return Usage();
    } else if (a == "--message") {
      if (!value(message)) return Usage();
    } else if (a == "--first") {
      std::string n;
      if (!value(n)) return Usage();
      char* end = nullptr;
      first = std::strtol(n.c_str(), &end, 10);
      if (n.empty() || *end != 0 || first < 0 || first > 0x7FFFFFFF) return Usage();
    } else if (a == "--allow-extract") {
      allowExtract = true;
    } else if (a.rfind("--", 0) == 0) {
      return Usage();
    } else {
      files.push_back(a);
    }
  }
  if (files.empty() || files.size() > 2) return Usage();
  if (files.size() == 1) files.push_back(DefaultSelfViewerFileName(files[0]));
  const std::filesystem::path gedcom = files[0];
  const std::filesystem::path stub = StubProgramPath(ExecutableDir());
  WToolHost host("qmmakese");
  std::error_code ec;
  if (const std::string refusal = RefusalOfSource(gedcom.string()); !refusal.empty()) {
    std::fprintf(stderr, "qmmakese: %s\n", OneLine(refusal).c_str());
    return 1;
  }
  if (!std::filesystem::is_regular_file(stub, ec)) {
    std::fprintf(stderr, "qmmakese: the qmse stub is missing: %s\n", stub.c_str());
    return 1;
  }
  if (title.empty()) title = gedcom.stem().string();
  // The builder joins message lines with CR LF, as the wizard's memo does.
  std::string joined;
  for (char c : message) {
    if (c == '\n' && (joined.empty() || joined.back() != '\r')) joined += '\r';
    joined += c;
  }
  try {
    WQMMakeSE make;
    make.SetSenderInfo(gedcom.filename().string(), title, from, email, "", "", "", "", joined);
    make.SetViewOptions(static_cast<std::int32_t>(first), allowExtract);
    make.SetSourceFile(gedcom.string());
    make.SetOutputFile(files[1]);
    make.SetStubFile(stub.string());
    std::string lastLine;
    std::string box;
    WSelfViewerReport report;
    report.AddLine = [&lastLine](const std::string& line) { lastLine = line; };
    report.ShowErrorBox = [&box](const std::string& text) { box = text; };
    if (!make.BuildSelfViewer(report)) {
      std::fprintf(stderr, "qmmakese: %s\n", OneLine(box.empty() ? lastLine : box + " (" + lastLine + ")").c_str());
      return 1;
    }
    std::printf("%s\n", lastLine.c_str());
    std::printf("\nText to send with the file:\n\n%s",
                RecipientInstructions(std::filesystem::path(files[1]).filename().string()).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qmmakese: %s\n", e.what());
    return 1;
  }
  return 0;
}
