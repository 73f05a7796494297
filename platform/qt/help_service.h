#pragma once
// The user manual. It is a folder of HTML pages, "qmguide" beside the
// program: "index.html" is its contents (the topic "MainTopic"), and a page
// "<context>.html" holds a help context (the numbers the quick-help links
// and the help buttons name); a context without its own page opens the
// contents. Pages open in the user's browser through the shell service.
// The service answers what happened, so the caller can tell the user
// plainly when no manual is installed.
#include <QString>
#include <filesystem>

enum class WHelpResult { Opened, NoManual, OpenFailed };

class WHelpService {
public:
  virtual ~WHelpService() = default;
  // Opens the manual at a help context number.
  virtual WHelpResult ShowContext(int context);
  // Opens the manual at a named topic; "MainTopic" is the contents.
  virtual WHelpResult ShowTopic(const QString& topic);
  // The manual's folder: "qmguide" in the program's folder.
  virtual std::filesystem::path ManualFolder() const;
};

// The service in force; never null.
WHelpService& Help();
// Installs a service (not owned); null restores the manual folder's.
void SetHelp(WHelpService* service);

// What to tell the user for a result that is not Opened; empty for Opened.
QString HelpResultMessage(WHelpResult result);
