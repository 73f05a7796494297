#pragma once
// The user manual: a folder of HTML pages. "index.html" is its contents (the
// topic "MainTopic"); each help context (the numbers the quick-help links
// and the help buttons name) has a page named by its topic
// ("islands-tab.html"), from the one table of contexts and pages here. Pages
// open in the user's web browser through the shell service.
//
// The folder is looked for where the manual is installed with the programs:
// share/quillomar/manual beside the program's bin folder (a build tree has
// it there too, and so has any install prefix), then quillomar/manual in
// $XDG_DATA_HOME and in each folder of $XDG_DATA_DIRS. The first folder that
// holds a contents page is the manual.
//
// The service answers what happened, so the caller can tell the user plainly
// when no manual is installed or a page of it is missing.
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

enum class WHelpResult { Opened, NoManual, NoPage, OpenFailed };

class WHelpService {
public:
  virtual ~WHelpService() = default;
  // Opens the manual at a help context number; 0 or less opens the contents.
  virtual WHelpResult ShowContext(int context);
  // Opens the manual at a named topic; "MainTopic" is the contents.
  virtual WHelpResult ShowTopic(const QString& topic);
  // The manual's folder: the first of ManualFolders with a contents page;
  // empty when there is none.
  virtual std::filesystem::path ManualFolder() const;

  // Where the manual is looked for, in order.
  static std::vector<std::filesystem::path> ManualFolders();
  // The page file of a context ("islands-tab.html" for 1700; the contents
  // for 0 or less; empty for a context the manual has no page for)
  // and of a topic (the contents for "MainTopic" and for a name that is not
  // letters and digits only).
  static std::string ContextPage(int context);
  static std::string TopicPage(const QString& topic);

private:
  WHelpResult OpenPage(const std::string& page);
};

// The service in force; never null.
WHelpService& Help();
// Installs a service (not owned); null restores the installed manual's.
void SetHelp(WHelpService* service);

// What to tell the user for a result that is not Opened (empty for Opened):
// `page` is the page that was asked for, named in the message when it is
// missing or could not be opened.
QString HelpResultMessage(WHelpResult result, const std::string& page = {});
