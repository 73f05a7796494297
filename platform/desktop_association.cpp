/*
 * Registers the viewer with the Linux desktop by rewriting small text files, and works out which
 * application the desktop would open a file type with. The MimeApps functions turn one text into
 * another and find their entry through FindEntry; the functions around them read the user's
 * mimeapps.list, pass its text through these edits and write it back only when it differs. The
 * lookup goes through lists, caches and desktop entries and only reads. Nothing is kept in memory
 * between calls: the files are the state, so one change must be written before the text for the
 * next is read.
 */
#include "platform/desktop_association.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>
#include <unistd.h>

#include "platform/fd_io.h"
#include "platform/run_program.h"
#include "platform/user_dirs.h"

namespace {

constexpr std::string_view kDefaultGroup = "Default Applications";
constexpr std::string_view kRemovedGroup = "Removed Associations";

// Carriage returns go too, so a line from a file with CRLF endings compares equal to its plain
// form.
std::string Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return std::string(s.substr(b, e - b));
}

// The pieces between separators; a separator at the very end opens no
// piece.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
  // "a;;b;" gives "a", "" and "b": empty pieces in the middle survive, so the blank lines of a
  // file outlast a split and join.
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// Every piece followed by the separator.
std::string JoinWith(const std::vector<std::string>& pieces, char separator) {
  // The last piece gets a separator too, so a file whose last line lacked its newline comes back
  // with one. That is why MimeAppsWithoutListed and MimeAppsWithListed return the original text
  // when they have nothing to change.
  std::string out;
  for (const std::string& p : pieces) out += p + separator;
  return out;
}

std::vector<std::string> SplitLines(std::string_view text) { return SplitAt(text, '\n'); }
std::string JoinLines(const std::vector<std::string>& lines) { return JoinWith(lines, '\n'); }

// A desktop list ("a.desktop;b.desktop;"), blanks and empty items dropped.
std::vector<std::string> SplitList(std::string_view value) {
  std::vector<std::string> items;
  for (const std::string& piece : SplitAt(value, ';'))
    if (std::string item = Trimmed(piece); !item.empty()) items.push_back(item);
  return items;
}
std::string JoinList(const std::vector<std::string>& items) { return JoinWith(items, ';'); }

bool IsSectionLine(const std::string& line) {
  const std::string t = Trimmed(line);
  // The size test comes first because front() and back() may not be called on an empty string,
  // which a blank line gives after trimming.
  return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

// The line index of mimeType's entry inside [Default Applications], and the
// index of that section's header; -1 when missing.
struct EntryPlace {
  // Both are indexes into the lines that were searched and go stale when a line before them is
  // inserted or erased. A header without an entry means the group exists and only the line has to
  // be added.
  long header = -1;
  long entry = -1;
};

// Walks the lines once, setting `inside` anew at each section header. A group that occurs twice is
// searched in both places, while the header kept is the first one. The first matching key ends the
// search, so a later duplicate is neither read nor edited.
EntryPlace FindEntry(const std::vector<std::string>& lines, std::string_view group, std::string_view mimeType) {
  EntryPlace place;
  bool inside = false;
  const std::string header = "[" + std::string(group) + "]";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsSectionLine(lines[i])) {
      inside = Trimmed(lines[i]) == header;
      if (inside && place.header < 0) place.header = static_cast<long>(i);
      continue;
    }
    if (!inside) continue;
    // The trimmed key must match as a whole: "application/x-gedcom = a.desktop" is found, but a
    // line commented out with "#" is not, since the "#" belongs to its key.
    const size_t eq = lines[i].find('=');
    if (eq != std::string::npos && Trimmed(std::string_view(lines[i]).substr(0, eq)) == mimeType) {
      place.entry = static_cast<long>(i);
      return place;
    }
  }
  return place;
}

EntryPlace FindDefaultEntry(const std::vector<std::string>& lines, std::string_view mimeType) {
  return FindEntry(lines, kDefaultGroup, mimeType);
}

// Keeps two cases apart: nullopt can be treated as an empty list, but an unreadable file raises.
// Taking that one as empty would let the next write replace the user's associations with the
// viewer's lines alone.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  bool unreadable = false;
  std::optional<std::string> text = ReadFileContents(file, unreadable);
  if (unreadable) throw EDesktopAssociationError("Unable to read " + file.string());
  return text;
}

