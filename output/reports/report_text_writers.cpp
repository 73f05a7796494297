#include "output/reports/report_text_writers.h"
#include "output/reports/field_order.h"

#include "model/font_table.h"
#include "model/text_utils.h"
#include "output/reports/report_error.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace {
std::string Fixed(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

std::string Hex(std::uint32_t rgb) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%06X", rgb & 0xFFFFFFu);
  return buffer;
}

// Each character of a UTF-8 text as the painted pages show it: each byte
// of an ill-formed sequence (a text can hold a file name, whose bytes need
// not be UTF-8) stands as one U+FFFD, as Qt's decoder gives it.
template <typename Visit>
void ForEachShownCodePoint(std::string_view utf8, Visit&& visit) {
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t from = at;
    const char32_t code = NextCodePoint(utf8, at);
    if (code == 0xFFFD && utf8.substr(from, at - from) != "\xEF\xBF\xBD") {
      for (; from < at; ++from) visit(U'\uFFFD', std::string_view("\xEF\xBF\xBD"));
    } else {
      visit(code, utf8.substr(from, at - from));
    }
  }
}

// The text of an element: well-formed UTF-8 whatever the bytes were.
std::string HtmlEscape(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  ForEachShownCodePoint(utf8, [&out](char32_t code, std::string_view bytes) {
    switch (code) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default:
      // Control characters have no place in the text of an element.
      if (code < 0x20)
        out += ' ';
      else
        out += bytes;
    }
  });
  return out;
}

// The text with each field that reads right to left in a <bdi> of its own,
// so that the line keeps its fields in order as on the screen.
std::string HtmlFieldsOf(const std::string& utf8) {
  const std::vector<WLineRun> runs = FieldRuns(QString::fromStdString(utf8));
  if (runs.size() <= 1 && (runs.empty() || !runs.front().Isolated)) return HtmlEscape(utf8);
  std::string out;
  for (const WLineRun& run : runs) {
    const std::string escaped = HtmlEscape(run.Text.toStdString());
    out += run.Isolated ? "<bdi>" + escaped + "</bdi>" : escaped;
  }
  return out;
}

std::string CssFont(const WReportFont& font) {
  const WFontSubstitute& sub = FontSubstituteFor(font.Family);
  std::string css = "font-family:'" + std::string(sub.WindowsFamily) + "','" + sub.LocalFamily +
                    "'," + sub.Generic + ";font-size:" + Fixed(font.Points) + "pt;";
  if (font.Bold)
    css += "font-weight:bold;";
  if (font.Italic)
    css += "font-style:italic;";
  if (font.Underline)
    css += "text-decoration:underline;";
  return css;
}

int Twips(double units) { return static_cast<int>(units * 15 + (units >= 0 ? 0.5 : -0.5)); }

// RTF is 7-bit: every other character is a \uN escape (N its UTF-16 unit
// as a signed number) followed by one fallback character for readers that
// do not know \u: the same Latin-1 letter where there is one, else '?'.
// The fallback is always written as a \'hh escape: some readers skip a
// whole plain word after \uN instead of the one character.
void AppendRtfUnit(std::string& out, char16_t u) {
  if (u == 0x200E || u == 0x2068 || u == 0x2069) {
    // The marks that keep a line's fields in order (field_order.h) have
    // no fallback: a reader without \u shows nothing for them.
    out += "{\\uc0\\u";
    out += std::to_string(u);
    out += '}';
  } else if (u == '\\' || u == '{' || u == '}') {
    out += '\\';
    out += static_cast<char>(u);
  } else if (u >= 0x80) {
    const unsigned fallback = u >= 0xA0 && u <= 0xFF ? u : '?';
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "\\u%d\\'%02x", static_cast<int>(static_cast<std::int16_t>(u)), fallback);
    out += buffer;
  } else if (u < 0x20) {
    out += ' ';
  } else {
    out += static_cast<char>(u);
  }
}

// A UTF-8 text written straight from its bytes, each character as its
// UTF-16 units.
void AppendRtfText(std::string& out, std::string_view utf8) {
  ForEachShownCodePoint(utf8, [&out](char32_t code, std::string_view) {
    if (code < 0x10000) {
      AppendRtfUnit(out, static_cast<char16_t>(code));
    } else {
      AppendRtfUnit(out, static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      AppendRtfUnit(out, static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    }
  });
}

std::string RtfText(std::string_view utf8) {
  std::string out;
  AppendRtfText(out, utf8);
  return out;
}

// A report's text with its fields in order as the painted pages lay them
// out (field_order.h). Only a text with letters from U+0580 on can hold a
// right-to-left field; the rest is written from its bytes as it stands.
void AppendRtfLine(std::string& out, const std::string& utf8) {
  const bool beyondArmenian =
      std::any_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xD6; });
  if (beyondArmenian) {
    const std::vector<WLineRun> runs = FieldRuns(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    if (runs.size() > 1 || (runs.size() == 1 && runs.front().Isolated)) {
      AppendRtfUnit(out, 0x200E);
      for (const WLineRun& run : runs) {
        if (run.Isolated) AppendRtfUnit(out, 0x2068);
        for (const QChar c : run.Text) AppendRtfUnit(out, c.unicode());
        if (run.Isolated) AppendRtfUnit(out, 0x2069);
      }
      return;
    }
  }
  AppendRtfText(out, utf8);
}
// The file being written: each piece is handed on as it is made, and a
// failed write is raised at once rather than after the last page.
class WReportFile {
public:
  explicit WReportFile(const std::string& path) : path_(path), file_(path, std::ios::binary | std::ios::trunc) {
    Check();
  }
  void Write(std::string& piece) {
    file_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    piece.clear();
    Check();
  }
  void Close() {
    file_.close();
    Check();
  }

private:
  void Check() const {
    if (!file_)
      throw EReportError("Unable to write the file " + path_);
  }
  std::string path_;
  std::ofstream file_;
};
} // namespace

