#pragma once
// A laid-out report: pages of drawing items in device-independent units
// (96 per inch, from the top left corner of the paper). The band engine
// makes it; the renderers (printer, preview, PDF, images, HTML, RTF, EMF)
// only draw it. Texts are UTF-8, already cut to their width (between characters),
// one line per item, so that no renderer wraps or measures anything.
#include <cstdint>
#include <string>
#include <vector>

struct WReportFont {
  // The Windows family the layouts name ("Arial", "Times New Roman",
  // "Courier New"); model/font_table.h maps it to the family used here.
  std::string Family = "Arial";
  double Points = 10;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;

  bool operator==(const WReportFont&) const = default;
};

enum class WTextAlign : std::uint8_t { Left, Center, Right };
enum class WPenStyle : std::uint8_t { Solid, Dotted };

// Colours are 0xRRGGBB; NoColor means "not drawn".
constexpr std::uint32_t NoColor = 0xFFFFFFFFu;
constexpr std::uint32_t ColorBlack = 0x000000u;
constexpr std::uint32_t ColorWhite = 0xFFFFFFu;
constexpr std::uint32_t ColorSilver = 0xC0C0C0u;
constexpr std::uint32_t ColorGray = 0x808080u;
constexpr std::uint32_t ColorLightGrey = 0xE0E0E0u; // red, green and blue 224

struct WDrawItem {
  enum Kind : std::uint8_t { TextItem, LineItem, BoxItem };
  Kind Type = TextItem;
  WTextAlign Align = WTextAlign::Left;
  WPenStyle Pen = WPenStyle::Solid;
  std::uint16_t Font = 0; // index into the document's fonts (text only)
  // Text and boxes: the rectangle. Lines: from (X, Y) to (X + W, Y + H).
  float X = 0, Y = 0, W = 0, H = 0;
  std::uint32_t Color = ColorBlack; // text, line or box border colour
  std::uint32_t Fill = NoColor;     // box fill
  std::string Text;
};

struct WReportPage {
  std::vector<WDrawItem> Items;
};

// US Letter, portrait, half-inch margins: a 720 x 960 body.
struct WPageFormat {
  double Width = 816;
  double Height = 1056;
  double Margin = 48;
  double BodyWidth() const { return Width - 2 * Margin; }
  double BodyTop() const { return Margin; }
  double BodyBottom() const { return Height - Margin; }
};

class WReportDocument {
public:
  WPageFormat Page;
  std::string Title;
  // The family file the report was made from: never written over.
  std::string SourceFile;
  std::vector<WReportFont> Fonts;
  std::vector<WReportPage> Pages;

  // The index of the font, added when it is new.
  std::uint16_t FontIndex(const WReportFont& font);
  const WReportFont& FontAt(std::uint16_t index) const;
  int PageCount() const { return static_cast<int>(Pages.size()); }
};