void WriteWholeFile(const std::filesystem::path& file, const std::string& text) {
  // The answer is the reason for a failure, empty on success.
  const std::string reason = ReplaceFileContents(file, text, 0644);
  if (!reason.empty()) throw EDesktopAssociationError("Unable to write to " + file.string() + ": " + reason);
}

// The caches are the desktop's, not ours: a missing updater is no error.
void RefreshMimeDatabase() { RunProgram("update-mime-database", {(XdgDataHome() / "mime").string()}); }
void RefreshDesktopDatabase() { RunProgram("update-desktop-database", {(XdgDataHome() / "applications").string()}); }

} // namespace

std::filesystem::path PackageDesktopEntryPath() {
  for (const std::filesystem::path& dir : XdgDataDirs()) {
    const std::filesystem::path entry = dir / "applications" / kPackageDesktopFile;
    std::error_code ec;
    // With an error code, is_regular_file answers false for a folder that is missing or cannot be
    // examined, so the search moves on to the next.
    if (std::filesystem::is_regular_file(entry, ec)) return entry;
  }
  return {};
}

std::filesystem::path ViewerDesktopEntryPath() { return XdgDataHome() / "applications" / kViewerDesktopFile; }
std::filesystem::path ViewerMimePackagePath() { return XdgDataHome() / "mime" / "packages" / "quillomar.xml"; }
std::filesystem::path UserMimeAppsPath() { return XdgConfigHome() / "mimeapps.list"; }

// Applies two layers in order: the quoting of the command, then the doubling that string values
// and field codes need. For the path /opt/my $x/qm the first gives "/opt/my \$x/qm", quotes
// included, and the second doubles the backslash: "/opt/my \\$x/qm" %f.
std::string DesktopExecLine(const std::filesystem::path& program) {
  const std::string path = program.string();
  std::string exec;
  if (path.find_first_of(" \t\n\"'\\><~|&;$*?#()`") == std::string::npos) {
    exec = path;
  } else {
    exec = "\"";
    for (char c : path) {
      // Within the quotes only these four take a backslash; the other characters that force
      // quoting, such as a space or "&", stand as they are.
      if (c == '"' || c == '`' || c == '$' || c == '\\') exec += '\\';
      exec += c;
    }
    exec += "\"";
  }
  // Then the escapes of any string value of the file, and of field codes.
  std::string value;
  // Backslashes added by the quoting are doubled as well, so one backslash in the path ends up as
  // four. The " %f" is appended after this loop, since its percent sign must stay single to be
  // read as a field code.
  for (char c : exec) {
    if (c == '\\') value += "\\\\";
    else if (c == '%') value += "%%";
    else value += c;
  }
  return value + " %f";
}

std::filesystem::path DesktopExecProgram(std::string_view exec) {
  // First the escapes of a string value, then the quoting of the command.
  std::string line;
  // Undoes both doublings in one pass: the first of two equal characters is skipped and the second
  // kept, so four backslashes become two, which the quoted branch below turns into one. The "%" of
  // "%f" is followed by another character and passes unchanged.
  for (size_t i = 0; i < exec.size(); ++i) {
    if ((exec[i] == '\\' || exec[i] == '%') && i + 1 < exec.size() && exec[i + 1] == exec[i]) ++i;
    line += exec[i];
  }
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  std::string program;
  // Inside quotes a backslash yields the character after it, so an escaped quote does not end the
  // name. Reading stops at the closing quote, or at the first space of an unquoted command; what
  // follows, such as %f, is ignored.
  if (i < line.size() && line[i] == '"') {
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      program += line[i];
    }
  } else {
    while (i < line.size() && line[i] != ' ') program += line[i++];
  }
  return program;
}

// Takes the first line that begins exactly with "Exec=" and ignores later ones. An unreadable
// entry raises, through ReadWholeFile.
std::filesystem::path ViewerDesktopEntryProgram() {
  const std::optional<std::string> text = ReadWholeFile(ViewerDesktopEntryPath());
  if (!text) return {};
  for (const std::string& line : SplitLines(*text))
    if (line.rfind("Exec=", 0) == 0) return DesktopExecProgram(std::string_view(line).substr(5));
  return {};
}

