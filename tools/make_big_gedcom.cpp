// make-big-gedcom SRC COPIES OUT
//
// Writes a large GEDCOM file for load benchmarks: the header of SRC once,
// then every record between the header and the trailer COPIES times, and one
// trailer. Copy 1 keeps the original labels (so the header's references stay
// valid); copy k > 1 renames every label to label + "_" + k, both where a
// record is defined and where a line's whole value points to one, so the
// copies form separate families of the same shape.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct SourceLine {
  std::string_view text;   // without its line break
  std::string_view ending; // "\n", "\r\n", "\r" or empty at the end of the data
};

std::vector<SourceLine> SplitLines(std::string_view data) {
  std::vector<SourceLine> lines;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      lines.push_back({data.substr(pos), {}});
      break;
    }
    size_t next = end + 1;
    if (data[end] == '\r' && next < data.size() && data[next] == '\n') ++next;
    lines.push_back({data.substr(pos, end - pos), data.substr(end, next - end)});
    pos = next;
  }
  return lines;
}

bool IsLevel0(std::string_view line) { return line.size() >= 1 && line[0] == '0'; }

// A pointer is a whole value "@label@" with no other '@' and not an escape
// such as "@#DJULIAN@".
bool IsPointer(std::string_view value) {
  return value.size() >= 3 && value.front() == '@' && value.back() == '@' && value[1] != '#' &&
         value.substr(1, value.size() - 2).find('@') == std::string_view::npos;
}

std::string Renamed(std::string_view line, const std::string& suffix) {
  if (suffix.empty()) return std::string(line);
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::string(line);
  size_t levelEnd = line.find(' ', start);
  if (levelEnd == std::string_view::npos) return std::string(line);
  std::string out(line.substr(0, levelEnd + 1));
  std::string_view rest = line.substr(levelEnd + 1);
  // A record's own label right after the level.
  if (!rest.empty() && rest[0] == '@') {
    size_t close = rest.find('@', 1);
    if (close != std::string_view::npos) {
      out += rest.substr(0, close);
      out += suffix;
      out += '@';
      rest = rest.substr(close + 1);
    }
  }
  // The tag, then a value that is a pointer.
  size_t tagStart = rest.find_first_not_of(' ');
  if (tagStart == std::string_view::npos) return out + std::string(rest);
  size_t tagEnd = rest.find(' ', tagStart);
  if (tagEnd == std::string_view::npos) return out + std::string(rest);
  out += rest.substr(0, tagEnd + 1);
  std::string_view value = rest.substr(tagEnd + 1);
  size_t vs = value.find_first_not_of(' ');
  size_t ve = value.find_last_not_of(' ');
  if (vs != std::string_view::npos && IsPointer(value.substr(vs, ve - vs + 1))) {
    out += value.substr(0, ve);
    out += suffix;
    out += value.substr(ve);
  } else {
    out += value;
  }
  return out;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make-big-gedcom SRC COPIES OUT\n";
    return 2;
  }
  char* endp = nullptr;
  long copies = std::strtol(argv[2], &endp, 10);
  if (*argv[2] == '\0' || *endp != '\0' || copies < 1 || copies > 100000) {
    std::cerr << "make-big-gedcom: COPIES must be a number from 1 to 100000\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make-big-gedcom: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<SourceLine> lines = SplitLines(data);

  // Header: from the first line up to the second level-0 line; body: up to
  // the trailer (or the end).
  size_t bodyStart = 0;
  bool seenFirst = false;
  for (; bodyStart < lines.size(); ++bodyStart) {
    std::string_view t = lines[bodyStart].text;
    if (!seenFirst && t.find('0') != std::string_view::npos && (t[0] == '0' || bodyStart == 0)) {
      seenFirst = true;
      continue;
    }
    if (seenFirst && IsLevel0(t)) break;
  }
  size_t bodyEnd = bodyStart;
  while (bodyEnd < lines.size() && !(IsLevel0(lines[bodyEnd].text) && lines[bodyEnd].text.substr(0, 4) == "0 TR"))
    ++bodyEnd;
  std::string_view ending = "\n";
  if (!lines.empty() && !lines[0].ending.empty()) ending = lines[0].ending;

  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  if (!out) {
    std::cerr << "make-big-gedcom: cannot write " << argv[3] << "\n";
    return 1;
  }
  for (size_t i = 0; i < bodyStart; ++i) out << lines[i].text << (lines[i].ending.empty() ? ending : lines[i].ending);
  for (long k = 1; k <= copies; ++k) {
    std::string suffix;
    if (k > 1) suffix.append(1, '_').append(std::to_string(k));
    for (size_t i = bodyStart; i < bodyEnd; ++i)
      out << Renamed(lines[i].text, suffix) << (lines[i].ending.empty() ? ending : lines[i].ending);
  }
  out << "0 TRLR" << ending;
  out.close();
  if (!out) {
    std::cerr << "make-big-gedcom: error writing " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