void WriteReportHtml(const WReportDocument& document, const std::string& path) {
  WReportFile file(path);
  const auto& pageFormat = document.Page;
  std::string out;
  out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         HtmlEscape(document.Title) + "</title>\n<style>\n";
  out += "body { background: #808080; margin: 0; padding: 8px; }\n";
  out += ".page { position: relative; overflow: hidden; background: #FFFFFF; margin: 0 auto 8px auto; width: " +
         Fixed(pageFormat.Width) + "px; height: " + Fixed(pageFormat.Height) + "px; }\n";
  out += ".t { position: absolute; white-space: pre; overflow: hidden; line-height: normal; }\n";
  out += ".g { position: absolute; box-sizing: border-box; }\n";
  out += "@media print { body { background: none; padding: 0; } .page { margin: 0; page-break-after: always; } }\n";
  out += "</style>\n</head>\n<body>\n";
  for (int p = 0; p < document.PageCount(); ++p) {
    file.Write(out);
    out += "<div class=\"page\" id=\"page" + std::to_string(p + 1) + "\">\n";
    for (const WDrawItem& item : document.Pages[static_cast<std::size_t>(p)].Items) {
      const std::string pos = "left:" + Fixed(item.X) + "px;top:" + Fixed(item.Y) + "px;";
      switch (item.Type) {
      case WDrawItem::TextItem: {
        const char* align = item.Align == WTextAlign::Center  ? "center"
                            : item.Align == WTextAlign::Right ? "right"
                                                              : "left";
        out += "<div class=\"t\" style=\"" + pos + "width:" + Fixed(item.W) + "px;" +
               CssFont(document.FontAt(item.Font)) + "text-align:" + align + ";color:" +
               Hex(item.Color) + "\">" + HtmlFieldsOf(item.Text) + "</div>\n";
        break;
      }
      case WDrawItem::LineItem: {
        const std::string style = item.Pen == WPenStyle::Dotted ? "dotted" : "solid";
        const double x = std::min(item.X, item.X + item.W), y = std::min(item.Y, item.Y + item.H);
        if (item.H == 0)
          out += "<div class=\"g\" style=\"left:" + Fixed(x) + "px;top:" + Fixed(y) +
                 "px;width:" + Fixed(std::abs(item.W)) + "px;height:0;border-top:1px " + style +
                 " " + Hex(item.Color) + "\"></div>\n";
        else
          out += "<div class=\"g\" style=\"left:" + Fixed(x) + "px;top:" + Fixed(y) +
                 "px;width:0;height:" + Fixed(std::abs(item.H)) + "px;border-left:1px " + style +
                 " " + Hex(item.Color) + "\"></div>\n";
        break;
      }
      case WDrawItem::BoxItem: {
        std::string style = pos + "width:" + Fixed(item.W) + "px;height:" + Fixed(item.H) + "px;";
        if (item.Fill != NoColor)
          style += "background:" + Hex(item.Fill) + ";";
        if (item.Color != NoColor)
          style += "border:1px solid " + Hex(item.Color) + ";";
        out += "<div class=\"g\" style=\"" + style + "\"></div>\n";
        break;
      }
      }
    }
    out += "</div>\n";
  }
  out += "</body>\n</html>\n";
  file.Write(out);
  file.Close();
}