namespace {

// The line that tells an entry we wrote from one of the same name that
// another program (or the user) put there.
constexpr const char* kWrittenByViewerLine = "X-Quillomar-Written-By=quillomar";

// InstallViewerDesktopEntry writes this line and RemoveViewerDesktopAssociation demands it before
// deleting. If its text were changed, entries already written would no longer be recognised as
// ours.
bool WrittenByViewer(const std::string& text) {
  for (const std::string& line : SplitLines(text))
    if (Trimmed(line) == kWrittenByViewerLine) return true;
  return false;
}

// Whether `file` lies in the user's data folder once every link on its way
// is followed: a folder linked to elsewhere holds what is not ours to change.
bool InUserDataFolder(const std::filesystem::path& file) {
  std::error_code ec;
  // weakly_canonical also accepts a path whose last parts do not exist yet. On an error the answer
  // is no, so the file is left alone.
  const std::filesystem::path home = std::filesystem::weakly_canonical(XdgDataHome(), ec);
  if (ec) return false;
  // Only the parent folder is resolved, so a link at the file itself goes unnoticed here; the
  // caller tests for that.
  const std::filesystem::path real = std::filesystem::weakly_canonical(file.parent_path(), ec);
  if (ec) return false;
  // Compares component by component, not as text: the file is inside when the whole of `home`
  // matches the start of `real`. With /home/u/share as home, /home/u/share/applications passes and
  // /home/u/share2 does not.
  const auto [end, rest] = std::mismatch(home.begin(), home.end(), real.begin(), real.end());
  return end == home.end();
}

} // namespace

// Overwrites both files without reading them, and leaves mimeapps.list alone: becoming the default
// is up to MakeViewerDefaultForGedcom. An icon that is not a regular file just leaves out the Icon
// line. If the second write raises, the entry is already in place but the caches are not
// refreshed.
void InstallViewerDesktopEntry(const std::filesystem::path& program, const std::filesystem::path& icon) {
  std::error_code ec;
  const bool hasIcon = !icon.empty() && std::filesystem::is_regular_file(icon, ec);
  WriteWholeFile(ViewerDesktopEntryPath(),
                 "[Desktop Entry]\n"
                 "Type=Application\n"
                 "Name=Quillomar\n"
                 "GenericName=Genealogy Viewer\n"
                 "Comment=View GEDCOM, PAF and TMG genealogy files\n"
                 "Exec=" + DesktopExecLine(program) + "\n" +
                 (hasIcon ? "Icon=" + icon.string() + "\n" : std::string()) +
                 "MimeType=" + std::string(kGedcomMimeType) + ";application/x-paf;application/x-tmg;\n"
                 "Terminal=false\n"
                 "Categories=Office;Viewer;\n" +
                 kWrittenByViewerLine + "\n");
  // GEDCOM files are the system's own type; only PAF and TMG are added.
  WriteWholeFile(ViewerMimePackagePath(),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                 "  <mime-type type=\"application/x-paf\">\n"
                 "    <comment>Personal Ancestral File database</comment>\n"
                 "    <glob pattern=\"*.paf\"/>\n"
                 "  </mime-type>\n"
                 "  <mime-type type=\"application/x-tmg\">\n"
                 "    <comment>The Master Genealogist project</comment>\n"
                 "    <glob pattern=\"*.tmg\"/>\n"
                 "  </mime-type>\n"
                 "</mime-info>\n");
  // The updaters work from the folders just written to, so they run after both writes.
  RefreshMimeDatabase();
  RefreshDesktopDatabase();
}

void MakeViewerDefaultForGedcom(std::string_view desktop) {
  // Must come before the list is read, as it may rewrite the same file: text read earlier would
  // bring the removal back when written below. The viewer would then be both default and removed,
  // and DesktopDefaultApplication lets the removal win.
  GiveViewerDesktopTypesBack();
  const std::filesystem::path file = UserMimeAppsPath();
  const std::string before = ReadWholeFile(file).value_or(std::string());
  const std::string after = MimeAppsWithDefault(before, kGedcomMimeType, desktop);
  if (after != before) WriteWholeFile(file, after);
}

std::string GedcomDefaultApplication() {
  return MimeAppsFirstDefault(ReadWholeFile(UserMimeAppsPath()).value_or(std::string()), kGedcomMimeType);
}

