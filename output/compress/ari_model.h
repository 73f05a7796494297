#pragma once
// The adaptive frequency models of the structured arithmetic coder
// (Witten, Neal and Cleary). The coded alphabet has 258 symbols: 0 and 1 are
// the digits of a zero run, 2..256 the move-to-front values 1..255, 257 the
// end of a block. A head model codes one of 9 groups; a group of more than
// one symbol then codes the symbol inside it with a model of its own. The
// limits and increments fix the archive format: both sides must agree.
#include <array>
#include <cstddef>
#include <cstdint>

// ceil(2^44 / d) for d = 1..count-1: with x < 2^30 and d < 2^14 the error
// of x times it stays below one step of the quotient, so the product's top
// bits give floor(x / d) exactly.
template <std::size_t Count>
constexpr std::array<std::uint64_t, Count> MakeAriReciprocals() {
  std::array<std::uint64_t, Count> t{};
  for (std::uint64_t d = 1; d < Count; ++d) t[d] = ((std::uint64_t(1) << 44) + d - 1) / d;
  return t;
}

// floor(x / d) for x < 2^30 and 1 <= d <= 16383, by one multiplication: the
// coder divides by the model's total twice per coded index.
class TAriDivider {
public:
  static constexpr std::uint32_t MaxDivisor = 16383;
  static std::uint32_t Divide(std::uint32_t x, std::uint32_t d) {
    __extension__ typedef unsigned __int128 Wide;
    return static_cast<std::uint32_t>((Wide(x) * Reciprocals[d]) >> 44);
  }

private:
  static constexpr std::array<std::uint64_t, MaxDivisor + 1> Reciprocals =
      MakeAriReciprocals<MaxDivisor + 1>();
};

class TGroupAriModel {
public:
  static constexpr int MaxSymbols = 130;

  // Symbols low..high; the total is halved once it reaches limit.
  void Init(int low, int high, int limit, int increment);

  // Index N+1 keeps a frequency but stands for no symbol.
  int SymbolCount() const { return N; }
  int Low() const { return LowSymbol; }
  int IndexOf(int symbol) const { return SymbolToIndex[symbol - LowSymbol]; }
  int SymbolOf(int index) const { return LowSymbol + IndexToSymbol[index]; }
  std::uint32_t Cum(int index) const { return CumFreq[index]; }
  std::uint32_t Total() const { return CumFreq[0]; }

  // Smallest index >= 1 whose cumulative frequency is at most
  // floor(numerator / range): compared as cum x range <= numerator, which
  // needs no division.
  int FindIndex(std::uint32_t numerator, std::uint32_t range) const {
    int x = 1;
    while (CumFreq[x] * range > numerator) ++x;
    return x;
  }

  // Inline: the coder updates a model for every coded index, and the usual
  // update touches only the first few entries.
  void UpdateModel(int x) {
    if (CumFreq[0] >= Limit) Halve();
    int i = x;
    while (Freq[i] == Freq[i - 1]) --i;
    if (i < x) {
      const std::uint8_t si = IndexToSymbol[i];
      const std::uint8_t sx = IndexToSymbol[x];
      IndexToSymbol[i] = sx;
      IndexToSymbol[x] = si;
      SymbolToIndex[si] = static_cast<std::uint8_t>(x);
      SymbolToIndex[sx] = static_cast<std::uint8_t>(i);
    }
    Freq[i] += Increment;
    for (int k = 0; k < i; ++k) CumFreq[k] += Increment;
  }

  // Models of at most SmallSymbols symbols (the head and groups 2 to 4, the
  // ones coded most often) have the same search and update without
  // data-dependent branches, over all SmallSymbols entries: the entries past
  // N + 1 stay zero, so they never count. Same results as FindIndex and
  // UpdateModel; the decoder's speed rests on them.
  static constexpr int SmallSymbols = 9;
  bool IsSmall() const { return N <= SmallSymbols; }

  int FindIndexSmall(std::uint32_t numerator, std::uint32_t range) const {
    // Cumulative frequencies fall with the index, so the entries above the
    // target are exactly those before the index sought.
    int x = 1;
    for (int j = 1; j <= SmallSymbols; ++j) x += CumFreq[j] * range > numerator ? 1 : 0;
    return x;
  }

  void UpdateModelSmall(int x) {
    if (CumFreq[0] >= Limit) Halve();
    // The first index of the run of equal frequencies that ends at x: one
    // past the last lower index whose frequency differs (Freq[0] is 0).
    const std::uint32_t fx = Freq[x];
    int i = 1;
    for (int j = 1; j < SmallSymbols; ++j) i = j < x && Freq[j] != fx ? j + 1 : i;
    const std::uint8_t si = IndexToSymbol[i];
    const std::uint8_t sx = IndexToSymbol[x];
    IndexToSymbol[i] = sx;
    IndexToSymbol[x] = si;
    SymbolToIndex[si] = static_cast<std::uint8_t>(x);
    SymbolToIndex[sx] = static_cast<std::uint8_t>(i);
    Freq[i] += Increment;
    for (int k = 0; k < SmallSymbols + 3; ++k) CumFreq[k] += k < i ? Increment : 0;
  }

private:
  void Halve();

  int N = 0;
  int LowSymbol = 0;
  std::uint32_t Limit = 0;
  std::uint32_t Increment = 0;
  std::uint8_t SymbolToIndex[MaxSymbols];
  std::uint8_t IndexToSymbol[MaxSymbols + 2];
  std::uint32_t Freq[MaxSymbols + 2];
  std::uint32_t CumFreq[MaxSymbols + 2];
};

class THeadAriModel {
public:
  static constexpr int GroupCount = 9;
  static constexpr int SymbolCount = 258;
  static constexpr int EndOfBlock = 257;

  THeadAriModel() { Reset(); }
  // Back to the initial state; every block starts here.
  void Reset();

  static int GroupOf(int symbol) { return SymbolGroup()[symbol]; }
  static int GroupLow(int group);

  TGroupAriModel Head;
  TGroupAriModel Groups[GroupCount]; // 2..8 used

private:
  static const std::uint8_t* SymbolGroup();
};
