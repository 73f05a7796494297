#include "platform/qt/help_service.h"

#include <QUrl>

#include "platform/qt/shell_open.h"
#include "platform/user_dirs.h"

namespace {

WHelpService* g_installed = nullptr;

WHelpResult OpenPage(const std::filesystem::path& folder, const std::string& page) {
  std::error_code ec;
  const std::filesystem::path contents = folder / "index.html";
  if (!std::filesystem::is_regular_file(contents, ec)) return WHelpResult::NoManual;
  std::filesystem::path target = folder / page;
  if (page.empty() || !std::filesystem::is_regular_file(target, ec)) target = contents;
  return Shell().OpenUrl(QUrl::fromLocalFile(QString::fromStdString(target.string()))) ? WHelpResult::Opened
                                                                                         : WHelpResult::OpenFailed;
}

} // namespace

WHelpResult WHelpService::ShowContext(int context) {
  return OpenPage(ManualFolder(), context > 0 ? std::to_string(context) + ".html" : std::string());
}

WHelpResult WHelpService::ShowTopic(const QString& topic) {
  // Topic names are the program's own; anything else than letters and
  // digits could name a path.
  for (QChar c : topic)
    if (!c.isLetterOrNumber()) return OpenPage(ManualFolder(), {});
  return OpenPage(ManualFolder(), topic == QLatin1String("MainTopic") ? std::string() : topic.toStdString() + ".html");
}

std::filesystem::path WHelpService::ManualFolder() const { return ExecutableDir() / "qmguide"; }

WHelpService& Help() {
  static WHelpService manual;
  return g_installed ? *g_installed : manual;
}

void SetHelp(WHelpService* service) { g_installed = service; }

QString HelpResultMessage(WHelpResult result) {
  switch (result) {
  case WHelpResult::Opened: return {};
  case WHelpResult::NoManual:
    return QStringLiteral("The Quillomar user manual is not installed on this computer.");
  case WHelpResult::OpenFailed:
    return QStringLiteral("The Quillomar user manual could not be opened in your web browser.");
  }
  return {};
}
