#pragma once
// The band engine: a report is a run of bands (page header and footer on
// every page, a column header repeated under the page header, group
// headers and footers, detail bands pulled row by row, fixed chart bands)
// laid out top to bottom on pages. Each band holds elements at positions
// relative to the band: labels (one line, aligned, cut to their width),
// memos (wrapped text that makes the band grow), lines and boxes, and an
// optional band colour. The result is a WReportDocument.
#include "output/reports/report_document.h"
#include "output/reports/report_measure.h"

#include <functional>
#include <string>
#include <vector>

struct WBandElement {
  enum Kind : std::uint8_t { Label, Memo, Line, Box };
  Kind Type = Label;
  float X = 0, Y = 0, W = 0, H = 0; // lines: from (X, Y) by (W, H)
  std::string Text;
  WReportFont Font;
  WTextAlign Align = WTextAlign::Left;
  WPenStyle Pen = WPenStyle::Solid;
  std::uint32_t Color = ColorBlack;
  std::uint32_t Fill = NoColor; // boxes
};

class WBand {
public:
  WBand() = default;
  explicit WBand(float height) : Height(height) {}

  float Height = 0;
  std::uint32_t Color = NoColor; // the band's background
  std::vector<WBandElement> Elements;

  WBandElement& AddLabel(float x, float y, float w, float h, const std::string& text,
                         const WReportFont& font, WTextAlign align = WTextAlign::Left);
  // Wrapped text; the band grows by what the memo needs beyond its height.
  WBandElement& AddMemo(float x, float y, float w, float h, const std::string& text,
                        const WReportFont& font);
  WBandElement& AddLine(float x1, float y1, float x2, float y2, std::uint32_t color = ColorBlack,
                        WPenStyle pen = WPenStyle::Solid);
  // A frame (color) and/or a fill.
  WBandElement& AddBox(float x, float y, float w, float h, std::uint32_t color,
                       std::uint32_t fill = NoColor);
  // A horizontal rule across the width at y, and the double rule (two
  // lines 2 units apart) that closes page headers.
  void AddRule(float y, float width = 720);
  void AddDoubleRule(float y, float width = 720);
  void Clear();
};

class WBandEngine {
public:
  using PageBand = std::function<WBand(int page)>;

  WBandEngine(WReportDocument& document, WReportMeasure& measure);

  // Asked at the start of every page (the first included), with its number.
  void SetPageHeader(PageBand make) { MakeHeader = std::move(make); }
  // Asked for every page (the last included) and drawn at its foot.
  void SetPageFooter(PageBand make) { MakeFooter = std::move(make); }
  // Drawn under the page header of every page from the next page on (and
  // on the current page when nothing was printed on it yet). An empty
  // band (height 0) switches it off.
  void SetColumnHeader(const WBand& band);

  // A band in the flow: starts a new page when it does not fit in what is
  // left of the page. A band taller than a whole page continues over the
  // following pages (cut between its elements).
  void Print(const WBand& band);
  // A band that must share its page with the band after it (a group header
  // with its first row): both move together when they do not fit.
  void PrintKeepWithNext(const WBand& first, const WBand& second);
  // Detail rows pulled one by one: needData fills the band for the next row
  // and answers false when there is none.
  void PrintDetail(WBand& band, const std::function<bool(WBand&)>& needData);
  // A fixed band on a page of its own (charts): cut at the footer.
  void PrintFixed(const WBand& band);
  // The next band starts on a new page.
  void NewPage();
  // Closes the last page; a report that printed nothing still has one
  // page with its header and footer.
  void Finish();

  int PageNumber() const { return Page; }
  // What the band will need after its memos have grown.
  float BandHeight(const WBand& band);
  float SpaceLeft() const { return static_cast<float>(Bottom - Cursor); }

private:
  struct Placed {
    std::vector<WDrawItem> Items; // relative to the band's top
    float Height = 0;
  };
  Placed Realize(const WBand& band);
  void StartPage();
  void ClosePage();
  void Put(const Placed& placed);
  void Emit(const std::vector<WDrawItem>& items, double dx, double dy);
  double FooterTop();

  WReportDocument& Doc;
  WReportMeasure& Measure;
  PageBand MakeHeader, MakeFooter;
  WBand ColumnHeader;
  bool PageOpen = false;
  bool PageHasBody = false;
  int Page = 0;
  double Cursor = 0;
  double Bottom = 0;
  double FooterHeight = -1;
};
