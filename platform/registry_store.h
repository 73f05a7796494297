#pragma once
// The small key store that stands in for the registry: keys under a root,
// each with named string values (the empty name is the key's default
// value), kept in one text file in the user's configuration folder. Key and
// value names match without regard to ASCII case, as the registry's do; a
// value keeps its text exactly (blanks included).
//
// The file is read once when the store is made; every change rewrites it
// whole through a new copy renamed over the old one, so a failed write never
// leaves half a file. A file that exists but cannot be read is never
// replaced: a change then raises, and so does any failed write.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/errors.h"

class ERegistryError : public EQMError {
public:
  using EQMError::EQMError;
};

enum class WRegRoot { ClassesRoot, LocalMachine };

class WRegistryStore {
public:
  explicit WRegistryStore(std::filesystem::path fileName);
  // "registry.ini" in the user's configuration folder.
  static std::filesystem::path DefaultPath();

  const std::filesystem::path& FileName() const { return fileName_; }

  // A key exists when it was created or written, or when any key below it
  // exists. Key paths are "\"-separated; leading, trailing and doubled
  // separators do not count ("\.ged" and ".ged" are one key).
  bool KeyExists(WRegRoot root, std::string_view key) const;
  // The value, or none when the key or the value is missing.
  std::optional<std::string> ReadValue(WRegRoot root, std::string_view key,
                                       std::string_view name = {}) const;
  // The value, or "" when the key or the value is missing.
  std::string ReadString(WRegRoot root, std::string_view key, std::string_view name = {}) const;

  // Creates the key (and so every key above it) when missing.
  void CreateKey(WRegRoot root, std::string_view key);
  // Creates the key when needed and sets the value.
  void WriteString(WRegRoot root, std::string_view key, std::string_view name,
                   std::string_view value);
  // Deletes the key with every key below it; false when there was none.
  bool DeleteKey(WRegRoot root, std::string_view key);

private:
  struct Value {
    std::string name;
    std::string data;
  };
  struct Key {
    std::string path; // "ROOT\a\b", separators normalised
    std::vector<Value> values;
  };

  static std::string FullPath(WRegRoot root, std::string_view key);
  const Key* Find(const std::string& path) const;
  Key& FindOrAdd(const std::string& path);
  void Reindex();
  void Save() const;

  std::filesystem::path fileName_;
  std::vector<Key> keys_; // in the file's order, which a save keeps
  // Each key's position in keys_ by its upper-cased path, so that reading a
  // store of many keys does not compare each new key with all before it.
  std::unordered_map<std::string, std::size_t> index_;
  bool unreadable_ = false;
};
