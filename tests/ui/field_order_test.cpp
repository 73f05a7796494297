// Lines built from fields (numbers, names, dates, places, "+", "m.",
// brackets) keep their fields in the order they were built, left to right,
// whatever script a name or place is written in, and each field reads in
// its own direction: in a grid's painted cells, a label, and a report page.
// Where a field is drawn shows as the first column that changes when that
// field alone changes (digits are all of one width, so a changed number
// moves nothing after it).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "output/reports/report_painter.h"
#include "output/reports/report_runner.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/controls/grid.h"
#include "ui/views/family_view.h"
#include "ui/views/individual_view.h"

namespace {

using qmtest::FakeCollection;
using Values = std::vector<std::string>;

// A part of a line, and another text for it when it is a field whose place
// is looked for.
struct Part {
  std::string Text;
  std::string Other;
};

// The first column in which two drawings differ; -1 when none.
int FirstChangedColumn(const QImage& a, const QImage& b) {
  for (int x = 0; x < std::min(a.width(), b.width()); ++x)
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
      if (a.pixel(x, y) != b.pixel(x, y)) return x;
  return -1;
}

// Where each field with another text is drawn, in the order of the parts.
std::vector<int> FieldColumns(const std::vector<Part>& parts, const std::function<QImage(const Values&)>& draw) {
  Values base;
  for (const Part& p : parts) base.push_back(p.Text);
  const QImage drawn = draw(base);
  std::vector<int> columns;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (parts[k].Other.empty()) continue;
    Values changed = base;
    changed[k] = parts[k].Other;
    columns.push_back(FirstChangedColumn(drawn, draw(changed)));
  }
  return columns;
}

std::string Joined(const Values& values) {
  std::string line;
  for (const std::string& v : values) line += v;
  return line;
}

void ExpectLeftToRight(const std::vector<int>& columns, const std::string& what) {
  ASSERT_FALSE(columns.empty()) << what;
  for (size_t k = 0; k < columns.size(); ++k) {
    EXPECT_GE(columns[k], 0) << what << ": field " << k << " not drawn";
    if (k > 0) { EXPECT_LT(columns[k - 1], columns[k]) << what << ": field " << k - 1 << " not before field " << k; }
  }
}

