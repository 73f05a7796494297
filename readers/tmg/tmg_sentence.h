#pragma once
// TMG's sentence templates: text with variables in square brackets,
// optional groups in angle brackets, "||" choosing between a form for the
// dead and one for the living, "|" between a form for one principal and one
// for two, and [R=role] sections. WTMGSentence interprets a template; the
// subclasses supply the value of each variable and three facts about the
// event: sources (footnote template filled from the source's values),
// events and further names.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WTMGCollection;
class WABSIndividual;

class WTMGSentence {
public:
  // Room for role sections in one template.
  static constexpr std::size_t MaxSections = 20;

  virtual ~WTMGSentence();
  virtual std::string GetVariableValue(const std::string& name, bool inGroup, bool alone) = 0;
  virtual bool UseSecondForm() { return false; }
  virtual char GetPrincipalSex() { return 'M'; }
  virtual int GetPrincipalCount() { return 0; }
  virtual std::string GetSentenceText() = 0;

  std::string Render(const std::string& text);
  // Part n (1-based) of the text split at "||"; empty when none.
  static std::string NthAlternative(const std::string& text, int n);

private:
  std::string RenderPart(const std::string& part, bool inGroup, bool& gaveText);
  std::string VariableValue(const std::string& name, bool inGroup, bool alone);
  bool firstP_ = true;
};

class WTMGSourceSent : public WTMGSentence {
public:
  WTMGSourceSent(WTMGCollection& collection, const std::string& templateText, const std::string& info);
  std::string GetVariableValue(const std::string& name, bool inGroup, bool alone) override;
  std::string GetSentenceText() override;

private:
  WTMGCollection& coll_;
  std::string template_;
  std::vector<std::string> values_;
  bool rendered_ = false;
  std::string text_;
};

class WTMGEventSent : public WTMGSentence {
public:
  WTMGEventSent(WTMGCollection& collection, std::int32_t eventRow, std::int32_t tagType);
  ~WTMGEventSent() override;
  std::string GetVariableValue(const std::string& name, bool inGroup, bool alone) override;
  bool UseSecondForm() override;
  char GetPrincipalSex() override;
  int GetPrincipalCount() override;
  // The template, two line breaks and the rendered sections.
  std::string GetSentenceText() override;
  const std::string& GetTemplate() const { return template_; }

protected:
  struct Section {
    std::string Text;
    std::string Role;
  };
  // For the name sentence: no event, one principal.
  WTMGEventSent(WTMGCollection& collection, std::int32_t individual);
  void SetTemplate(const std::string& templateText);
  std::string EventValue(const std::string& name, bool inGroup, bool alone);

  WTMGCollection& coll_;
  std::int32_t row_ = 0;
  std::int32_t tag_ = 0;
  std::int32_t individual1_ = 0;
  std::int32_t individual2_ = 0;
  std::unique_ptr<WABSIndividual> p1_;
  std::unique_ptr<WABSIndividual> p2_;
  std::string template_;
  std::vector<Section> sections_;

private:
  std::string AgeText(WABSIndividual* person, bool exact);
  std::string Parentage(WABSIndividual* person, std::int32_t individual);
  std::string PlacePart(std::size_t n);
  bool rendered_ = false;
  std::string text_;
};

class WTMGNameSent : public WTMGEventSent {
public:
  WTMGNameSent(WTMGCollection& collection, std::int32_t nameRow, std::int32_t tagType, std::int32_t individual);
  std::string GetVariableValue(const std::string& name, bool inGroup, bool alone) override;

private:
  std::int32_t nameRow_;
};