// Works in two steps, the user's list and then the desktop entry. The list is written before the
// entry is looked at, so an error in the second step leaves the first one done.
std::vector<std::string> RemoveViewerDesktopAssociation() {
  std::vector<std::string> done;
  const std::filesystem::path list = UserMimeAppsPath();
  if (auto before = ReadWholeFile(list)) {
    std::string text = *before;
    // Each pass edits the result of the one before, so both names go in a single write.
    for (const char* desktop : {kViewerDesktopFile, kPackageDesktopFile}) {
      bool changed = false;
      text = MimeAppsWithoutDefault(text, kGedcomMimeType, desktop, changed);
      if (changed)
        done.push_back("Removed " + std::string(desktop) + " as the default for " + kGedcomMimeType + " from " +
                       list.string());
    }
    if (text != *before) WriteWholeFile(list, text);
  }
  // An entry left by a copy that is gone (a deleted build tree) would only
  // offer a program that cannot start. Our entries name their program by
  // its whole path; a bare name is looked up on PATH, not here. Only an
  // entry we wrote goes: a file of that name without our line is another
  // program's, and one reached through a link, or in a folder linked out
  // of the user's data folder, is not ours to remove.
  const std::filesystem::path entry = ViewerDesktopEntryPath();
  std::error_code ec;
  // Comes before the read, so an entry behind a link cannot raise as unreadable. The early returns
  // still hand back the list changes gathered in `done`.
  if (std::filesystem::is_symlink(entry, ec) || !InUserDataFolder(entry)) return done;
  const std::optional<std::string> text = ReadWholeFile(entry);
  if (!text || !WrittenByViewer(*text)) return done;
  const std::filesystem::path program = ViewerDesktopEntryProgram();
  // An entry without an Exec line gives an empty path, which is not absolute, so that entry stays.
  if (program.is_absolute() && !std::filesystem::exists(program, ec)) {
    // remove answers false without an error when the file is already gone, so only a set error
    // code raises.
    if (!std::filesystem::remove(entry, ec) && ec)
      throw EDesktopAssociationError("Unable to remove " + entry.string() + ": " + ec.message());
    RefreshDesktopDatabase();
    done.push_back("Removed " + entry.string() + ": its program " + program.string() + " no longer exists");
  }
  return done;
}

std::string MimeAppsWithDefault(std::string_view text, std::string_view mimeType, std::string_view desktop) {
  std::vector<std::string> lines = SplitLines(text);
  const EntryPlace place = FindDefaultEntry(lines, mimeType);
  if (place.entry >= 0) {
    std::string& line = lines[static_cast<size_t>(place.entry)];
    std::vector<std::string> items = SplitList(std::string_view(line).substr(line.find('=') + 1));
    // Erasing before inserting makes this a move and drops duplicates: "a.desktop;b.desktop;" with
    // b.desktop as the new default becomes "b.desktop;a.desktop;".
    std::erase(items, std::string(desktop));
    items.insert(items.begin(), std::string(desktop));
    const std::string rewritten = std::string(mimeType) + "=" + JoinList(items);
    // A line that differs only by blanks around it keeps them, so they alone cause no rewrite.
    if (Trimmed(line) != rewritten) line = rewritten;
  } else {
    const std::string entry = std::string(mimeType) + "=" + std::string(desktop) + ";";
    if (place.header >= 0) {
      // Goes directly under the header, ahead of the group's other entries, whereas
      // MimeAppsWithListed adds at the group's end.
      lines.insert(lines.begin() + place.header + 1, entry);
    } else {
      // Sets the new group off with one blank line, unless the text is empty or already ends in a
      // blank line.
      if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.emplace_back();
      lines.emplace_back("[Default Applications]");
      lines.push_back(entry);
    }
  }
  return JoinLines(lines);
}

std::string MimeAppsFirstDefault(std::string_view text, std::string_view mimeType) {
  const std::vector<std::string> lines = SplitLines(text);
  const EntryPlace place = FindDefaultEntry(lines, mimeType);
  if (place.entry < 0) return {};
  const std::string& line = lines[static_cast<size_t>(place.entry)];
  const std::vector<std::string> items = SplitList(std::string_view(line).substr(line.find('=') + 1));
  return items.empty() ? std::string() : items.front();
}

std::string MimeAppsWithoutDefault(std::string_view text, std::string_view mimeType, std::string_view desktop,
                                   bool& changed) {
  return MimeAppsWithoutListed(text, kDefaultGroup, mimeType, desktop, changed);
}

