// The registry store: keys and values survive a new store on the same file,
// names match without regard to case, values keep their text exactly, keys
// exist through their subkeys, deletion takes subkeys and nothing else, and
// a failed write raises and leaves the store as it was. A file read back
// keeps its keys' order, and a key repeated in another case is one key.
#include "platform/registry_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/process_limits.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

TEST_F(RegistryStoreTest, AFileKeepsItsOrderAndRepeatedKeysAreOne) {
  WriteText(file, "[HKEY_CLASSES_ROOT\\Zeta]\n@=\"z\"\n"
                                   "[hkey_classes_root\\ALPHA\\]\n\"Name\"=\"first\"\n"
                                   "[HKEY_CLASSES_ROOT\\zeta]\n@=\"second\"\n\"More\"=\"m\"\n"
                                   "[HKEY_CLASSES_ROOT\\Alpha]\n\"NAME\"=\"again\"\n");
  WRegistryStore store(file);
  // The first value of a name counts; a later section of the same key adds
  // only names it does not have yet.
  EXPECT_EQ(store.ReadString(WRegRoot::ClassesRoot, "\\ZETA"), "z");
  EXPECT_EQ(store.ReadString(WRegRoot::ClassesRoot, "\\zeta", "more"), "m");
  EXPECT_EQ(store.ReadString(WRegRoot::ClassesRoot, "\\alpha", "name"), "first");
  store.WriteString(WRegRoot::ClassesRoot, "\\New", "", "n");
  store.WriteString(WRegRoot::ClassesRoot, "\\alpha", "Other", "o");
  EXPECT_EQ(ReadText(file), "[HKEY_CLASSES_ROOT\\Zeta]\n@=\"z\"\n\"More\"=\"m\"\n"
                                              "[hkey_classes_root\\ALPHA]\n\"Name\"=\"first\"\n\"Other\"=\"o\"\n"
                                              "[HKEY_CLASSES_ROOT\\New]\n@=\"n\"\n");
  // A deletion leaves the keys after it found by name.
  EXPECT_TRUE(store.DeleteKey(WRegRoot::ClassesRoot, "\\zeta"));
  store.WriteString(WRegRoot::ClassesRoot, "\\NEW", "", "n2");
  EXPECT_EQ(ReadText(file), "[hkey_classes_root\\ALPHA]\n\"Name\"=\"first\"\n\"Other\"=\"o\"\n"
                                              "[HKEY_CLASSES_ROOT\\New]\n@=\"n2\"\n");
}

TEST_F(RegistryStoreTest, AFailedWriteRaisesAndChangesNothing) {
  // A disk that takes no more bytes, whoever runs the test.
  WRegistryStore store(file);
  {
    const qmtest::ScopedFileSizeLimit full(0);
    EXPECT_THROW(store.WriteString(WRegRoot::ClassesRoot, "\\.ged", "", "Quillomar.GED"), ERegistryError);
  }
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
