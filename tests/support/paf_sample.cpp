/*
 * Builds a synthetic PAF file of version 3, 4 or 5 in memory, with one set of people written at
 * the field offsets of the version asked for. Free functions encode dates into each version's byte
 * layout, and a builder adds records through the sample's writer and links them by record number.
 * The hand-made people come first, then filler families, then optional damage that rewires
 * existing records, and last the counts and the file bytes. Later steps rely on numbers given out
 * earlier, so the order of additions matters as much as their content.
 */
#include "tests/support/paf_sample.h"

#include <vector>

namespace qmtest {

// The first word holds the year shifted left by 3, the second the day from bit 11 and the month
// from bit 3. 5 March 1850 gives 14800 and 10240 + 24 = 10264. A missing day or month is simply 0.
Bytes Paf34Date(int day, int month, int year, int modifier, int dualOffset) {
  Bytes d(6, 0);
  Put16(d, 0, year << 3);
  Put16(d, 2, (day << 11) + (month << 3));
  d[4] = static_cast<std::uint8_t>(modifier);
  d[5] = static_cast<std::uint8_t>(dualOffset);
  return d;
}

// The code sits where a month would, with day and year left 0: code 17 is stored as 136, which
// reads as month 17 and so cannot be mistaken for a real one.
Bytes Paf34StatusDate(int monthCode) {
  Bytes d(6, 0);
  Put32(d, 2, monthCode << 3);
  return d;
}

// A year word is shifted by 3 and so never has its lowest bit set; the 1 here therefore tells a
// text date from a calendar date. The text id takes the last four bytes, including those of the
// modifier and dual offset.
Bytes Paf34TextDate(std::int32_t textId) {
  Bytes d(6, 0);
  Put16(d, 0, 1);
  Put32(d, 2, textId);
  return d;
}

// Counts the year from March, so that a leap day falls at its end: January and February get a = 1
// and belong to the year before. Dates up to 14 October 1582 use the Julian rule and later ones
// the Gregorian, which makes 4 October 2299160 and 15 October 2299161, two consecutive days. 5
// March 1850 gives 2396822.
std::int32_t JulianDayNumber(int year, int month, int day) {
  int a = (14 - month) / 12, y = year + 4800 - a, m = month + 12 * a - 3;
  bool gregorian = year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
  if (gregorian) return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}

// Byte 0 holds 2 in its low bits and, from bit 4, a 1 for a day number. The day number follows low
// byte first in bytes 4 to 6: 2396822 is 0x249296, stored as 96 92 24. Missing flags say which
// parts of the day number are not to be believed.
Bytes Paf5DayDate(std::int32_t dayNumber, int modifier, int missingFlags) {
  Bytes d(12, 0);
  d[0] = 2 | (1 << 4);
  d[1] = static_cast<std::uint8_t>(modifier);
  d[3] = static_cast<std::uint8_t>(missingFlags);
  d[4] = static_cast<std::uint8_t>(dayNumber & 0xFF);
  d[5] = static_cast<std::uint8_t>((dayNumber >> 8) & 0xFF);
  d[6] = static_cast<std::uint8_t>((dayNumber >> 16) & 0xFF);
  return d;
}

// Starts from the single date and replaces byte 0: 3 in the low bits instead of 2, and another 1
// at bit 6 for the second day number.
Bytes Paf5DualDate(std::int32_t first, std::int32_t second) {
  Bytes d = Paf5DayDate(first);
  d[0] = 3 | (1 << 4) | (1 << 6);
  // The second part keeps its day number high byte first.
  d[8] = static_cast<std::uint8_t>((second >> 16) & 0xFF);
  d[9] = static_cast<std::uint8_t>((second >> 8) & 0xFF);
  d[10] = static_cast<std::uint8_t>(second & 0xFF);
  return d;
}

// The code goes into byte 1, which a day date uses for its modifier; byte 0 alone tells the two
// apart.
Bytes Paf5StatusDate(int code) {
  Bytes d(12, 0);
  d[0] = 1;
  d[1] = static_cast<std::uint8_t>(code);
  return d;
}

// The 2 at bit 4 marks a text, where a day date has 1. The id fills bytes 2 to 5 and so overlaps
// the missing flags and the low bytes of a day number.
Bytes Paf5TextDate(std::int32_t textId) {
  Bytes d(12, 0);
  d[0] = 2 | (2 << 4);
  Put32(d, 2, textId);
  return d;
}

namespace {

// Zero bytes are copied too, so an empty date clears whatever the block held.
void PutBytes(Bytes& b, std::size_t at, const Bytes& part) {
  for (std::size_t i = 0; i < part.size(); ++i) Put8(b, at + i, part[i]);
}

// Builds the sample with the field offsets of one version.
class SampleBuilder {
public:
  // Only references to the sample and the options are kept, so both must outlive the builder.
  SampleBuilder(PafSample& s, const PafSampleOptions& o) : s_(s), w_(s.Writer), o_(o), v5_(w_.Version() == 5) {}