std::string MimeAppsWithoutListed(std::string_view text, std::string_view group, std::string_view mimeType,
                                  std::string_view desktop, bool& changed) {
  changed = false;
  std::vector<std::string> lines = SplitLines(text);
  const EntryPlace place = FindEntry(lines, group, mimeType);
  // This return and the one below hand the text back byte for byte, so a caller can compare texts
  // to decide whether to write.
  if (place.entry < 0) return std::string(text);
  std::string& line = lines[static_cast<size_t>(place.entry)];
  std::vector<std::string> items = SplitList(std::string_view(line).substr(line.find('=') + 1));
  if (std::erase(items, std::string(desktop)) == 0) return std::string(text);
  changed = true;
  // The group's header stays even when its last entry goes; GiveViewerDesktopTypesBack drops an
  // emptied group through WithoutEmptyGroup.
  if (items.empty()) lines.erase(lines.begin() + place.entry);
  else line = std::string(mimeType) + "=" + JoinList(items);
  return JoinLines(lines);
}

std::vector<std::string> MimeAppsListed(std::string_view text, std::string_view group, std::string_view mimeType) {
  const std::vector<std::string> lines = SplitLines(text);
  const EntryPlace place = FindEntry(lines, group, mimeType);
  if (place.entry < 0) return {};
  const std::string& line = lines[static_cast<size_t>(place.entry)];
  return SplitList(std::string_view(line).substr(line.find('=') + 1));
}

std::string MimeAppsWithListed(std::string_view text, std::string_view group, std::string_view mimeType,
                               std::string_view desktop, bool& changed) {
  changed = false;
  std::vector<std::string> lines = SplitLines(text);
  const EntryPlace place = FindEntry(lines, group, mimeType);
  if (place.entry >= 0) {
    std::string& line = lines[static_cast<size_t>(place.entry)];
    std::vector<std::string> items = SplitList(std::string_view(line).substr(line.find('=') + 1));
    // An application already listed keeps its place, and the text comes back unchanged with
    // `changed` false.
    if (std::find(items.begin(), items.end(), desktop) != items.end()) return std::string(text);
    items.emplace_back(desktop);
    line = std::string(mimeType) + "=" + JoinList(items);
  } else {
    const std::string entry = std::string(mimeType) + "=" + std::string(desktop) + ";";
    if (place.header >= 0) {
      // After the group's last entry, so that its entries keep the order
      // they were added in.
      size_t after = static_cast<size_t>(place.header) + 1;
      // With the header at index 0, an entry at 1, a blank at 2 and the next header at 3, `after`
      // starts at 1, becomes 2 at the entry and stays there, so the new line lands above the blank
      // that parts the groups.
      for (size_t i = after; i < lines.size() && !IsSectionLine(lines[i]); ++i)
        if (!Trimmed(lines[i]).empty()) after = i + 1;
      lines.insert(lines.begin() + static_cast<long>(after), entry);
    } else {
      if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.emplace_back();
      lines.emplace_back("[" + std::string(group) + "]");
      lines.push_back(entry);
    }
  }
  changed = true;
  return JoinLines(lines);
}

