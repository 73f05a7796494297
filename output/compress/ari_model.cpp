/*
 * Sets up the frequency tables that the coder adapts and scales them down when their total reaches
 * the limit. In each model CumFreq[i] is the sum of the frequencies after index i, so CumFreq[0]
 * is the total and the values fall as the index rises. Coder and decoder must start from the same
 * Reset to stay in step.
 */
#include "output/compress/ari_model.h"

#include <array>

namespace {

struct GroupSpec {
  int Low, High, Limit;
};

// Group 4 is limited at 128 while its neighbours use 256: that is what the
// format has always used, and the expander depends on it.
constexpr GroupSpec kGroups[THeadAriModel::GroupCount] = {
    {0, 0, 0},        {1, 1, 0},         {2, 3, 256},       {4, 7, 256},     {8, 15, 128},
    {16, 31, 1024},   {32, 63, 2048},    {64, 127, 4096},   {128, 257, 8192},
};
constexpr int kHeadLimit = 4096;
constexpr int kHeadIncrement = 32;

} // namespace

void TGroupAriModel::Init(int low, int high, int limit, int increment) {
  N = high - low + 1;
  LowSymbol = low;
  Limit = static_cast<std::uint32_t>(limit);
  Increment = static_cast<std::uint32_t>(increment);
  for (int k = 0; k < N; ++k) SymbolToIndex[k] = static_cast<std::uint8_t>(k + 1);
  for (int k = N; k < MaxSymbols; ++k) SymbolToIndex[k] = 0;
  for (int i = 0; i < MaxSymbols + 2; ++i) {
    IndexToSymbol[i] = 0;
    Freq[i] = 0;
    CumFreq[i] = 0;
  }
  for (int k = 0; k < N; ++k) IndexToSymbol[k + 1] = static_cast<std::uint8_t>(k);
  // With N = 2, Freq becomes 0, 1, 1, 1 and CumFreq 3, 2, 1, 0. The zero in Freq[0] stops the
  // backward scan in UpdateModel.
  for (int i = 0; i <= N + 1; ++i) {
    if (i > 0) Freq[i] = 1;
    CumFreq[i] = static_cast<std::uint32_t>(N + 1 - i);
  }
}

void TGroupAriModel::Halve() {
  std::uint32_t cum = 0;
  for (int i = N + 1; i >= 0; --i) {
    // Rounding up keeps a used frequency at 1 or more, so its symbol stays codable, while Freq[0]
    // stays 0: 5 becomes 3, 1 stays 1.
    Freq[i] = (Freq[i] + 1) / 2;
    CumFreq[i] = cum;
    cum += Freq[i];
  }
}

const std::uint8_t* THeadAriModel::SymbolGroup() {
  static const auto table = [] {
    std::array<std::uint8_t, SymbolCount> t{};
    for (int g = 0; g < GroupCount; ++g)
      for (int s = kGroups[g].Low; s <= kGroups[g].High; ++s) t[s] = static_cast<std::uint8_t>(g);
    return t;
  }();
  return table.data();
}

int THeadAriModel::GroupLow(int group) { return kGroups[group].Low; }

void THeadAriModel::Reset() {
  Head.Init(0, GroupCount - 1, kHeadLimit, kHeadIncrement);
  for (int g = 2; g < GroupCount; ++g) Groups[g].Init(kGroups[g].Low, kGroups[g].High, kGroups[g].Limit, 1);
}