// One grid row's text as the shared cell drawing paints it.
QImage RowDrawn(const std::string& text) {
  QImage image(700, 18, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(GridFont(9));
  painter.setPen(Qt::black);
  DrawRowText(painter, image.rect(), QString::fromStdString(text));
  return image;
}

const std::string kDavid = "\u05D3\u05D5\u05D3 /\u05D1\u05DF-\u05D2\u05D5\u05E8\u05D9\u05D5\u05DF/";
const std::string kDani = "\u05D3\u05E0\u05D9 /\u05D1\u05DF-\u05D2\u05D5\u05E8\u05D9\u05D5\u05DF/";
const std::string kSarah = "\u05E9\u05E8\u05D4 /\u05DB\u05D4\u05DF/";
const std::string kSari = "\u05E9\u05E8\u05D9 /\u05DB\u05D4\u05DF/";
const std::string kMuhammad = "\u0645\u062D\u0645\u062F /\u0639\u0628\u062F\u0647/";
const std::string kMahmud = "\u0645\u062D\u0645\u0648\u062F /\u0639\u0628\u062F\u0647/";
const std::string kCairo = "\u0627\u0644\u0642\u0627\u0647\u0631\u0629";
const std::string kGiza = "\u0627\u0644\u062C\u064A\u0632\u0629";
const std::string kJerusalem = "\u05D9\u05E8\u05D5\u05E9\u05DC\u05D9\u05DD";
const std::string kHaifa = "\u05D7\u05D9\u05E4\u05D4";

TEST(FieldOrder, EveryBuiltLineKeepsItsFieldsInOrderInAGridRow) {
  WTestEnvironment env;
  const struct {
    const char* Line;
    std::vector<Part> Parts;
  } cases[] = {
      {"Individual tab, a son",
       {{kMuhammad, kMahmud}, {" ["}, {"3", "4"}, {"], (b. "}, {"1849", "1848"}, {", "}, {kCairo, kGiza}, {"), (d. , )"}}},
      {"Family tab, a child", {{"["}, {"3", "4"}, {"] "}, {kMuhammad, kMahmud}}},
      {"Descendants", {{"1 - ["}, {"2", "5"}, {"] "}, {kDavid, kDani}, {" + ["}, {"10", "13"}, {"] "}, {kSarah, kSari}}},
      {"Islands", {{"["}, {"2", "5"}, {"] "}, {kDavid, kDani}}},
      {"a marriage", {{"m. "}, {"1870", "1871"}, {", "}, {kJerusalem, kHaifa}}},
      {"a Latin son", {{"Ivan /Petrov/", "Igor /Petrov/"}, {" ["}, {"4", "5"}, {"], (b. "}, {"1849", "1848"}}},
      // The List's "Father/Mother(M)/Spouse(S)": the prefix and its dash
      // before the name.
      {"a spouse in the List", {{"("}, {"S", "M"}, {")"}, {"-", "\u2013"}, {kSarah, kSari}}},
  };
  for (const auto& c : cases)
    ExpectLeftToRight(FieldColumns(c.Parts, [](const Values& v) { return RowDrawn(Joined(v)); }), c.Line);
}

// A name is one field that reads in its script's direction: a Hebrew given
// name stands right of its surname, the slashes around the surname.
TEST(FieldOrder, ARightToLeftNameReadsFromTheRight) {
  WTestEnvironment env;
  const std::vector<Part> parts = {{"\u05D3\u05D5\u05D3", "\u05D3\u05E0\u05D9"}, {" /"}, {"\u05DB\u05D4\u05DF", "\u05DC\u05D5\u05D9"}, {"/"}};
  const std::vector<int> columns = FieldColumns(parts, [](const Values& v) { return RowDrawn("[2] " + Joined(v)); });
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_GT(columns[0], columns[1]); // the given name right of the surname
  // The closing slash is drawn left of the surname, not at the line's end.
  const QImage withSlash = RowDrawn("[2] " + Joined({"\u05D3\u05D5\u05D3", " /", "\u05DB\u05D4\u05DF", "/"}));
  const QImage without = RowDrawn("[2] " + Joined({"\u05D3\u05D5\u05D3", " /", "\u05DB\u05D4\u05DF", ""}));
  EXPECT_LT(FirstChangedColumn(withSlash, without), columns[1]);
}

// A Hebrew-named father and his son, whose name, number, birth year and
// birth place are the values; answers the father.
std::int32_t FatherAndSon(FakeCollection& c, const Values& son) {
  const std::int32_t father = c.Person(kDavid, 'M').Number;
  auto& child = c.Person(son[0], 'M').Born(son[2], son[3]);
  child.ID = son[1];
  c.Family(father, 0).Child(child.Number);
  return father;
}

// The Individual tab's son row as its grid paints it.
TEST(FieldOrder, TheIndividualTabsSonRow) {
  WTestEnvironment env;
  qmtest::DefaultNameOptions names;
  const auto drawn = [](const Values& v) {
    FakeCollection c;
    const std::int32_t father = FatherAndSon(c, v);
    TIndividualPage page;
    page.resize(900, 400);
    page.FillIndividualPage(&c, nullptr, father, false);
    WGrid* grid = page.GridIndividual();
    const QString given = QString::fromStdString(v[0]).left(3);
    for (int row = 0; row < grid->Model().rowCount(); ++row)
      for (int column = 0; column < grid->Model().columnCount(); ++column) {
        const QModelIndex index = grid->Model().index(row, column);
        if (!index.data().toString().contains(given)) continue;
        page.grab(); // laid out as it is when shown
        QImage image(grid->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        grid->render(&image);
        return image.copy(grid->visualRect(index).translated(grid->viewport()->pos()));
      }
    ADD_FAILURE() << "no cell holds " << v[0];
    for (int row = 0; row < grid->Model().rowCount(); ++row)
      ADD_FAILURE() << row << ": " << grid->Model().index(row, 0).data().toString().toStdString() << " | "
                    << grid->Model().index(row, 1).data().toString().toStdString() << " | "
                    << grid->Model().index(row, 2).data().toString().toStdString();
    return QImage();
  };
  const std::vector<int> columns =
      FieldColumns({{kMuhammad, kMahmud}, {"3", "4"}, {"1849", "1848"}, {kCairo, kGiza}}, drawn);
  ExpectLeftToRight(columns, "the son row");
}

// The Family tab's marriage line keeps its left alignment with a Hebrew
// place, as with a Latin one.
TEST(FieldOrder, TheMarriageLineStaysLeftAligned) {
  WTestEnvironment env;
  qmtest::DefaultNameOptions names;
  for (const std::string place : {kJerusalem, std::string("Leeds")}) {
    FakeCollection c;
    const std::int32_t husband = c.Person("Hal /Hill/", 'M').Number;
    const std::int32_t wife = c.Person("Ann /Roe/", 'F').Number;
    c.Family(husband, wife).Married("1870", place);
    TFamilyPage page;
    page.resize(800, 600);
    WFamilySubject subject;
    WViewContext context;
    context.Collection = &c;
    context.Active = husband;
    context.Subject = &subject;
    page.FillPage(context);
    QLabel* label = page.MarriageInfoLabel();
    ASSERT_GT(label->width(), 150) << place;
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label->render(&image);
    int first = -1;
    for (int x = 0; x < image.width() && first < 0; ++x)
      for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) < 128) {
          first = x;
          break;
        }
    ASSERT_GE(first, 0) << place;
    EXPECT_LT(first, 12) << place;
  }
}