namespace {
std::string TextOf(const std::filesystem::path& file);

// An entry's TryExec program, when it names one, can be run: the desktop
// hides an entry whose program is missing.
bool TryExecFound(const std::filesystem::path& entry) {
  std::string program;
  for (const std::string& line : SplitLines(TextOf(entry)))
    if (line.rfind("TryExec=", 0) == 0) program = Trimmed(std::string_view(line).substr(8));
  if (program.empty()) return true;
  const auto runnable = [](const std::filesystem::path& file) {
    std::error_code ec;
    // A folder can carry execute permission as well, so access alone would not tell a program from
    // a folder.
    return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
  };
  // A name with a slash is taken as a path, a bare one is looked for in the PATH folders. Empty
  // PATH items are skipped, not read as the current folder, and without PATH nothing is found.
  if (program.find('/') != std::string::npos) return runnable(program);
  const char* path = std::getenv("PATH");
  for (const std::string& dir : SplitAt(path ? path : "", ':'))
    if (!dir.empty() && runnable(std::filesystem::path(dir) / program)) return true;
  return false;
}

// The desktop file of that id in the data folders, as the desktop finds it:
// "vendor-app.desktop" also as "vendor/app.desktop"; empty when none, or
// when its TryExec program is missing.
std::filesystem::path InstalledDesktopFile(const std::string& id) {
  std::vector<std::filesystem::path> dirs{XdgDataHome()};
  for (const auto& dir : XdgDataDirs()) dirs.push_back(dir);
  std::error_code ec;
  for (const auto& dir : dirs) {
    const std::filesystem::path flat = dir / "applications" / id;
    // The first file of that id settles the answer even when its program is missing: later folders
    // are not tried, so an entry in the user's folder hides the system's entry of the same name.
    if (std::filesystem::is_regular_file(flat, ec)) return TryExecFound(flat) ? flat : std::filesystem::path();
    // Only the first dash turns into a folder: a-b-c.desktop is also looked for as a/b-c.desktop.
    if (const size_t dash = id.find('-'); dash != std::string::npos) {
      const std::filesystem::path nested = dir / "applications" / id.substr(0, dash) / id.substr(dash + 1);
      if (std::filesystem::is_regular_file(nested, ec))
        return TryExecFound(nested) ? nested : std::filesystem::path();
    }
  }
  return {};
}

// For lookups only: an unreadable file counts as empty, so it does not stop the search. Text that
// will be written back must come from ReadWholeFile, which raises instead.
std::string TextOf(const std::filesystem::path& file) {
  bool unreadable = false;
  return ReadFileContents(file, unreadable).value_or(std::string());
}

// The association lists, most important first: the desktop's own and the
// common one in each configuration folder, then in each data folder.
std::vector<std::filesystem::path> MimeAppsLists() {
  std::vector<std::string> names;
  // The variable may hold several names: "ubuntu:GNOME" gives ubuntu-mimeapps.list,
  // gnome-mimeapps.list and then mimeapps.list.
  if (const char* current = std::getenv("XDG_CURRENT_DESKTOP"))
    for (std::string desktop : SplitAt(current, ':')) {
      if (desktop.empty()) continue;
      // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
      for (char& c : desktop) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      names.push_back(desktop + "-mimeapps.list");
    }
  names.emplace_back("mimeapps.list");
  std::vector<std::filesystem::path> folders{XdgConfigHome()};
  for (const auto& dir : XdgConfigDirs()) folders.push_back(dir);
  folders.push_back(XdgDataHome() / "applications");
  for (const auto& dir : XdgDataDirs()) folders.push_back(dir / "applications");
  std::vector<std::filesystem::path> lists;
  // Folders form the outer loop, so the common list of one folder outranks a desktop's own list in
  // the next.
  for (const auto& folder : folders)
    for (const std::string& name : names) lists.push_back(folder / name);
  return lists;
}

// The first of the applications that is installed and not taken off the
// type.
std::string FirstUsable(const std::vector<std::string>& items, const std::set<std::string>& removed) {
  for (const std::string& id : items)
    if (!removed.count(id) && !InstalledDesktopFile(id).empty()) return id;
  return {};
}

// The first "mimeType=a;b;" line of the text, in whatever group (a cache
// has its own).
std::vector<std::string> ListedInAnyGroup(std::string_view text, std::string_view mimeType) {
  // The "=" is part of the key, so a longer type that merely begins with this one does not match.
  const std::string key = std::string(mimeType) + "=";
  for (const std::string& line : SplitLines(text))
    if (line.rfind(key, 0) == 0) return SplitList(std::string_view(line).substr(key.size()));
  return {};
}

bool DesktopFileOffers(const std::filesystem::path& file, std::string_view mimeType) {
  for (const std::string& line : SplitLines(TextOf(file)))
    if (line.rfind("MimeType=", 0) == 0) {
      const auto types = SplitList(std::string_view(line).substr(9));
      return std::find(types.begin(), types.end(), mimeType) != types.end();
    }
  return false;
}

// The text without a group that holds no entry (one a removal emptied),
// nor the blank line before it.
std::string WithoutEmptyGroup(std::string_view text, std::string_view group) {
  std::vector<std::string> lines = SplitLines(text);
  const std::string header = "[" + std::string(group) + "]";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (Trimmed(lines[i]) != header) continue;
    size_t end = i + 1;
    bool empty = true;
    for (; end < lines.size() && !IsSectionLine(lines[end]); ++end)
      if (!Trimmed(lines[end]).empty()) empty = false;
    // A comment line also counts as content and keeps the group; the search then goes on to
    // another header of the same name. With an entry at index 1, a blank at 2 and the bare header
    // last at 3, `begin` is 2 and `end` is 4, so the blank and the header go.
    if (!empty) continue;
    const size_t begin = i > 0 && Trimmed(lines[i - 1]).empty() ? i - 1 : i;
    lines.erase(lines.begin() + static_cast<long>(begin), lines.begin() + static_cast<long>(end));
    return JoinLines(lines);
  }
  return std::string(text);
}