void WriteReportRtf(const WReportDocument& document, const std::string& path) {
  // The font table holds the families the layouts name; a reader without
  // them takes the family kind.
  std::vector<std::string> families;
  auto familyIndex = [&](const std::string& family) {
    const std::string windows = FontSubstituteFor(family).WindowsFamily;
    for (std::size_t i = 0; i < families.size(); ++i)
      if (families[i] == windows)
        return static_cast<int>(i);
    families.push_back(windows);
    return static_cast<int>(families.size() - 1);
  };
  std::vector<std::uint32_t> colors{ColorBlack};
  auto colorIndex = [&](std::uint32_t rgb) {
    for (std::size_t i = 0; i < colors.size(); ++i)
      if (colors[i] == rgb)
        return static_cast<int>(i) + 1;
    colors.push_back(rgb);
    return static_cast<int>(colors.size());
  };
  // The header's tables come first in the file: gather every family and
  // colour before the first page is written.
  for (const auto& font : document.Fonts)
    familyIndex(font.Family);
  for (const WReportPage& page : document.Pages)
    for (const WDrawItem& item : page.Items)
      if (item.Type == WDrawItem::TextItem)
        colorIndex(item.Color);
  WReportFile file(path);
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl";
  for (std::size_t i = 0; i < families.size(); ++i) {
    const std::string generic = FontSubstituteFor(families[i]).Generic;
    const char* kind = generic == "serif" ? "\\froman" : generic == "monospace" ? "\\fmodern" : "\\fswiss";
    out += "{\\f" + std::to_string(i) + kind + "\\fcharset0 " + RtfText(families[i]) + ";}";
  }
  out += "}\n{\\colortbl;";
  for (std::uint32_t rgb : colors)
    out += "\\red" + std::to_string((rgb >> 16) & 0xFF) + "\\green" + std::to_string((rgb >> 8) & 0xFF) +
           "\\blue" + std::to_string(rgb & 0xFF) + ";";
  out += "}\n{\\info{\\title " + RtfText(document.Title) + "}}\n";
  out += "\\paperw" + std::to_string(Twips(document.Page.Width)) + "\\paperh" +
         std::to_string(Twips(document.Page.Height)) + "\\margl0\\margr0\\margt0\\margb0\n";
  for (int p = 0; p < document.PageCount(); ++p) {
    file.Write(out);
    if (p > 0)
      out += "\\pard\\plain\\page\n";
    for (const WDrawItem& item : document.Pages[static_cast<std::size_t>(p)].Items) {
      switch (item.Type) {
      case WDrawItem::TextItem: {
        const WReportFont& font = document.FontAt(item.Font);
        const char* align = item.Align == WTextAlign::Center  ? "\\qc"
                            : item.Align == WTextAlign::Right ? "\\qr"
                                                              : "\\ql";
        out += "{\\pard\\plain\\pvpg\\phpg\\posx" + std::to_string(Twips(item.X)) + "\\posy" +
                std::to_string(Twips(item.Y)) + "\\absw" + std::to_string(Twips(item.W) + 30) +
                "\\absh-" + std::to_string(Twips(item.H > 0 ? item.H : 12)) + "\\nowrap" + align +
                "\\f" + std::to_string(familyIndex(font.Family)) + "\\fs" +
                std::to_string(static_cast<int>(font.Points * 2 + 0.5)) +
                (font.Bold ? "\\b" : "") + (font.Italic ? "\\i" : "") + (font.Underline ? "\\ul" : "") +
                "\\cf" + std::to_string(colorIndex(item.Color)) + " ";
        AppendRtfLine(out, item.Text);
        out += "\\par}\n";
        break;
      }
      case WDrawItem::LineItem:
      case WDrawItem::BoxItem: {
        const bool line = item.Type == WDrawItem::LineItem;
        std::string shape = "{\\*\\do\\dobxpage\\dobypage";
        if (line) {
          shape += "\\dpline\\dpptx0\\dppty0\\dpptx" + std::to_string(Twips(item.W)) + "\\dppty" +
                   std::to_string(Twips(item.H));
        } else {
          shape += "\\dprect";
        }
        shape += "\\dpx" + std::to_string(Twips(item.X)) + "\\dpy" + std::to_string(Twips(item.Y)) +
                 "\\dpxsize" + std::to_string(Twips(item.W)) + "\\dpysize" +
                 std::to_string(Twips(item.H));
        const std::uint32_t pen = item.Color;
        if (pen == NoColor) {
          shape += "\\dplinehollow";
        } else {
          shape += std::string(item.Pen == WPenStyle::Dotted ? "\\dplinedot" : "\\dplinesolid") +
                   "\\dplinew15\\dplinecor" + std::to_string((pen >> 16) & 0xFF) + "\\dplinecog" +
                   std::to_string((pen >> 8) & 0xFF) + "\\dplinecob" + std::to_string(pen & 0xFF);
        }
        if (!line && item.Fill != NoColor)
          shape += "\\dpfillpat1\\dpfillbgcr" + std::to_string((item.Fill >> 16) & 0xFF) +
                   "\\dpfillbgcg" + std::to_string((item.Fill >> 8) & 0xFF) + "\\dpfillbgcb" +
                   std::to_string(item.Fill & 0xFF) + "\\dpfillfgcr" +
                   std::to_string((item.Fill >> 16) & 0xFF) + "\\dpfillfgcg" +
                   std::to_string((item.Fill >> 8) & 0xFF) + "\\dpfillfgcb" +
                   std::to_string(item.Fill & 0xFF);
        else if (!line)
          shape += "\\dpfillpat0";
        out += shape + "}\n";
        break;
      }
      }
    }
  }
  out += "}\n";
  file.Write(out);
  file.Close();
}
