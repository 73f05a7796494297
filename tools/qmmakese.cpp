// Builds a self-viewing file without a window, with the same builder the
// wizard uses and the qmse stub the wizard uses (beside this tool in a
// build tree, the installed stub otherwise).
//   qmmakese GEDCOM [OUT] [--title T] [--from NAME] [--email E] [--message M]
//            [--first N] [--allow-extract]
// Without OUT the file is built beside the GEDCOM file under the wizard's
// default name ("QM-family.ged.run" for family.ged). "--help" and
// "--version" answer on standard output with status 0; "--" ends the
// options, and any other argument that starts with "-" before it is refused.
// Exits 0 when the file was built; otherwise prints why and exits 1 (2 for
// a wrong command line, a --first past the file's individuals included).
// Only a file that the GEDCOM reader opens with at least one record is
// built from, and a failed build leaves no OUT.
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
std::string RefusalOfSource(const std::string& file, long& individuals) {
  std::string reason;
  const int fd = OpenRegularFileForReading(file, &reason);
  if (fd < 0) return "the GEDCOM file " + file + " cannot be read: " + reason;
  ::close(fd);
  try {
    std::unique_ptr<WABSCollection> c = OpenCollectionForFile(file, reason, FileKindGEDCOM);
    if (!c) return file + ": " + reason;
    if (!c->Open()) return file + ": the reading was cancelled";
    if (c->CheckFileChanged()) return FileChangedText(file);
    individuals = c->GetIndividualCount();
    if (c->GetIndividualCount() + c->GetMarriageCount() + c->GetNoteCount() + c->GetSourceCount() +
            c->GetRepoCount() + c->GetObjectCount() <= 0)
      return file + " is not a GEDCOM file with any records";
  } catch (const EQMError& e) {
    return e.Message();
  }
  return {};
}

const char* const kUsage =
    "usage: qmmakese GEDCOM [OUT] [--title T] [--from NAME] [--email E] [--message M]\n"
    "                [--first N] [--allow-extract]\n";

int Usage() {
  std::fprintf(stderr, "%s", kUsage);
  return 2;
}

int Help() {
  std::printf("%s"
              "Builds a self-viewing file from a GEDCOM file: the qmse viewer with the file inside,\n"
              "to send to someone who has no genealogy program. Without OUT it is built beside the\n"
              "GEDCOM file as QM-<file name>.run. A file whose name begins with \"-\" goes after \"--\".\n"
              "  --title T        the title the recipient sees (the GEDCOM file's name without its extension)\n"
              "  --from NAME      the sender's name, shown on the Sender tab\n"
              "  --email E        the sender's e-mail address\n"
              "  --message M      the message to the recipient\n"
              "  --first N        the number of the individual shown first (1 by default)\n"
              "  --allow-extract  let the recipient save the GEDCOM file out of it\n"
              "  --help           show this help and exit\n"
              "  --version        show the version and exit\n",
              kUsage);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

// The builder's error box on one line, without saying the output's name
// twice: its reason (the box's last line) often starts with that name.
std::string OneLineFailure(const std::string& box, const std::string& lastLine, const std::string& output) {
  if (box.empty()) return OneLine(lastLine);
  std::string text = box;
  const std::string named = output + "\r" + output + ": ";
  if (const std::size_t at = text.rfind(named); at != std::string::npos && at + named.size() <= text.size())
    text.replace(at, named.size(), output + ": ");
  // "Error Creating: OUT" says nothing the box did not.
  if (lastLine != "Error Creating: " + output) text += " (" + lastLine + ")";
  return OneLine(text);
}

} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  std::string title, from, email, message;
  long first = 1;
  bool firstGiven = false;
  bool allowExtract = false;
  bool options = true, help = false, version = false;
  std::string refused;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (!options) {
      files.push_back(a);
      continue;
    }
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (a == "--") {
      options = false;
    } else if (a == "--help") {
      help = true;
    } else if (a == "--version") {
      version = true;
    } else if (a == "--title") {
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
      firstGiven = true;
      if (n.empty() || *end != 0 || first < 0 || first > 0x7FFFFFFF) return Usage();
    } else if (a == "--allow-extract") {
      allowExtract = true;
    } else if (!a.empty() && a[0] == '-') {
      if (refused.empty()) refused = a;
    } else {
      files.push_back(a);
    }
  }
  // A refusal wins over a help asked beside it: the line was wrong.
  if (!refused.empty()) {
    std::fprintf(stderr, "qmmakese: unknown option %s\n", refused.c_str());
    return Usage();
  }
  if (help) return Help();
  if (version) {
    std::printf("qmmakese 1.07\n");
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (files.size() > 2)
    std::fprintf(stderr, "qmmakese: one GEDCOM file and one OUT at the most, not also %s\n", files[2].c_str());
  if (files.empty() || files.size() > 2) return Usage();
  if (files.size() == 1) files.push_back(DefaultSelfViewerFileName(files[0]));
  const std::filesystem::path gedcom = files[0];
  const std::filesystem::path stub = StubProgramPath(ExecutableDir());
  WToolHost host("qmmakese");
  std::error_code ec;
  long individuals = 0;
  if (const std::string refusal = RefusalOfSource(gedcom.string(), individuals); !refusal.empty()) {
    std::fprintf(stderr, "qmmakese: %s\n", OneLine(refusal).c_str());
    return 1;
  }
  // The individual shown first must be one of the file's.
  if (firstGiven && first > individuals) {
    std::fprintf(stderr, "qmmakese: --first %ld: %s has %ld individual%s\n", first, gedcom.c_str(), individuals,
                 individuals == 1 ? "" : "s");
    return 2;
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
      std::fprintf(stderr, "qmmakese: %s\n", OneLineFailure(box, lastLine, files[1]).c_str());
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