bool IsViewerEntry(const std::string& id) { return id == kViewerDesktopFile || id == kPackageDesktopFile; }
} // namespace

std::string DesktopDefaultApplication(std::string_view mimeType) {
  // An application taken off the type in one list is off it in every list
  // that counts less.
  std::set<std::string> removed;
  for (const auto& list : MimeAppsLists()) {
    const std::string text = TextOf(list);
    if (text.empty()) continue;
    // Removals are gathered before this list's own defaults are tried, so an application that is
    // both removed and default in one list does not count. The set also carries on into the caches
    // and the scan below.
    for (std::string& id : MimeAppsListed(text, kRemovedGroup, mimeType)) removed.insert(std::move(id));
    if (std::string id = FirstUsable(MimeAppsListed(text, kDefaultGroup, mimeType), removed); !id.empty()) return id;
  }
  std::vector<std::filesystem::path> dataDirs{XdgDataHome()};
  for (const auto& dir : XdgDataDirs()) dataDirs.push_back(dir);
  // Both caches of one folder are tried before the next folder, and the user's folder comes first.
  for (const auto& dir : dataDirs)
    for (const char* cache : {"defaults.list", "mimeinfo.cache"})
      if (std::string id = FirstUsable(ListedInAnyGroup(TextOf(dir / "applications" / cache), mimeType), removed);
          !id.empty())
        return id;
  // Without caches: the first entry that names the type.
  for (const auto& dir : dataDirs) {
    std::error_code ec;
    std::vector<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "applications", ec))
      if (entry.path().extension() == ".desktop") ids.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so sorting keeps the answer the same from one run to
    // the next.
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids)
      if (!removed.count(id) && DesktopFileOffers(dir / "applications" / id, mimeType) &&
          TryExecFound(dir / "applications" / id))
        return id;
  }
  return {};
}

bool DesktopOpensGedcomWithViewer() { return IsViewerEntry(DesktopDefaultApplication(kGedcomMimeType)); }

// Leaves [Default Applications] as it is: the lookup puts a removal above a default in the same
// list, and once the removal is taken back the old default applies again.
std::vector<std::string> TakeViewerOffDesktopTypes() {
  std::vector<std::string> done;
  const std::filesystem::path list = UserMimeAppsPath();
  const std::string before = ReadWholeFile(list).value_or(std::string());
  std::string text = before;
  for (const char* type : {kGedcomMimeType, kPafMimeType})
    for (const char* desktop : {kViewerDesktopFile, kPackageDesktopFile}) {
      // Only an entry the desktop has can be associated; the types of other
      // programs stay as they are.
      const std::filesystem::path file = InstalledDesktopFile(desktop);
      if (file.empty() || !DesktopFileOffers(file, type)) continue;
      bool changed = false;
      text = MimeAppsWithListed(text, kRemovedGroup, type, desktop, changed);
      if (changed)
        done.push_back("Took " + std::string(desktop) + " off " + type + " in [Removed Associations] of " +
                       list.string());
    }
  // `text` has gathered the edits for two types and two entries, up to four, so the file is
  // written once at most.
  if (text != before) WriteWholeFile(list, text);
  return done;
}

void GiveViewerDesktopTypesBack() {
  const std::filesystem::path list = UserMimeAppsPath();
  const std::optional<std::string> before = ReadWholeFile(list);
  if (!before) return;
  std::string text = *before;
  // Unlike TakeViewerOffDesktopTypes this does not ask whether the entries are installed, so a
  // removal goes even when its entry has since been deleted.
  for (const char* type : {kGedcomMimeType, kPafMimeType})
    for (const char* desktop : {kViewerDesktopFile, kPackageDesktopFile}) {
      bool changed = false;
      text = MimeAppsWithoutListed(text, kRemovedGroup, type, desktop, changed);
    }
  // The group is tidied only when a removal was taken out; otherwise the file is not written, even
  // if it holds an empty group.
  if (text != *before) WriteWholeFile(list, WithoutEmptyGroup(text, kRemovedGroup));
}
