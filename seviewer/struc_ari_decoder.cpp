#include "seviewer/struc_ari_decoder.h"

#include <cstring>

namespace {
constexpr std::uint32_t kHalf = 0x8000;
constexpr std::uint32_t kQuarter = 0x4000;
constexpr std::uint32_t kThreeQuarters = 0xC000;

} // namespace

// The decoding steps, shared by the general decoder and the archive's,
// which reads its bits straight from the archive without a virtual call.
template <class Bits>
struct TDecodeCore {
  TStrucAriDecoder& D;
  Bits& In;

  // Decodes one index of the model and gives its symbol.
  int DecodeIndex(TGroupAriModel& model) {
    std::uint32_t low = D.Low;
    std::uint32_t high = D.High;
    std::uint32_t value = D.Value;
    const std::uint32_t range = high - low + 1;
    const std::uint32_t total = model.Total();
    // The target is ((value - low + 1) x total - 1) div range. Value stays
    // inside low..high whatever the bits are, so the target is below the
    // total and some index always matches.
    const int x = model.FindIndex((value - low + 1) * total - 1, range);
    // The last index carries a frequency but no symbol: the compressor never
    // codes it.
    if (x > model.SymbolCount()) throw EArchiveDamaged();
    high = low + TAriDivider::Divide(range * model.Cum(x - 1), total) - 1;
    low = low + TAriDivider::Divide(range * model.Cum(x), total);
    for (;;) {
      // Leading bits that low and high share leave the coder together: k
      // steps of "below half" or "above half" at once.
      const std::uint32_t same = (low ^ high) & 0xFFFF;
      if (same < kHalf) {
        const int k = __builtin_clz(same | 1) - 16;
        low = (low << k) & 0xFFFF;
        high = ((high << k) | ((1u << k) - 1)) & 0xFFFF;
        value = ((value << k) | In.ReadBits(k)) & 0xFFFF;
        continue;
      }
      if (low >= kQuarter && high < kThreeQuarters) {
        low = 2 * (low - kQuarter);
        high = 2 * (high - kQuarter) + 1;
        value = 2 * (value - kQuarter) + static_cast<std::uint32_t>(In.ReadBit());
        continue;
      }
      break;
    }
    D.Low = low;
    D.High = high;
    D.Value = value;
    // The symbol is taken before the update, which may move it to a lower index.
    const int symbol = model.SymbolOf(x);
    model.UpdateModel(x);
    return symbol;
  }

  int DecodeSymbol() {
    const int group = DecodeIndex(D.Model.Head);
    if (group <= 1) return group;
    return DecodeIndex(D.Model.Groups[group]);
  }

  void Start() {
    D.Model.Reset();
    D.Value = In.ReadBits(16);
    D.Low = 0;
    D.High = 0xFFFF;
  }

  // Decodes one block; put(value) stores a non-zero move-to-front value and
  // zeros(run) a run of zeros. Raises when the block outgrows maxCount.
  template <class Put, class Zeros>
  std::int32_t Decode(std::int32_t maxCount, Put put, Zeros zeros) {
    Start();
    std::int32_t count = 0;
    int s = DecodeSymbol();
    while (s != THeadAriModel::EndOfBlock) {
      if (s > 1) {
        if (count >= maxCount) throw EArchiveDamaged();
        put(count, static_cast<std::uint8_t>(s - 1));
        ++count;
        s = DecodeSymbol();
        continue;
      }
      // A zero run in bijective base 2; it may not run past the block's room.
      std::int64_t run = 0;
      std::int64_t weight = 1;
      const std::int64_t room = maxCount - count;
      do {
        run += s == 0 ? weight : 2 * weight;
        if (run > room) throw EArchiveDamaged();
        weight *= 2;
        s = DecodeSymbol();
      } while (s == 0 || s == 1);
      zeros(count, static_cast<std::int32_t>(run));
      count += static_cast<std::int32_t>(run);
    }
    return count;
  }
};

namespace {

struct ArchiveBits {
  TArchiveFile& A;
  int ReadBit() { return A.ReadBit(); }
  std::uint32_t ReadBits(int k) {
    std::uint32_t v = 0;
    for (int i = 0; i < k; ++i) v = (v << 1) | static_cast<std::uint32_t>(A.ReadBit());
    return v;
  }
};

} // namespace

// Bits through the decoder's own virtual input.
struct TDecoderBits {
  TStrucAriDecoder& D;
  int ReadBit() { return D.InputBit(); }
  std::uint32_t ReadBits(int k) { return D.InputBits(k); }
};

void TStrucAriDecoder::StartDecoding() {
  TDecoderBits bits{*this};
  TDecodeCore<TDecoderBits>{*this, bits}.Start();
}

int TStrucAriDecoder::DecodeSymbol() {
  TDecoderBits bits{*this};
  return TDecodeCore<TDecoderBits>{*this, bits}.DecodeSymbol();
}

std::int32_t TStrucAriDecoder::DecodeValues(std::uint8_t* values, std::int32_t maxCount) {
  TDecoderBits bits{*this};
  return TDecodeCore<TDecoderBits>{*this, bits}.Decode(
      maxCount, [values](std::int32_t at, std::uint8_t v) { values[at + 1] = v; },
      [values](std::int32_t at, std::int32_t run) {
        std::memset(values + at + 1, 0, static_cast<std::size_t>(run));
      });
}

std::int32_t TFileStrucAriDecoder::DecodeBlock(std::uint8_t* values, std::int32_t maxCount) {
  Archive.ResetBitBuffer();
  ArchiveBits bits{Archive};
  const std::int32_t count = TDecodeCore<ArchiveBits>{*this, bits}.Decode(
      maxCount, [values](std::int32_t at, std::uint8_t v) { values[at + 1] = v; },
      [values](std::int32_t at, std::int32_t run) {
        std::memset(values + at + 1, 0, static_cast<std::size_t>(run));
      });
  Archive.ResetBitBuffer();
  return count;
}

std::int32_t TFileStrucAriDecoder::DecodeBlockBytes(std::uint8_t* column, std::int32_t maxCount,
                                                    TMTFDecoder& mtf, std::int32_t* counts) {
  Archive.ResetBitBuffer();
  ArchiveBits bits{Archive};
  const std::int32_t count = TDecodeCore<ArchiveBits>{*this, bits}.Decode(
      maxCount,
      [&](std::int32_t at, std::uint8_t v) {
        const std::uint8_t c = mtf.MTFDecode(v);
        column[at + 1] = c;
        ++counts[c + 1];
      },
      [&](std::int32_t at, std::int32_t run) {
        const std::uint8_t c = mtf.MTFDecode(0);
        std::memset(column + at + 1, c, static_cast<std::size_t>(run));
        counts[c + 1] += run;
      });
  Archive.ResetBitBuffer();
  return count;
}