  void Build();

private:
  // A text in the version's character set: ANSEL for 3 and 4, UTF-8 for 5.
  std::string T(const std::string& ansel, const std::string& utf8) const { return v5_ ? utf8 : ansel; }
  // An empty text becomes id 0 and adds nothing to the file.
  std::int32_t Text(const std::string& t) { return t.empty() ? 0 : w_.AddText(t); }

  // Each piece becomes a record whose first field links to the next. The pieces of one call get
  // consecutive numbers, which Damage uses to find the second piece as first + 1. No pieces give
  // 0.
  std::int32_t Note(const std::vector<std::string>& pieces) {
    std::int32_t first = 0, prev = 0;
    for (const std::string& p : pieces) {
      std::int32_t n = w_.AddRecord(PafNotePiece);
      PutField(w_.Record(PafNotePiece, n), v5_ ? 13 : 12, p, v5_ ? 243 : 244);
      if (prev) Put32(w_.Record(PafNotePiece, prev), 0, n);
      else first = n;
      prev = n;
    }
    return first;
  }

  // A chain is built from its tail: the following citation must exist already, so that its number
  // can be passed as next.
  std::int32_t Citation(const std::string& detail, std::int32_t source, std::int32_t note, std::int32_t next = 0) {
    std::int32_t n = w_.AddRecord(PafCitation);
    Bytes& r = w_.Record(PafCitation, n);
    PutField(r, v5_ ? 4 : 5, detail, 92);
    Put32(r, v5_ ? 108 : 103, note);
    Put32(r, v5_ ? 116 : 111, source);
    Put32(r, v5_ ? 120 : 115, next);
    return n;
  }

  // A vital-event block: PAF 3/4 four place levels, PAF 5 one place text.
  void Event(Bytes& r, std::size_t at, const Bytes& date, const std::vector<std::string>& places, std::int32_t citation,
             std::int32_t note = 0) {
    PutBytes(r, at, date);
    // PAF 5 takes only the first place and has no room for the note here; the note argument counts
    // for PAF 3/4 alone.
    if (v5_) {
      Put32(r, at + 12, places.empty() ? 0 : Text(places[0]));
      Put32(r, at + 20, citation);
    } else {
      // All four levels are written, so a level that is absent or empty is stored as 0.
      for (std::size_t k = 0; k < 4; ++k) Put32(r, at + 6 + 4 * k, k < places.size() ? Text(places[k]) : 0);
      Put32(r, at + 26, citation);
      Put32(r, at + 30, note);
    }
  }

  // The last two arguments belong to different versions: the note is stored only by PAF 3/4, the
  // temple flag only by PAF 5.
  void Lds(Bytes& r, std::size_t at, const Bytes& date, const std::string& temple, std::int32_t citation, std::int32_t note,
           bool inTemple) {
    PutBytes(r, at, date);
    Put32(r, at + (v5_ ? 12 : 6), Text(temple));
    Put32(r, at + (v5_ ? 16 : 10), citation);
    if (v5_) r[at + 20] = inTemple ? 1 : 0;
    else Put32(r, at + 14, note);
  }

  // A PAF 5 day number cannot leave out a part, so a missing day or month is counted as 1 and
  // flagged. Date(0, 0, 1900) stores the number of 1 January 1900 with flags 0x60. Each version
  // uses its own modifier argument and ignores the other.
  Bytes Date(int day, int month, int year, int modifier34 = 0, int modifier5 = 0) {
    if (!v5_) return Paf34Date(day, month, year, modifier34);
    int flags = (day ? 0 : 0x20) | (month ? 0 : 0x40);
    return Paf5DayDate(JulianDayNumber(year, month ? month : 1, day ? day : 1), modifier5, flags);
  }

  Bytes& Ind(std::int32_t rin) { return w_.Record(PafIndividual, rin); }
  Bytes& Fam(std::int32_t mrin) { return w_.Record(PafMarriage, mrin); }

