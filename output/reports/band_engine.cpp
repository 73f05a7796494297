/*
 * Turns bands of labels, memos, lines and boxes into drawing items at page positions. Realize
 * measures a band and yields items relative to its top; Put chooses the page and Emit shifts the
 * items onto it. Cursor is the next free height on the open page, Bottom the limit above its
 * footer, and PageHasBody tells whether the page holds more than its headers. Finish must come
 * last, because a page gets its footer only when it is closed.
 */
#include "output/reports/band_engine.h"

#include "model/host.h"

#include <algorithm>

// The returned reference points into Elements, so the next Add call may invalidate it.
WBandElement& WBand::AddLabel(float x, float y, float w, float h, const std::string& text,
                              const WReportFont& font, WTextAlign align) {
  WBandElement e;
  e.Type = WBandElement::Label;
  e.X = x, e.Y = y, e.W = w, e.H = h;
  e.Text = text;
  e.Font = font;
  e.Align = align;
  Elements.push_back(std::move(e));
  return Elements.back();
}

WBandElement& WBand::AddMemo(float x, float y, float w, float h, const std::string& text,
                             const WReportFont& font) {
  WBandElement& e = AddLabel(x, y, w, h, text, font);
  e.Type = WBandElement::Memo;
  return e;
}

WBandElement& WBand::AddLine(float x1, float y1, float x2, float y2, std::uint32_t color,
                             WPenStyle pen) {
  WBandElement e;
  e.Type = WBandElement::Line;
  // W and H hold the way to the end point, not a size, and are negative for a line going left or
  // up.
  e.X = x1, e.Y = y1, e.W = x2 - x1, e.H = y2 - y1;
  e.Color = color;
  e.Pen = pen;
  Elements.push_back(std::move(e));
  return Elements.back();
}

WBandElement& WBand::AddBox(float x, float y, float w, float h, std::uint32_t color,
                            std::uint32_t fill) {
  WBandElement e;
  e.Type = WBandElement::Box;
  e.X = x, e.Y = y, e.W = w, e.H = h;
  e.Color = color;
  e.Fill = fill;
  Elements.push_back(std::move(e));
  return Elements.back();
}

void WBand::AddRule(float y, float width) { AddLine(0, y, width, y); }

void WBand::AddDoubleRule(float y, float width) {
  AddLine(0, y, width, y);
  AddLine(0, y + 2, width, y + 2);
}

// Height stays as it was, so a band reused for rows of one height needs only its elements added
// again.
void WBand::Clear() {
  Elements.clear();
  Color = NoColor;
}

WBandEngine::WBandEngine(WReportDocument& document, WReportMeasure& measure)
    : Doc(document), Measure(measure) {}

void WBandEngine::SetColumnHeader(const WBand& band) {
  ColumnHeader = band;
  if (PageOpen && !PageHasBody && band.Height > 0) {
    const Placed header = Realize(band);
    Emit(header.Items, Doc.Page.Margin, Cursor);
    Cursor += header.Height;
  }
}

