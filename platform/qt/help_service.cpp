/*
 * Turns a help context number or a topic name into a page file name, finds that page in the
 * manual's folder and hands its file address to Shell(). ShowContext() and ShowTopic() differ just
 * in how they choose the page; both end in OpenPage(), which looks the folder up afresh on each
 * call. The lookup goes through the virtual ManualFolder(), so an installed service that overrides
 * it also redirects the pages opened and the paths named by HelpResultMessage().
 */
#include "platform/qt/help_service.h"

#include <QUrl>
#include <utility>

#include "platform/qt/shell_open.h"
#include "platform/install_layout.h"
#include "platform/user_dirs.h"

namespace {

WHelpService* g_installed = nullptr;

constexpr const char* kContents = "index.html";

// The page of each help context the program names; the manual's pages are
// named by their topic.
constexpr std::pair<int, const char*> kContextPages[] = {
    {100, "welcome.html"},
    {120, "ordering.html"},
    {130, "uninstalling.html"},
    {140, "quick-help.html"},
    {200, "main-screen.html"},
    {999, "tabs-overview.html"},
    {1000, "general-tab.html"},
    {1100, "individual-tab.html"},
    {1200, "family-tab.html"},
    {1300, "pedigree-tab.html"},
    {1400, "descendants-tab.html"},
    {1500, "list-tab.html"},
    {1600, "highlighted-tab.html"},
    {1700, "islands-tab.html"},
    {1800, "sources-tab.html"},
    {1900, "internet-tab.html"},
    {2000, "self-viewing.html"},
    {2040, "options.html"},
    {2050, "columns.html"},
    {2060, "toolbar-and-menus.html"},
    {2070, "active-individual.html"},
    {2201, "directory-panel.html"},
    {2202, "file-search-panel.html"},
    {2203, "islands-panel.html"},
    {2204, "highlighting-panel.html"},
    {2500, "conditions.html"},
    {3001, "what-are-islands.html"},
};

std::filesystem::path ManualIn(const std::filesystem::path& dataDir) { return dataDir / "quillomar" / "manual"; }

// The error_code overload keeps a missing or unreadable folder from throwing; such a folder counts
// as having no contents page, and the search moves on to the next one.
bool HasContents(const std::filesystem::path& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_regular_file(folder / kContents, ec);
}

} // namespace

std::vector<std::filesystem::path> WHelpService::ManualFolders() {
  std::vector<std::filesystem::path> folders;
  const std::filesystem::path exe = ExecutableDir();
  // Installed, and copied the same way beside bin/ in a build tree.
  if (!exe.empty()) folders.push_back(InstalledDataFolder(exe) / "manual");
  // The order matters because ManualFolder() takes the first match: a manual installed beside the
  // program wins over one in the user's or the system's data folders.
  const std::filesystem::path dataHome = XdgDataHome();
  if (!dataHome.empty()) folders.push_back(ManualIn(dataHome));
  for (const std::filesystem::path& dir : XdgDataDirs()) folders.push_back(ManualIn(dir));
  return folders;
}

std::filesystem::path WHelpService::ManualFolder() const {
  for (const std::filesystem::path& folder : ManualFolders())
    if (HasContents(folder)) return folder;
  return {};
}

std::string WHelpService::ContextPage(int context) {
  if (context <= 0) return kContents;
  for (const auto& [number, page] : kContextPages)
    if (number == context) return page;
  // An unlisted number, such as 150, gives an empty name, which OpenPage() answers with NoPage
  // instead of falling back to the contents.
  return {};
}

std::string WHelpService::TopicPage(const QString& topic) {
  // Topic names are the program's own; anything but letters and digits
  // could name a path.
  if (topic.isEmpty() || topic == QLatin1String("MainTopic")) return kContents;
  // isLetterOrNumber() also accepts letters outside ASCII, hence the separate 0x7F limit.
  // "options" becomes "options.html", while "../x" stops at its first dot and gives the contents.
  for (QChar c : topic)
    if (c.unicode() > 0x7F || !c.isLetterOrNumber()) return kContents;
  return topic.toStdString() + ".html";
}

WHelpResult WHelpService::OpenPage(const std::string& page) {
  const std::filesystem::path folder = ManualFolder();
  // Tested before the page name, so an unknown context on a computer without the manual is
  // reported as NoManual, not as NoPage.
  if (folder.empty()) return WHelpResult::NoManual;
  if (page.empty()) return WHelpResult::NoPage;
  const std::filesystem::path target = folder / page;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(target, ec)) return WHelpResult::NoPage;
  return Shell().OpenUrl(QUrl::fromLocalFile(QString::fromStdString(target.string()))) ? WHelpResult::Opened
                                                                                         : WHelpResult::OpenFailed;
}

WHelpResult WHelpService::ShowContext(int context) { return OpenPage(ContextPage(context)); }

WHelpResult WHelpService::ShowTopic(const QString& topic) { return OpenPage(TopicPage(topic)); }

WHelpService& Help() {
  static WHelpService manual;
  return g_installed ? *g_installed : manual;
}

void SetHelp(WHelpService* service) { g_installed = service; }

QString HelpResultMessage(WHelpResult result, const std::string& page) {
  // Looks the folder up when a message needs it, so Opened and NoManual cost no search. With no
  // folder found, the message names the bare page.
  const auto inManual = [&page] {
    const std::filesystem::path folder = Help().ManualFolder();
    return QString::fromStdString((folder.empty() ? std::filesystem::path(page) : folder / page).string());
  };
  switch (result) {
  case WHelpResult::Opened: return {};
  case WHelpResult::NoManual:
    return QStringLiteral("The Quillomar user manual is not installed on this computer.");
  case WHelpResult::NoPage:
    if (page.empty()) return QStringLiteral("The Quillomar user manual has no page for this topic.");
    return QStringLiteral("The Quillomar user manual has no page for this topic: %1 is missing.").arg(inManual());
  case WHelpResult::OpenFailed:
    return QStringLiteral("The Quillomar user manual could not be opened in your web browser: %1").arg(inManual());
  }
  return {};
}
