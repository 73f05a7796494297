// The association offer at window creation: the option, the three answers,
// and a failed write reported once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/file_association.h"
#include "platform/registry_store.h"
#include "tests/ui/qt_app.h"
#include "ui/start/file_association_prompt.h"

namespace {

// Compared whole with the recorded prompts, so a changed word or a moved \r break fails the tests
// that use it.
const QString kQuestion = QStringLiteral(
    "Do you want Quillomar to be the default viewer of GEDCOM files?\rThis means that when you double click on a "
    "GEDCOM file, Quillomar will open it\r\rPress \"No\" to stop performing this check.\rPress \"Cancel\" to skip "
    "this check for now.");

// Starts each test with the option on and the program folder set to "bin" under the environment's
// own path, so the expected open command can be built from that same path.
class AssociationPromptTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  void SetUp() override {
    WOptions::SetOptionBool(WOptions::GEDAssoc, true);
    WOptions::SetProgramDir(QDir(env.Path()).filePath("bin").toStdString());
    // No package of the machine's may decide where the association goes.
    setenv("XDG_DATA_DIRS", QDir(env.Path()).filePath("share").toLocal8Bit().constData(), 1);
  }
  // Builds a new store from the default path on each call, so the value comes from what was saved
  // and not from an object held since before the prompt.
  std::string GedType() {
    return WRegistryStore(WRegistryStore::DefaultPath()).ReadString(WRegRoot::ClassesRoot, kGedExtensionKey);
  }
};

TEST_F(AssociationPromptTest, TheAnswersAndTheOption) {
  WOptions::SetOptionBool(WOptions::GEDAssoc, false);
  RegisterFileAssociation(nullptr);
  EXPECT_TRUE(env.prompts.Messages.isEmpty());

  WOptions::SetOptionBool(WOptions::GEDAssoc, true);
  // The answers are used up in this order. Cancel leaves the option on, so the second call asks
  // again; No turns it off.
  env.prompts.YesNoCancelAnswers = {WPromptAnswer::Cancel, WPromptAnswer::No};
  RegisterFileAssociation(nullptr);
  EXPECT_TRUE(WOptions::GetOptionBool(WOptions::GEDAssoc));
  RegisterFileAssociation(nullptr);
  EXPECT_FALSE(WOptions::GetOptionBool(WOptions::GEDAssoc));
  EXPECT_EQ(env.prompts.Messages, (QStringList{kQuestion, kQuestion}));
  EXPECT_EQ(env.prompts.LastCaption, "Tarnwick Quillomar");
  // Neither Cancel nor No may write anything, so the store must not exist yet.
  EXPECT_FALSE(std::filesystem::exists(WRegistryStore::DefaultPath()));

  // No has just cleared the option; unless it is set again the Yes below would not be asked for.
  WOptions::SetOptionBool(WOptions::GEDAssoc, true);
  env.prompts.YesNoCancelAnswers = {WPromptAnswer::Yes};
  RegisterFileAssociation(nullptr);
  EXPECT_EQ(GedType(), "Quillomar.GED");
  EXPECT_EQ(WRegistryStore(WRegistryStore::DefaultPath())
                .ReadString(WRegRoot::ClassesRoot, kOpenCommandKey),
            "\"" + QDir(env.Path()).filePath("bin").toStdString() + "/quillomar\" \"%1\"");
  // Associated now: no question at the next start.
  RegisterFileAssociation(nullptr);
  // The list keeps growing through the test: two questions from Cancel and No, one from Yes, and
  // none from this last call.
  EXPECT_EQ(env.prompts.Messages.size(), 3);
  EXPECT_TRUE(WOptions::GetOptionBool(WOptions::GEDAssoc));
}

TEST_F(AssociationPromptTest, AFailedWriteIsReportedOnce) {
  // A folder where the key store should be: its save cannot be put in place.
  std::filesystem::create_directories(WRegistryStore::DefaultPath() / "x");
  // One answer is enough, because the second message recorded is the error report and not another
  // question.
  env.prompts.YesNoCancelAnswers = {WPromptAnswer::Yes};
  RegisterFileAssociation(nullptr);
  // Stops the test here if the report is absent, since the next check reads Messages[1].
  ASSERT_EQ(env.prompts.Messages.size(), 2);
  EXPECT_TRUE(env.prompts.Messages[1].startsWith(
      "Quillomar could not make itself the viewer of GEDCOM files:\rUnable to write to "));
  // The failure clears the option, and that keeps the next call silent although nothing was
  // associated.
  EXPECT_FALSE(WOptions::GetOptionBool(WOptions::GEDAssoc));
  RegisterFileAssociation(nullptr);
  EXPECT_EQ(env.prompts.Messages.size(), 2);
}

} // namespace