  void Name(std::int32_t rin, const std::string& given, const std::string& surname, const std::string& suffix,
            const std::string& afn = {}, const std::string& customId = {}) {
    Bytes& r = Ind(rin);
    if (v5_) {
      // The name chain is made from its end: custom ID (type 11), then AFN (type 10), then the
      // name itself (type 0), whose number goes into the individual. An individual without either
      // extra has a chain of one.
      std::int32_t next = 0;
      if (!customId.empty()) next = custom1_ = w_.AddNameRecord(0, 11, customId);
      if (!afn.empty()) next = w_.AddNameRecord(next, 10, afn);
      // The surname stands between slashes with the suffix behind, as in "John Henry
      // Paul/Smith/Jr."; a given name alone gets no slashes.
      std::string text = given;
      if (!surname.empty() || !suffix.empty()) text += "/" + surname + "/" + suffix;
      Put32(r, 0, w_.AddNameRecord(next, 0, text));
    } else {
      Put32(r, 1, Text(surname));
      Put32(r, 5, Text(given));
      Put32(r, 17, Text(suffix));
      PutField(r, 270, customId, 11);
      PutField(r, 281, afn, 13);
    }
  }
  // In PAF 3/4 the sex is byte 0 and the first number starts at 1, which is why those number
  // fields lie at odd offsets.
  void Sex(std::int32_t rin, char sex) { Ind(rin)[v5_ ? 202 : 0] = static_cast<std::uint8_t>(sex); }
  void Birth(std::int32_t rin, const Bytes& date, const std::vector<std::string>& places, std::int32_t citation = 0) {
    Event(Ind(rin), v5_ ? 64 : 22, date, places, citation);
  }
  void FirstSpouseFamily(std::int32_t rin, std::int32_t mrin) { Put32(Ind(rin), v5_ ? 4 : 218, mrin); }
  void FirstChildLink(std::int32_t rin, std::int32_t link) { Put32(Ind(rin), v5_ ? 8 : 222, link); }
  void IndividualNote(std::int32_t rin, std::int32_t note) { Put32(Ind(rin), v5_ ? 12 : 226, note); }
  void IndividualCitation(std::int32_t rin, std::int32_t c) { Put32(Ind(rin), v5_ ? 16 : 234, c); }
  // PAF 4 keeps the first event in an extension record with the individual's own number, so one
  // must be added along with every individual. PAF 3 has no such record, and callers check the
  // version first.
  std::int32_t FirstEventField(std::int32_t rin) {
    return v5_ ? Get32(Ind(rin), 28) : Get32(w_.Record(PafExtension, rin), 4);
  }
  void SetFirstEvent(std::int32_t rin, std::int32_t id) {
    if (v5_) Put32(Ind(rin), 28, id);
    else Put32(w_.Record(PafExtension, rin), 4, id);
  }

  // Husband, wife, and the husband's and wife's next families.
  std::int32_t Family(std::int32_t husband, std::int32_t wife) {
    std::int32_t m = w_.AddRecord(PafMarriage);
    Put32(Fam(m), v5_ ? 4 : 5, husband);
    Put32(Fam(m), v5_ ? 8 : 9, wife);
    return m;
  }
  // Both links are written on every call, so passing 0 ends that spouse's chain here.
  void NextFamilies(std::int32_t mrin, std::int32_t husbandNext, std::int32_t wifeNext) {
    Put32(Fam(mrin), v5_ ? 16 : 77, husbandNext);
    Put32(Fam(mrin), v5_ ? 20 : 81, wifeNext);
  }
  // Child links of a family, in order; each child's own chain is set by the caller.
  std::vector<std::int32_t> Children(std::int32_t mrin, const std::vector<std::int32_t>& rins) {
    std::vector<std::int32_t> links;
    for (std::int32_t rin : rins) {
      std::int32_t l = w_.AddRecord(PafChildLink);
      Bytes& r = w_.Record(PafChildLink, l);
      Put32(r, v5_ ? 0 : 1, mrin);
      Put32(r, v5_ ? 12 : 13, rin);
      if (!links.empty()) Put32(w_.Record(PafChildLink, links.back()), v5_ ? 4 : 5, l);
      links.push_back(l);
    }
    if (!links.empty()) Put32(Fam(mrin), v5_ ? 12 : 13, links.front());
    return links;
  }
  void NextLinkOfChild(std::int32_t link, std::int32_t next) { Put32(w_.Record(PafChildLink, link), v5_ ? 8 : 9, next); }

  std::int32_t OtherEvent(std::int32_t type, const std::string& description, const Bytes& date, const std::string& place) {
    std::int32_t e = w_.AddRecord(PafEvent);
    Bytes& r = w_.Record(PafEvent, e);
    Put32(r, v5_ ? 12 : 13, Text(description));
    Put32(r, v5_ ? 16 : 17, type);
    Event(r, v5_ ? 20 : 21, date, {place}, 0);
    return e;
  }
  // Links the events in the order given and makes the first one the individual's start, replacing
  // an earlier chain. An empty list changes nothing.
  void ChainEvents(std::int32_t rin, const std::vector<std::int32_t>& events) {
    for (std::size_t k = 0; k + 1 < events.size(); ++k) Put32(w_.Record(PafEvent, events[k]), 0, events[k + 1]);
    if (!events.empty()) SetFirstEvent(rin, events.front());
  }