// The Individual report's child line, painted as every report format but
// the text ones paints its pages (PDF, print, preview, JPEG, BMP).
TEST(FieldOrder, TheIndividualReportsChildLine) {
  WTestEnvironment env;
  qmtest::DefaultNameOptions names;
  const auto drawn = [](const Values& v) {
    FakeCollection c;
    const std::int32_t father = FatherAndSon(c, v);
    WReportRequest request;
    request.Kind = ReportIndividual;
    request.Collection = &c;
    request.FileName = "family.ged";
    request.Individual = father;
    const WReportDocument document = CreateReport(request)->Prepare();
    const QString given = QString::fromStdString(v[0]).left(3);
    QImage image(816, 1056, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      PaintReportPage(painter, document, 0, 1.0);
    }
    for (const WDrawItem& item : document.Pages.at(0).Items)
      if (item.Type == WDrawItem::TextItem && QString::fromStdString(item.Text).contains(given))
        return image.copy(QRect(0, static_cast<int>(item.Y), 816, static_cast<int>(item.H) + 2));
    return QImage();
  };
  ExpectLeftToRight(FieldColumns({{kMuhammad, kMahmud}, {"3", "4"}, {"1849", "1848"}, {kCairo, kGiza}}, drawn),
                    "the report's child line");
}