// Measures first and places second, because the background and a bottom rule need the final
// height. The band grows by the largest excess of a single memo, not by the sum: memos 14 high
// that need 42 and 28 make a band of 20 grow by 28 to 48.
WBandEngine::Placed WBandEngine::Realize(const WBand& band) {
  Placed out;
  float grow = 0;
  for (const WBandElement& e : band.Elements) {
    if (e.Type != WBandElement::Memo)
      continue;
    const auto lines = Measure.WrapText(e.Font, e.Text, e.W);
    const float need = static_cast<float>(lines.size() * Measure.LineHeight(e.Font));
    grow = std::max(grow, need - e.H);
  }
  out.Height = band.Height + std::max(0.0f, grow);
  const float width = static_cast<float>(Doc.Page.BodyWidth());
  if (band.Color != NoColor) {
    WDrawItem fill;
    fill.Type = WDrawItem::BoxItem;
    fill.W = width;
    fill.H = out.Height;
    fill.Color = NoColor;
    fill.Fill = band.Color;
    out.Items.push_back(fill);
  }
  for (const WBandElement& e : band.Elements) {
    WDrawItem item;
    item.X = e.X, item.Y = e.Y, item.W = e.W, item.H = e.H;
    item.Color = e.Color;
    item.Pen = e.Pen;
    switch (e.Type) {
    case WBandElement::Label:
      if (e.Text.empty())
        continue;
      item.Type = WDrawItem::TextItem;
      item.Align = e.Align;
      item.Font = Doc.FontIndex(e.Font);
      item.Text = Measure.FitText(e.Font, e.Text, e.W);
      if (item.Text.empty())
        continue;
      out.Items.push_back(std::move(item));
      break;
    case WBandElement::Memo: {
      if (e.Text.empty())
        continue;
      const float lineHeight = static_cast<float>(Measure.LineHeight(e.Font));
      const auto font = Doc.FontIndex(e.Font);
      float y = e.Y;
      for (auto& line : Measure.WrapText(e.Font, e.Text, e.W)) {
        // An empty line makes no item but still takes its height, which keeps blank lines in the
        // text visible.
        if (!line.empty()) {
          WDrawItem text = item;
          text.Type = WDrawItem::TextItem;
          text.Font = font;
          text.Y = y;
          text.H = lineHeight;
          text.Text = std::move(line);
          out.Items.push_back(std::move(text));
        }
        y += lineHeight;
      }
      break;
    }
    case WBandElement::Line:
      // A rule at 35 in a band of 36 that grew to 50 is placed at 49; a rule higher up keeps its
      // place.
      item.Type = WDrawItem::LineItem;
      // A line along the band's bottom edge stays on the grown edge.
      if (e.H == 0 && e.Y >= band.Height - 1 && out.Height > band.Height)
        item.Y += out.Height - band.Height;
      out.Items.push_back(std::move(item));
      break;
    case WBandElement::Box:
      item.Type = WDrawItem::BoxItem;
      item.Fill = e.Fill;
      out.Items.push_back(std::move(item));
      break;
    }
  }
  return out;
}

float WBandEngine::BandHeight(const WBand& band) { return Realize(band).Height; }

// Needs a page in the document already. The items are copied before they are shifted, so the
// caller's list stays relative to the band.
void WBandEngine::Emit(const std::vector<WDrawItem>& items, double dx, double dy) {
  auto& page = Doc.Pages.back().Items;
  for (const WDrawItem& item : items) {
    page.push_back(item);
    page.back().X += static_cast<float>(dx);
    page.back().Y += static_cast<float>(dy);
  }
}

void WBandEngine::StartPage() {
  // A long report is laid out on the interface's thread: the wait window
  // shows and stays painted.
  Host().PumpMessages();
  // The number goes up before the footer and header are made, since both are given it.
  ++Page;
  Doc.Pages.emplace_back();
  PageOpen = true;
  PageHasBody = false;
  Cursor = Doc.Page.BodyTop();
  FooterHeight = 0;
  // The footer is built here only for its height, which fixes Bottom before anything is placed;
  // ClosePage builds it again to draw it.
  if (MakeFooter)
    FooterHeight = BandHeight(MakeFooter(Page));
  Bottom = Doc.Page.BodyBottom() - FooterHeight;
  if (MakeHeader) {
    const Placed header = Realize(MakeHeader(Page));
    Emit(header.Items, Doc.Page.Margin, Cursor);
    Cursor += header.Height;
  }
  if (ColumnHeader.Height > 0) {
    const Placed header = Realize(ColumnHeader);
    Emit(header.Items, Doc.Page.Margin, Cursor);
    Cursor += header.Height;
  }
}

void WBandEngine::ClosePage() {
  if (!PageOpen)
    return;
  if (MakeFooter) {
    const Placed footer = Realize(MakeFooter(Page));
    Emit(footer.Items, Doc.Page.Margin, Doc.Page.BodyBottom() - footer.Height);
  }
  PageOpen = false;
}

