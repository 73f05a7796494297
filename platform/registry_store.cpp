/*
 * Keeps the keys in memory in file order, with an index from folded path to position, and rewrites
 * the file after a change. Reads go through FullPath() and then Find(), or scan the paths where
 * keys below count too. Each change copies keys_ first, edits, then calls Save(); if that raises,
 * the copy is put back and the index rebuilt, so memory never keeps a change the file did not
 * take.
 */
#include "platform/registry_store.h"

#include <algorithm>
#include <sstream>

#include "platform/fd_io.h"
#include "platform/user_dirs.h"

namespace {

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Folded(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldAscii(c);
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

// "a" is "b" or lies below it.
bool IsAtOrBelow(std::string_view a, std::string_view b) {
  // The character after the prefix must be a separator: ".ged\shell" lies below ".ged", but
  // ".gedx" does not.
  if (a.size() < b.size() || !SameName(a.substr(0, b.size()), b)) return false;
  return a.size() == b.size() || a[b.size()] == '\\';
}

// Skips a separator at the start or after another, then trims the end: "\a\\b\" becomes "a\b".
std::string Normalised(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

// Values are written in double quotes with \\, \" and \n escaped, so that
// blanks and line breaks survive.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
    case '\\': out += "\\\\"; break;
    case '"': out += "\\\""; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    default: out += c;
    }
  }
  return out + "\"";
}

std::optional<std::string> Unquoted(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  std::string out;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    char c = text[i];
    // The bound stops an escape from taking the closing quote as its second character; a lone
    // backslash just before that quote is kept as it is.
    if (c == '\\' && i + 2 < text.size()) {
      const char next = text[++i];
      c = next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    out += c;
  }
  return out;
}

} // namespace

WRegistryStore::WRegistryStore(std::filesystem::path fileName) : fileName_(std::move(fileName)) {
  // With nothing read the store starts empty; unreadable_ is what later makes Save() refuse to
  // replace the file.
  const std::optional<std::string> read = ReadFileContents(fileName_, unreadable_);
  if (!read) return;
  std::istringstream in(*read);
  std::string line;
  Key* current = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // Adding a key can move the elements of keys_, so this pointer is good only until the next
      // heading, where it is set again.
      current = &FindOrAdd(Normalised(std::string_view(line).substr(1, line.size() - 2)));
      continue;
    }
    const size_t eq = line.find('=');
    // Dropped lines are not held in memory, so the next save leaves them out of the file.
    if (current == nullptr || eq == std::string::npos) continue; // not ours: dropped
    std::string name = line.substr(0, eq);
    if (name == "@") name.clear();
    else if (auto n = Unquoted(name)) name = *n;
    else continue;
    auto data = Unquoted(std::string_view(line).substr(eq + 1));
    if (!data) continue;
    auto it = std::find_if(current->values.begin(), current->values.end(),
                           [&](const Value& v) { return SameName(v.name, name); });
    // When a name is repeated under one key, ignoring case, the first value stays.
    if (it == current->values.end()) current->values.push_back({name, *data});
  }
}

std::filesystem::path WRegistryStore::DefaultPath() { return UserConfigDir() / "registry.ini"; }

std::string WRegistryStore::FullPath(WRegRoot root, std::string_view key) {
  std::string path = root == WRegRoot::ClassesRoot ? "HKEY_CLASSES_ROOT" : "HKEY_LOCAL_MACHINE";
  const std::string rest = Normalised(key);
  if (!rest.empty()) path += "\\" + rest;
  return path;
}

const WRegistryStore::Key* WRegistryStore::Find(const std::string& path) const {
  const auto it = index_.find(Folded(path));
  return it == index_.end() ? nullptr : &keys_[it->second];
}

WRegistryStore::Key& WRegistryStore::FindOrAdd(const std::string& path) {
  // keys_.size() is the position the new key is about to take, so the append must follow whenever
  // the entry was added. A repeated path keeps its first spelling.
  const auto [it, added] = index_.try_emplace(Folded(path), keys_.size());
  if (added) keys_.push_back({path, {}});
  return keys_[it->second];
}

void WRegistryStore::Reindex() {
  index_.clear();
  for (std::size_t k = 0; k < keys_.size(); ++k) index_.emplace(Folded(keys_[k].path), k);
}

bool WRegistryStore::KeyExists(WRegRoot root, std::string_view key) const {
  const std::string path = FullPath(root, key);
  // Scans the paths instead of using the index, because a parent need not have an entry: storing
  // "a\b" alone makes "a" exist.
  return std::any_of(keys_.begin(), keys_.end(), [&](const Key& k) { return IsAtOrBelow(k.path, path); });
}

std::optional<std::string> WRegistryStore::ReadValue(WRegRoot root, std::string_view key,
                                                     std::string_view name) const {
  const Key* k = Find(FullPath(root, key));
  if (k == nullptr) return std::nullopt;
  for (const Value& v : k->values)
    if (SameName(v.name, name)) return v.data;
  return std::nullopt;
}

std::string WRegistryStore::ReadString(WRegRoot root, std::string_view key, std::string_view name) const {
  return ReadValue(root, key, name).value_or(std::string());
}

void WRegistryStore::CreateKey(WRegRoot root, std::string_view key) {
  const std::string path = FullPath(root, key);
  // A parent that exists only through its children is not found here, so it gets an entry of its
  // own and outlives their deletion.
  if (Find(path) != nullptr) return;
  std::vector<Key> before = keys_;
  FindOrAdd(path);
  try {
    Save();
  } catch (...) {
    keys_ = std::move(before);
    Reindex();
    throw;
  }
}

void WRegistryStore::WriteString(WRegRoot root, std::string_view key, std::string_view name,
                                 std::string_view value) {
  std::vector<Key> before = keys_;
  Key& k = FindOrAdd(FullPath(root, key));
  auto it = std::find_if(k.values.begin(), k.values.end(), [&](const Value& v) { return SameName(v.name, name); });
  // An equal value means the key was there already, so nothing has changed and the file is not
  // rewritten.
  if (it != k.values.end() && it->data == value) return;
  if (it == k.values.end()) k.values.push_back({std::string(name), std::string(value)});
  else it->data = std::string(value);
  try {
    Save();
  } catch (...) {
    keys_ = std::move(before);
    Reindex();
    throw;
  }
}

bool WRegistryStore::DeleteKey(WRegRoot root, std::string_view key) {
  const std::string path = FullPath(root, key);
  std::vector<Key> before = keys_;
  const auto removed = std::erase_if(keys_, [&](const Key& k) { return IsAtOrBelow(k.path, path); });
  if (removed == 0) return false;
  // Erasing shifts the later keys down, which leaves the positions in index_ out of date.
  Reindex();
  try {
    Save();
  } catch (...) {
    keys_ = std::move(before);
    Reindex();
    throw;
  }
  return true;
}

void WRegistryStore::Save() const {
  const std::string failure = "Unable to write to " + fileName_.string();
  if (unreadable_) throw ERegistryError(failure + ": the file could not be read");
  std::ostringstream out;
  for (const Key& k : keys_) {
    out << '[' << k.path << "]\n";
    // The default value is written as a bare @, so a value really named "@" stays distinct by its
    // quotes.
    for (const Value& v : k.values)
      out << (v.name.empty() ? std::string("@") : Quoted(v.name)) << '=' << Quoted(v.data) << '\n';
  }
  const std::string reason = ReplaceFileContents(fileName_, out.str());
  if (!reason.empty()) throw ERegistryError(failure + ": " + reason);
}
