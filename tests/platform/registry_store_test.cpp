// The registry store: keys and values survive a new store on the same file,
// names match without regard to case, values keep their text exactly, keys
// exist through their subkeys, deletion takes subkeys and nothing else, and
// a failed write raises and leaves the store as it was.
#include "platform/registry_store.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

class RegistryStoreTest : public ::testing::Test {
protected:
  qmtest::ScratchDir dir{"qm-reg"};
  fs::path file = dir.Path() / "registry.ini";
};

TEST_F(RegistryStoreTest, ValuesSurviveAndMatchWithoutCase) {
  const std::string tricky = "  \"C:\\Apps\\Q\\Quillomar.exe\" \"%1\"  \nsecond line";
  {
    WRegistryStore store(file);
    store.WriteString(WRegRoot::ClassesRoot, "\\.ged", "", "Quillomar.GED");
    store.WriteString(WRegRoot::ClassesRoot, "\\Quillomar.GED\\Shell\\Open\\command", "", tricky);
    store.WriteString(WRegRoot::LocalMachine, "\\software\\tarnwick\\Quillomar", "InstallPath", "/opt/q");
    store.WriteString(WRegRoot::ClassesRoot, "\\Empty", "", "");
  }
  WRegistryStore store(file);
  EXPECT_EQ(store.ReadString(WRegRoot::ClassesRoot, ".GED"), "Quillomar.GED");
  EXPECT_EQ(store.ReadString(WRegRoot::ClassesRoot, "quillomar.ged\\shell\\open\\COMMAND\\"), tricky);
  EXPECT_EQ(store.ReadString(WRegRoot::LocalMachine, "Software\\Tarnwick\\Quillomar", "installpath"), "/opt/q");
  // The roots are apart.
  EXPECT_FALSE(store.ReadValue(WRegRoot::ClassesRoot, "\\software\\tarnwick\\Quillomar", "InstallPath"));
  // Present but empty is not missing.
  ASSERT_TRUE(store.ReadValue(WRegRoot::ClassesRoot, "\\Empty"));
  EXPECT_EQ(*store.ReadValue(WRegRoot::ClassesRoot, "\\Empty"), "");
  EXPECT_FALSE(store.ReadValue(WRegRoot::ClassesRoot, "\\Missing"));
  EXPECT_FALSE(store.ReadValue(WRegRoot::ClassesRoot, "\\.ged", "other"));
}

TEST_F(RegistryStoreTest, KeysExistThroughSubkeysAndDeleteWithThem) {
  WRegistryStore store(file);
  store.WriteString(WRegRoot::ClassesRoot, "\\PAF\\Shell\\View with Q\\command", "", "x");
  store.WriteString(WRegRoot::ClassesRoot, "\\PAF\\Shell\\View with Q2", "", "keep");
  store.CreateKey(WRegRoot::ClassesRoot, "\\PAF\\Shell\\Open\\command");
  EXPECT_TRUE(store.KeyExists(WRegRoot::ClassesRoot, "\\PAF"));
  EXPECT_TRUE(store.KeyExists(WRegRoot::ClassesRoot, "\\PAF\\Shell\\View with Q"));
  EXPECT_TRUE(store.KeyExists(WRegRoot::ClassesRoot, "\\PAF\\Shell\\Open\\command"));
  EXPECT_FALSE(store.KeyExists(WRegRoot::ClassesRoot, "\\PAF\\Shell\\View"));

  EXPECT_TRUE(store.DeleteKey(WRegRoot::ClassesRoot, "\\paf\\shell\\view with q"));
  EXPECT_FALSE(store.DeleteKey(WRegRoot::ClassesRoot, "\\PAF\\Shell\\View with Q"));
  WRegistryStore again(file);
  EXPECT_FALSE(again.KeyExists(WRegRoot::ClassesRoot, "\\PAF\\Shell\\View with Q\\command"));
  EXPECT_EQ(again.ReadString(WRegRoot::ClassesRoot, "\\PAF\\Shell\\View with Q2"), "keep");
  EXPECT_TRUE(again.KeyExists(WRegRoot::ClassesRoot, "\\PAF\\Shell\\Open\\command"));
}

TEST_F(RegistryStoreTest, AFailedWriteRaisesAndChangesNothing) {
  // A folder where the file's new copy goes: the rename can never happen,
  // whoever runs the test.
  fs::create_directories(fs::path(file.string() + ".new") / "x");
  WRegistryStore store(file);
  EXPECT_THROW(store.WriteString(WRegRoot::ClassesRoot, "\\.ged", "", "Quillomar.GED"), ERegistryError);
  EXPECT_FALSE(store.KeyExists(WRegRoot::ClassesRoot, "\\.ged"));
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(RegistryStoreTest, AnUnreadableFileIsNeverReplaced) {
  fs::create_directories(file); // a folder in the file's place reads as nothing and cannot be replaced
  WRegistryStore store(file);
  EXPECT_THROW(store.WriteString(WRegRoot::ClassesRoot, "\\.ged", "", "x"), ERegistryError);
  EXPECT_TRUE(fs::is_directory(file));
}

} // namespace