// Breaks the page only if it has a body, so a band too tall for any page does not leave an empty
// one behind. The 0.01 absorbs rounding, so a band that exactly fills the page still fits.
void WBandEngine::Put(const Placed& placed) {
  if (!PageOpen)
    StartPage();
  if (Cursor + placed.Height > Bottom + 0.01 && PageHasBody) {
    ClosePage();
    StartPage();
  }
  if (Cursor + placed.Height <= Bottom + 0.01) {
    Emit(placed.Items, Doc.Page.Margin, Cursor);
    Cursor += placed.Height;
    PageHasBody = true;
    return;
  }
  // Taller than a whole page: cut between elements, each element going on
  // the page where its bottom still fits.
  std::vector<const WDrawItem*> order;
  for (const WDrawItem& item : placed.Items)
    order.push_back(&item);
  // Elements may have been added in any order, while the cut needs them from top to bottom. The
  // stable sort keeps the background box ahead of other items at the same height.
  std::stable_sort(order.begin(), order.end(),
                   [](const WDrawItem* a, const WDrawItem* b) { return a->Y < b->Y; });
  double offset = 0; // band units already on earlier pages
  for (const WDrawItem* item : order) {
    const double top = item->Y - offset;
    const double bottom = top + std::max(0.0f, item->H);
    // With 700 units of room, a 14 high line at 693 would end at 707, so it opens a new page and
    // offset becomes 693; the next line at 707 then lands 14 below the Cursor. An item already at
    // the top is placed even if too tall, as another page would give it no more room.
    if (Cursor + bottom > Bottom + 0.01 && top > 0) {
      ClosePage();
      StartPage();
      offset = item->Y;
    }
    WDrawItem copy = *item;
    copy.X += static_cast<float>(Doc.Page.Margin);
    copy.Y = static_cast<float>(Cursor + (item->Y - offset));
    if (copy.Type == WDrawItem::BoxItem)
      copy.H = std::min(copy.H, static_cast<float>(Bottom - copy.Y));
    Doc.Pages.back().Items.push_back(std::move(copy));
  }
  // Only the part of the band after the last cut counts on this page, and the limit keeps
  // SpaceLeft from going negative.
  Cursor += placed.Height - offset;
  Cursor = std::min(Cursor, Bottom);
  PageHasBody = true;
}

void WBandEngine::Print(const WBand& band) { Put(Realize(band)); }

void WBandEngine::PrintKeepWithNext(const WBand& first, const WBand& second) {
  const Placed a = Realize(first);
  const Placed b = Realize(second);
  // Before the first page Cursor and Bottom are both 0, so the page must be open for the test
  // below to mean anything.
  if (!PageOpen)
    StartPage();
  if (PageHasBody && Cursor + a.Height + b.Height > Bottom + 0.01) {
    ClosePage();
    StartPage();
  }
  Put(a);
  Put(b);
}

// The same band is passed for each row and is not cleared in between, so needData must clear or
// overwrite the previous row itself.
void WBandEngine::PrintDetail(WBand& band, const std::function<bool(WBand&)>& needData) {
  while (needData(band))
    Print(band);
}

void WBandEngine::PrintFixed(const WBand& band) {
  Placed placed = Realize(band);
  // A page that is open but has only its headers is used as it is.
  if (!PageOpen || PageHasBody) {
    ClosePage();
    StartPage();
  }
  const double room = Bottom - Cursor;
  std::vector<WDrawItem> kept;
  // Text and boxes ending below the room are left out whole, while a line is kept at full length
  // if it starts within it. With a room of 900, a label from 890 to 904 goes and a line from 890
  // to 1000 stays.
  for (WDrawItem& item : placed.Items)
    if (item.Y + std::max(0.0f, item.H) <= room + 0.01 || item.Type == WDrawItem::LineItem)
      if (item.Y <= room)
        kept.push_back(std::move(item));
  Emit(kept, Doc.Page.Margin, Cursor);
  // Marks the page as full, so the next band with any real height starts a new one.
  Cursor = Bottom;
  PageHasBody = true;
}

// Only closes the page; the next band opens the new one. Repeated calls therefore make one break,
// and a call at the end of a report adds no empty page.
void WBandEngine::NewPage() {
  if (PageOpen && PageHasBody)
    ClosePage();
}

void WBandEngine::Finish() {
  // Page is 0 only if no page was ever started, so a report ending with NewPage gets no extra page
  // here.
  if (!PageOpen && Page == 0)
    StartPage();
  ClosePage();
}