// The Individual report of the Hebrew-named father written as `kind`.
QByteArray IndividualReportFile(WTestEnvironment& env, int kind, const char* name) {
  FakeCollection c;
  const std::int32_t father = FatherAndSon(c, {kMuhammad, "3", "1849", kCairo});
  WReportRequest request;
  request.Kind = ReportIndividual;
  request.Collection = &c;
  request.FileName = "family.ged";
  request.Individual = father;
  const QString path = QDir(env.Path()).filePath(QString::fromLatin1(name));
  ExportReport(CreateReport(request)->Prepare(), kind, path);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// In the HTML report each right-to-left field stands in an element of its
// own (<bdi>), so that a browser keeps the line's order too.
TEST(FieldOrder, TheHtmlReportIsolatesEachRightToLeftField) {
  WTestEnvironment env;
  qmtest::DefaultNameOptions names;
  const std::string html = IndividualReportFile(env, ExportHTML, "individual.htm").toStdString();
  const size_t name = html.find("<bdi>" + kMuhammad + "</bdi> [3]");
  ASSERT_NE(name, std::string::npos) << html;
  const size_t place = html.find("<bdi>" + kCairo + "</bdi>", name);
  EXPECT_NE(place, std::string::npos) << html;
  EXPECT_LT(html.find("1849", name), place);
  // Latin lines are written as they are.
  EXPECT_NE(html.find("Individual Information"), std::string::npos);
  EXPECT_EQ(html.find("<bdi>Individual"), std::string::npos);
}

// A text as RTF writes letters beyond ASCII: \uN and a fallback.
std::string RtfLetters(const std::string& utf8) {
  std::string out;
  for (const QChar c : QString::fromStdString(utf8))
    out += c.unicode() < 0x80 ? std::string(1, static_cast<char>(c.unicode()))
                              : "\\u" + std::to_string(c.unicode()) + "\\'3f";
  return out;
}

// In the RTF report each right-to-left field is an isolate (U+2068 ...
// U+2069, without a fallback letter) in a line that starts left to right,
// as the painted pages lay it out.
TEST(FieldOrder, TheRtfReportIsolatesEachRightToLeftField) {
  WTestEnvironment env;
  qmtest::DefaultNameOptions names;
  const std::string rtf = IndividualReportFile(env, ExportRTF, "individual.rtf").toStdString();
  const std::string child = "{\\uc0\\u8296}" + RtfLetters(kMuhammad) + "{\\uc0\\u8297} [3]";
  const size_t name = rtf.find(child);
  ASSERT_NE(name, std::string::npos) << rtf;
  // The paragraph's text (after its words and a blank) starts with the mark.
  const size_t text = rtf.find(' ', rtf.find("\\cf", rtf.rfind("{\\pard", name))) + 1;
  EXPECT_EQ(rtf.substr(text, 12), "{\\uc0\\u8206}") << rtf.substr(text, 80);
  const size_t place = rtf.find("{\\uc0\\u8296}" + RtfLetters(kCairo) + "{\\uc0\\u8297}", name);
  EXPECT_NE(place, std::string::npos) << rtf;
  EXPECT_LT(rtf.find("1849", name), place);
  EXPECT_NE(rtf.find("Individual Information"), std::string::npos);
}

// In the EMF report the text records hold the line as the painted pages
// lay it out, the marks taking no room.
TEST(FieldOrder, TheEmfReportIsolatesEachRightToLeftField) {
  WTestEnvironment env;
  qmtest::DefaultNameOptions names;
  const QByteArray emf = IndividualReportFile(env, ExportEMF, "individual.emf");
  const auto u32 = [&emf](qsizetype at) {
    std::uint32_t v = 0;
    std::memcpy(&v, emf.constData() + at, 4);
    return v;
  };
  const QString child = QString::fromStdString(kMuhammad);
  bool found = false;
  for (qsizetype at = 0; at + 8 <= emf.size() && u32(at + 4) >= 8; at += u32(at + 4)) {
    if (u32(at) != 84) continue; // EMR_EXTTEXTOUTW
    const std::uint32_t count = u32(at + 44), text = u32(at + 48), dx = u32(at + 72);
    QString line;
    std::vector<std::int32_t> advances;
    for (std::uint32_t k = 0; k < count; ++k) {
      line += QChar(static_cast<char16_t>(static_cast<unsigned char>(emf[at + text + 2 * k]) |
                                          static_cast<unsigned char>(emf[at + text + 2 * k + 1]) << 8));
      advances.push_back(static_cast<std::int32_t>(u32(at + dx + 4 * k)));
    }
    if (!line.contains(child)) continue;
    found = true;
    EXPECT_TRUE(line.startsWith(QChar(0x200E))) << line.toStdString();
    const QString isolated = QChar(0x2068) + child + QChar(0x2069) + " [3]";
    EXPECT_TRUE(line.contains(isolated)) << line.toStdString();
    EXPECT_TRUE(line.contains("1849, " + (QChar(0x2068) + QString::fromStdString(kCairo) + QChar(0x2069))))
        << line.toStdString();
    for (qsizetype k = 0; k < line.size(); ++k) {
      const char16_t u = line.at(k).unicode();
      if (u == 0x200E || u == 0x2068 || u == 0x2069) {
        EXPECT_EQ(advances[static_cast<size_t>(k)], 0) << k;
      }
    }
  }
  EXPECT_TRUE(found);
}

} // namespace