  void Header();
  void Specials();
  void Fillers();
  void Damage();

  PafSample& s_;
  PafWriter& w_;
  const PafSampleOptions& o_;
  bool v5_;
  // Both stay 0 for PAF 3, which gets no event types.
  std::int32_t occupation_ = 0, residence_ = 0;
  std::int32_t custom1_ = 0; // the last custom-ID record made (individual 1's)
  std::int32_t secondPage_ = 0; // the birth's second citation
  // The second link stays 0 when there are no filler families.
  std::int32_t john_ = 0, johnSecond_ = 0; // individual 1's two child links
};

void SampleBuilder::Header() {
  Bytes& h = w_.Header();
  if (v5_) {
    PutField(h, 734, "Tom Jones", 84);
    PutField(h, 818, "1 Main Street", 84);
    PutField(h, 902, "Springfield", 84);
    PutField(h, 986, "", 84);
    // The literal is split because the c after the escape is a hex digit and would otherwise be
    // read as part of it. The other split literals here have the same reason.
    PutField(h, 1154, "\xC3\x89" "cosse", 84); // Ecosse with an acute E, UTF-8
    PutField(h, 1238, "555-0100", 52);
    PutField(h, 1318, "tom@example.org", 84);
  } else {
    PutField(h, 416, "", 61);
    PutField(h, 477, "Tom Jones", 61);
    PutField(h, 538, "1 Main Street", 61);
    PutField(h, 599, "Springfield", 61);
    PutField(h, 782, "USA", 61);
    PutField(h, 843, "555-0100", 26);
    if (w_.Version() == 4) PutField(h, 1600, "tom@example.org", 61);
    PutField(h, 1664, "The Smith Family", 64);
    h[272] = 1;
    h[273] = 0;
    h[274] = 1;
    h[275] = 'R';
    h[276] = 0;
    h[277] = 1;
  }
}

void SampleBuilder::Specials() {
  // Repositories, sources, event types first: the people refer to them.
  for (int k = 1; k <= 30; ++k) {
    std::int32_t n = w_.AddRecord(PafRepository);
    Bytes& r = w_.Record(PafRepository, n);
    // ANSEL puts the accent byte before its letter, whereas the UTF-8 text has one combined
    // character; both spell the same name.
    std::string name = k == 1 ? T("Biblioth\xE1" "eque", "Biblioth\xC3\xA8que") : "Repository " + std::to_string(k);
    PutField(r, v5_ ? 0 : 1, name, v5_ ? 84 : 92);
    PutField(r, v5_ ? 84 : 93, "Rue " + std::to_string(k), v5_ ? 84 : 42);
    PutField(r, v5_ ? 168 : 135, T("Qu\xE2" "ebec", "Qu\xC3\xA9" "bec"), v5_ ? 84 : 42);
    PutField(r, v5_ ? 252 : 177, "Line 2", v5_ ? 84 : 42);
    PutField(r, v5_ ? 420 : 261, "555-0199", v5_ ? 52 : 26);
  }
  for (int k = 1; k <= 40; ++k) {
    std::int32_t n = w_.AddRecord(PafSource);
    Bytes& r = w_.Record(PafSource, n);
    std::size_t f = v5_ ? 124 : 122;
    PutField(r, v5_ ? 0 : 1, k == 1 ? T("M\xE8" "uller", "M\xC3\xBCller") : "Author " + std::to_string(k), f);
    PutField(r, v5_ ? 124 : 123, "Title " + std::to_string(k), f);
    PutField(r, v5_ ? 248 : 245, "Publisher", f);
    PutField(r, v5_ ? 372 : 367, "Call " + std::to_string(k), 92);
    // Sources go round the 30 repositories: source 30 refers to 30, source 31 to 1 again, and
    // source 40 to 10. Source 2 has none.
    Put32(r, v5_ ? 480 : 475, k == 2 ? 0 : (k - 1) % 30 + 1);
    // PAF 4 keeps a source's text in a record of its own; source 40 has none.
    if (w_.Version() == 4 && k < 40) w_.AddRecord(PafSourceText);
    if (k == 1) {
      Put32(r, v5_ ? 464 : 459, Note({"Source note"}));
      std::int32_t text = Note({"Source text"});
      if (v5_) Put32(r, 488, text);
      if (w_.Version() == 4) Put32(w_.Record(PafSourceText, 1), 8, text);
    }
  }
  if (w_.Version() != 3) {
    // Fillers picks event types by the same two totals, so they must be changed together.
    int types = v5_ ? 60 : 140;
    for (int k = 1; k <= types; ++k) {
      std::int32_t n = w_.AddRecord(PafEventType);
      std::string name = k == 1 ? "Occupation" : k == 2 ? T("R\xE2" "esidence", "R\xC3\xA9sidence") : "Type " + std::to_string(k);
      Put32(w_.Record(PafEventType, n), 0, Text(name));
    }
    occupation_ = 1;
    residence_ = 2;
  }

  // Exactly 19 individuals are added here, because Fillers computes its own numbers from 20 on.
  for (int rin = 1; rin <= 19; ++rin) {
    w_.AddRecord(PafIndividual);
    if (w_.Version() == 4) w_.AddRecord(PafExtension);
  }
  // 1: John Henry Paul Smith Jr.: PAF 3/4 keep the three given names in
  // three fields, so that their order shows.
  Name(1, v5_ ? "John Henry Paul" : "John", "Smith", "Jr.", "AFN-1", "C1");
  if (!v5_) {
    Put32(Ind(1), 9, Text("Henry"));
    Put32(Ind(1), 13, Text("Paul"));
  }
  Sex(1, 'M');
  if (w_.Version() == 4) {
    Bytes& x = w_.Record(PafExtension, 1);
    Put32(x, 28, Text("Dr."));
    Put32(x, 52, Text("Logan"));
    Put32(x, 60, Text("Utah"));
  }
  if (!v5_) {
    Put32(Ind(1), 254, 1000000000); // 9 Sep 2001
    Put32(Ind(1), 258, 1234567890); // 13 Feb 2009
  } else {
    Put32(Ind(1), 20, 1234567890);
  }
  // A citation no record points to comes first, so that no record's
  // citation and note hold the same number: a reader that takes one field
  // for the other then shows another text.
  w_.AddRecord(PafCitation);
  // Made before the first citation, which needs this number as its next link.
  std::int32_t cit2 = Citation("Second page", 2, 0);
  secondPage_ = cit2;
  std::int32_t cit1 = Citation(T("Page \xE2" "e", "Page \xC3\xA9"), 1, Note({"Citation note"}), cit2);
  Birth(1, v5_ ? Date(5, 3, 1850, 0, 1) : Paf34Date(5, 3, 1850, 3),
        v5_ ? std::vector<std::string>{"Qu\xC3\xA9" "bec, Canada"} : std::vector<std::string>{"Qu\xE2" "ebec", "", "Canada", ""},
        cit1);
  // PAF 5 stores two full day numbers, 365 apart; PAF 3/4 store the 1710 date with a dual offset
  // of 1.
  Event(Ind(1), v5_ ? 88 : 60,
        v5_ ? Paf5DualDate(JulianDayNumber(1710, 2, 10), JulianDayNumber(1711, 2, 10)) : Paf34Date(10, 2, 1710, 0, 1), {}, 0);
  Event(Ind(1), v5_ ? 112 : 98, Date(0, 0, 1900, 2, 3), {"Boston"}, 0);
  // The inner call runs first, so "Temple record 2" gets the lower number but comes second in the
  // chain.
  std::int32_t ldsCitation = Citation("Temple record", 3, 0, Citation("Temple record 2", 3, 0));
  Lds(Ind(1), v5_ ? 160 : 174, v5_ ? Paf5StatusDate(5) : Paf34StatusDate(17), "SLAKE", ldsCitation, Note({"Baptism note"}), true);
  Lds(Ind(1), v5_ ? 181 : 196, v5_ ? Paf5TextDate(Text("ABT 1850")) : Paf34TextDate(Text("ABT 1850")), "", 0, 0, false);
  // The break falls inside the word "piece", so the text only reads right when the pieces are
  // joined with nothing between them.
  IndividualNote(1, Note({"The first pie", "ce of text\rSecond line\r\rAfter empty\r"}));
  IndividualCitation(1, Citation("Individual", 1, 0));
  if (w_.Version() != 3) {
    std::int32_t e1 = OtherEvent(occupation_, T("Farmer \xE2" "a", "Farmer \xC3\xA1"), Date(0, 0, 1870), "Ohio");
    std::int32_t e2 = OtherEvent(residence_, "", Date(1, 1, 1880), "");
    ChainEvents(1, {e1, e2});
  }
  // 2: Mary, given names in the second field only (PAF 3/4).
  if (v5_) Name(2, "Mary", "", "");
  else Put32(Ind(2), 9, Text("Mary"));
  Sex(2, 'F');
  IndividualNote(2, Note({"A\r\nB"}));
  // 3, 4: John's parents.
  Name(3, "George", "Smith", "");
  Sex(3, 'M');
  Name(4, "Ann", "Brown", "");
  Sex(4, 'F');
  // 5, 6, 8: John and Mary's children (7 is deleted).
  Name(5, "Kid", "Smith", "");
  Birth(5, Date(0, 0, 1852), {});
  Name(6, "Nobirth", "Smith", "");
  Birth(6, Bytes(v5_ ? 12 : 6, 0), {"Nowhere"}); // a place without a date
  Name(8, "Eldest", "Smith", "");
  // Number 8 was born before number 5 yet is linked last below, so the order in the file differs
  // from the order of birth.
  Birth(8, Date(0, 0, 1850), {});
  Sex(5, 'M');
  Sex(6, 'F');
  Sex(8, 'M');
  Name(9, "Single", "Person", "");

  // Families 1-3, then the deleted 4 and 5.
  std::int32_t f1 = Family(1, 2);
  // A wife of -1 rather than 0: a negative number in a link field.
  std::int32_t f2 = Family(1, -1);
  std::int32_t f3 = Family(3, 4);
  std::int32_t f4 = Family(0, 0), f5 = Family(0, 0);
  // The deleted families form a list through their first field, 5 to 4; Fillers puts its head into
  // the header.
  Put32(Fam(f5), v5_ ? 0 : 1, f4);
  NextFamilies(f1, f2, 0);
  FirstSpouseFamily(1, f1);
  FirstSpouseFamily(2, f1);
  FirstSpouseFamily(3, f3);
  FirstSpouseFamily(4, f3);
  if (v5_) {
    Bytes& r = Fam(f1);
    // These offsets follow the vital-event block from 52: the place at +12 and the citation at
    // +20.
    PutBytes(r, 52, Date(10, 6, 1875));
    Put32(r, 64, Text("Salt Lake City, Utah"));
    Put32(r, 72, Citation("Marriage page", 1, 0));
    Put32(r, 28, Note({"Family note"}));
    Lds(r, 76, Date(1, 1, 1880), "SLAKE", 0, 0, true);
    Lds(Fam(f2), 76, Bytes(12, 0), "LOGAN", 0, 0, true); // a temple without a date
  } else {
    Bytes& r = Fam(f1);
    // The same block as for PAF 3/4, starting at 17: place levels 1 and 3 at +6 and +14, the
    // citation at +26.
    PutBytes(r, 17, Date(10, 6, 1875));
    Put32(r, 23, Text("Salt Lake City"));
    Put32(r, 31, Text("Ut\xE2" "ah"));
    Put32(r, 43, Citation("Marriage page", 1, 0));
    Put32(r, 89, Note({"Family note"}));
    Lds(r, 55, Date(1, 1, 1880), "SLAKE", 0, 0, true);
    Lds(Fam(f2), 55, Bytes(6, 0), "LOGAN", 0, 0, true);
  }
  // Individuals 7 and 60 are blanked later by Fillers, but their links stay, so the family keeps
  // children that are deleted.
  std::vector<std::int32_t> kids = Children(f1, {5, 7, 6, 60, 8});
  (void)kids;
  for (std::size_t k = 0; k < kids.size(); ++k) {
    std::int32_t rin = std::vector<std::int32_t>{5, 7, 6, 60, 8}[k];
    // Only 19 individuals exist at this point, so 60 has no record to write to yet.
    if (rin != 60) FirstChildLink(rin, kids[k]);
  }
  std::vector<std::int32_t> john = Children(f3, {1});
  FirstChildLink(1, john[0]);
  Lds(w_.Record(PafChildLink, john[0]), v5_ ? 16 : 17, Date(2, 2, 1890), "LOGAN", 0, 0, true);
  john_ = john[0];
}

// Each filler family takes five numbers from 20 + 5j: husband, wife and three children. Its own
// number is 6 + j, since five families exist already.
void SampleBuilder::Fillers() {
  for (int j = 0; j < o_.FillerFamilies; ++j) {
    std::int32_t base = 20 + 5 * j;
    for (int k = 0; k < 5; ++k) {
      std::int32_t rin = w_.AddRecord(PafIndividual);
      if (w_.Version() == 4) w_.AddRecord(PafExtension);
      (void)rin;
    }
    for (int k = 0; k < 5; ++k) {
      std::int32_t rin = base + k;
      Name(rin, "Given" + std::to_string(rin), "Family" + std::to_string(j), "");
      Sex(rin, k == 1 ? 'F' : 'M');
      // Days stop at 28 so that they suit every month. Family 30 gets 3 July 1830 for the parents
      // and 1855 for the children.
      Birth(rin, Date(1 + j % 28, 1 + j % 12, 1800 + j % 150 + (k >= 2 ? 25 : 0)), {"Town " + std::to_string(j % 50)});
    }
    std::int32_t f = Family(base, base + 1);
    FirstSpouseFamily(base, f);
    FirstSpouseFamily(base + 1, f);
    // John is also the last child of the first filler family: a second
    // parent family for the walk.
    std::vector<std::int32_t> kids = {base + 2, base + 3, base + 4};
    if (j == 0) kids.push_back(1);
    std::vector<std::int32_t> links = Children(f, kids);
    // Only the three new children start their chains here. John's chain already starts at his link
    // to family 3, and this one is appended to it below.
    for (int k = 0; k < 3; ++k) FirstChildLink(base + 2 + k, links[static_cast<std::size_t>(k)]);
    if (j == 0) {
      NextLinkOfChild(john_, links[3]);
      johnSecond_ = links[3];
    }
    Put32(Fam(f), v5_ ? 28 : 89, Note({"Note of family " + std::to_string(j)}));
    IndividualCitation(base, Citation("Filler " + std::to_string(j), 1 + j % 40, 0));
    if (w_.Version() != 3) {
      std::int32_t e = OtherEvent(1 + j % (v5_ ? 60 : 140), "", Date(0, 0, 1830 + j % 100), "");
      ChainEvents(base, {e});
    }
  }
  // Deleted individuals 100 -> 60 -> 7, deleted families 5 -> 4.
  std::int32_t last = w_.Count(PafIndividual);
  // Blanks the whole record and leaves only the link to the next deleted one. Numbers past the
  // last individual are skipped, so small samples have a shorter list. Families and child links
  // that name a deleted individual keep its number.
  auto del = [&](std::int32_t rin, std::int32_t next) {
    if (rin > last) return;
    Bytes blank(static_cast<std::size_t>(w_.RecordSize(PafIndividual)), 0);
    Ind(rin) = blank;
    Put32(Ind(rin), v5_ ? 0 : 1, next <= last ? next : 0);
  };
  del(7, 0);
  del(60, 7);
  del(100, 60);
  Bytes& h = w_.Header();
  // The head is the highest deleted number that exists: 7 without fillers, 60 from 9 filler
  // families on and 100 from 17 on.
  std::int32_t firstDeleted = last >= 100 ? 100 : last >= 60 ? 60 : 7;
  Put32(h, v5_ ? 34 : 26, firstDeleted);
  Put32(h, v5_ ? 142 : 38, 5);
}

// The kinds of damage can be combined, and a later one wins where they share a field: with
// PastCaps and WildIds together, family 3 starts at the wild child link, not at the 600 links.
void SampleBuilder::Damage() {
  const PafDamage& d = o_.Damage;
  bool v4 = w_.Version() == 4;
  if (d.Cycles) {
    // The list 100, 60, 7 runs back to 100, provided there are that many individuals.
    Put32(Ind(7), v5_ ? 0 : 1, 100);                     // deleted individuals
    Put32(Fam(4), v5_ ? 0 : 1, 5);                       // deleted families
    std::int32_t note = Get32(Ind(1), v5_ ? 12 : 226);   // note pieces
    Put32(w_.Record(PafNotePiece, note + 1), 0, note);
    std::int32_t link = Get32(Fam(1), v5_ ? 12 : 13);    // a family's children
    // Family 1 got its five child links in one call, so link + 4 is the last, and it now leads
    // back to the first.
    Put32(w_.Record(PafChildLink, link + 4), v5_ ? 4 : 5, link);
    if (johnSecond_) NextLinkOfChild(johnSecond_, john_); // a child's parent links
    // Family 1 names 2 as the husband's next family, and 2 now names 1.
    NextFamilies(2, 1, 0);                              // spouse families
    if (w_.Version() != 3) {
      std::int32_t e = FirstEventField(1);
      Put32(w_.Record(PafEvent, e + 1), 0, e);          // additional events
    }
    // This is the birth block's citation field: 64 + 20 for PAF 5, 22 + 26 for PAF 3/4.
    std::int32_t c = Get32(Ind(1), v5_ ? 84 : 48);       // the birth's citations
    std::int32_t second = Get32(w_.Record(PafCitation, c), v5_ ? 120 : 115);
    Put32(w_.Record(PafCitation, second), v5_ ? 120 : 115, c);
    if (v5_) w_.SetNameNext(custom1_, Get32(Ind(1), 0)); // name -> AFN -> custom ID -> name
  }
  if (d.PastCaps) {
    // Individual 9: 150 citations, 20 parent links, 300 spouse families,
    // 600 additional events; family 3: 600 child links.
    std::int32_t prev = 0;
    // Each citation points to the one made before it, so the last made is the head and the chain
    // runs backwards through the numbers.
    for (int k = 0; k < 150; ++k) prev = Citation("Cap " + std::to_string(k), 1, 0, prev);
    IndividualCitation(9, prev);
    std::int32_t firstLink = 0, prevLink = 0;
    for (int k = 0; k < 20; ++k) {
      std::int32_t l = w_.AddRecord(PafChildLink);
      Put32(w_.Record(PafChildLink, l), v5_ ? 0 : 1, 6 + k);
      Put32(w_.Record(PafChildLink, l), v5_ ? 12 : 13, 9);
      if (prevLink) NextLinkOfChild(prevLink, l);
      else firstLink = l;
      prevLink = l;
    }
    FirstChildLink(9, firstLink);
    std::int32_t prevFam = 0;
    for (int k = 0; k < 300; ++k) {
      std::int32_t f = Family(9, 0);
      if (prevFam) NextFamilies(prevFam, f, 0);
      else FirstSpouseFamily(9, f);
      prevFam = f;
    }
    if (w_.Version() != 3) {
      std::vector<std::int32_t> events;
      for (int k = 0; k < 600; ++k) events.push_back(OtherEvent(1, "", Date(0, 0, 1900), ""));
      ChainEvents(9, events);
    }
    std::vector<std::int32_t> many(600, 9);
    // Replaces family 3's chain, so John's link is no longer reached from the family, though John
    // still points to it. The children are then renumbered 20 to 619, whether or not so many
    // individuals exist.
    std::vector<std::int32_t> links = Children(3, many);
    for (std::size_t k = 0; k < links.size(); ++k) Put32(w_.Record(PafChildLink, links[k]), v5_ ? 12 : 13, 20 + static_cast<std::int32_t>(k));
  }
  if (d.WildIds) {
    // Values this close to the 32-bit limit overflow when multiplied by a record size in 32 bits,
    // and the negative ones below pass a check that tests only the upper bound.
    Put32(Ind(1), v5_ ? 12 : 226, 0x7FFFFFF0);            // note id far past the records
    Put32(Ind(3), v5_ ? 0 : 1, 0x7FFFFFF0);               // a name text far past the file
    Put32(Ind(4), v5_ ? 0 : 5, -5);                       // a negative text id
    Put32(Fam(1), v5_ ? 4 : 5, 999999);                   // a husband past the RINs
    Put32(Fam(3), v5_ ? 12 : 13, 0x40000000);            // a child link past the records
    Put32(Ind(2), v5_ ? 4 : 218, 123456);                 // a spouse family past the count
    Put32(Ind(2), v5_ ? 8 : 222, -77);                    // a negative child link
    Put32(Ind(5), v5_ ? 16 : 234, 1 << 30);               // a citation past the records
    Put32(w_.Record(PafCitation, secondPage_), v5_ ? 116 : 111, 77777); // a source past the records
    if (v4) Put32(w_.Record(PafExtension, 1), 4, 1 << 29); // an event id past the records
  }
}

// Counts are taken after the damage, which may add records of its own. They include deleted
// records, and the note count is one of pieces, not whole notes.
void SampleBuilder::Build() {
  Header();
  Specials();
  Fillers();
  Damage();
  s_.IndividualCount = w_.Count(PafIndividual);
  s_.MarriageCount = w_.Count(PafMarriage);
  s_.NoteCount = w_.Count(PafNotePiece);
  s_.SourceCount = w_.Count(PafSource);
  Bytes& h = w_.Header();
  Put32(h, v5_ ? 22 : 14, s_.IndividualCount);
  Put32(h, v5_ ? 130 : 30, s_.MarriageCount);
  Put32(h, v5_ ? 150 : 62, s_.NoteCount);
  Put32(h, v5_ ? 190 : 86, s_.SourceCount);
  if (o_.SecondMap) {
    w_.PutLastPagesInSecondMap(PafIndividual, 2);
    w_.PutLastPagesInSecondMap(PafMarriage, 1);
  }
  s_.File = w_.Build();
  if (o_.Damage.HugeCounts) {
    // Patched into the finished bytes, so the writer lays out its pages from the true counts and
    // the sample's own count fields remain true as well.
    Put32(s_.File, v5_ ? 22 : 14, 0x7FFFFFFF);
    Put32(s_.File, v5_ ? 130 : 30, 0x7FFFFFFF);
    Put32(s_.File, v5_ ? 150 : 62, -7);
    Put32(s_.File, v5_ ? 190 : 86, 0x40000000);
    if (v5_) Put32(s_.File, 18, 0x7FFFFFFF);
    if (w_.Version() == 4) Put32(s_.File, 190, 0x7FFFFFFF);
    // Page counts far beyond the pages there are.
    for (std::size_t t = 0; t < 10; ++t) Put16(s_.File, v5_ ? 4096 + 2 * t : 2048 + 2 * t, 32767);
  }
}

} // namespace

// The builder refers to s only until Build ends, before the sample is returned.
PafSample MakePafSample(int version, const PafSampleOptions& options) {
  PafSample s(version);
  SampleBuilder(s, options).Build();
  return s;
}

} // namespace qmtest
