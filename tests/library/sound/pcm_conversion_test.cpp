// The PCM converters and the converting read of the filter base.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "qvx/sound_filters.h"
#include "sound/pcm_conversion.h"

namespace {

namespace lib = qvx::lib;

// Builds a plain PCM header whose derived fields agree with each other: the block is channels
// times bits over 8, and the byte rate is the sample rate times that block. Two channels of 16
// bits at 22050 give a block of 4 and 88200 bytes a second.
WAVEFORMATEX Format(WORD channels, DWORD rate, WORD bits) {
  const WORD block = static_cast<WORD>(channels * bits / 8);
  return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * block, block, bits, 0};
}

// Copies the samples in the machine's own byte order, low byte first on Windows, so that a case
// can list 16-bit values while the filter still deals in bytes.
std::vector<std::uint8_t> Bytes16(std::initializer_list<std::int16_t> samples) {
  std::vector<std::uint8_t> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.begin(), bytes.size());
  return bytes;
}

// A filter over bytes in memory, in the given source format.
class MemoryFilter final : public CSoundFilter {
 public:
  // Sets the base's sourceFormat directly, since Open here parses nothing. It has to be in place
  // before SetOutputFormat, whose result depends on the pair of formats.
  MemoryFilter(const WAVEFORMATEX& format, std::vector<std::uint8_t> data) : data_(std::move(data)) {
    sourceFormat = format;
  }
  // Frees nothing, because the tests keep their filters on the stack.
  void* DeletingDestructor(std::uint32_t) override { return this; }
  void Release() override {}
  std::uint32_t Open(CInputFile*) override { return 0; }
  void Close() override {}
  std::uint32_t GetLength() override { return static_cast<std::uint32_t>(data_.size()); }
  qvx::Word Reserved5() override { return 0; }
  std::uint32_t Seek(std::uint32_t position) override { return position_ = position; }
  // Delivers what is left when fewer than n bytes remain, and then returns a nonzero status along
  // with the true count. The position moves by the bytes delivered, so reading alone cannot carry
  // it past the end.
  std::uint32_t Read(void* destination, std::uint32_t n, std::uint32_t* count) override {
    reads.push_back(n);
    const std::uint32_t got = std::min<std::uint32_t>(n, static_cast<std::uint32_t>(data_.size()) - position_);
    std::memcpy(destination, data_.data() + position_, got);
    position_ += got;
    if (count) *count = got;
    return got == n ? 0 : 0x40000002;
  }
  // The sizes asked for, not the sizes delivered, in call order. They show how the base turned one
  // converted read into source reads.
  std::vector<std::uint32_t> reads;

 private:
  std::vector<std::uint8_t> data_;
  std::uint32_t position_ = 0;
};

// The size of out is also the number of output bytes the test asks for, so it has to be exactly
// what in converts to.
struct ConversionCase {
  const char* name;
  WAVEFORMATEX source;
  WAVEFORMATEX output;
  std::vector<std::uint8_t> in;
  std::vector<std::uint8_t> out;
};

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, DeliversTheOutputFormat) {
  const ConversionCase& c = GetParam();
  MemoryFilter filter(c.source, c.in);
  // The output format is set before the first read, because this call chooses the converter and
  // the factors that ReadConverted works with.
  ASSERT_EQ(filter.SetOutputFormat(&c.output), 0u);
  EXPECT_EQ(filter.conversion.active, 1);
  // A sentinel behind the output shows that nothing is written past it.
  std::vector<std::uint8_t> out(c.out.size() + 8, 0xEE);
  std::uint32_t count = 0;
  EXPECT_EQ(filter.ReadConverted(out.data(), static_cast<std::uint32_t>(c.out.size()), &count), 0u);
  // Up2Doubles, for example, asks for 6 output bytes and gets a count of 3.
  EXPECT_EQ(count, c.in.size()) << "the count is in source bytes";
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + c.out.size()), c.out);
  EXPECT_EQ(out[c.out.size()], 0xEE);
}

// 8-bit samples are unsigned around 128 and 16-bit samples signed around 0, so 255 widens to (255
// - 128) * 256 = 32512, and -1 narrows to its high byte, -1, plus 128 = 127. Mixing takes the mean
// of both channels, truncated: 300 and 101 give 200. Halving the rate keeps the first frame of
// each pair; it does not average them.
INSTANTIATE_TEST_SUITE_P(
    Pcm, Conversion,
    ::testing::Values(
        ConversionCase{"Up2Doubles", Format(1, 22050, 8), Format(1, 44100, 8), {10, 20, 30}, {10, 10, 20, 20, 30, 30}},
        ConversionCase{"Down2Halves", Format(1, 44100, 8), Format(1, 22050, 8), {1, 2, 3, 4, 5, 6}, {1, 3, 5}},
        ConversionCase{"StereoOppositesMixToSilence", Format(2, 22050, 16), Format(1, 22050, 16),
                       Bytes16({100, -100, 300, 101}), Bytes16({0, 200})},
        ConversionCase{"MonoIntoBothChannels", Format(1, 22050, 8), Format(2, 22050, 8), {200, 128}, {200, 200, 128, 128}},
        ConversionCase{"EightToSixteen", Format(1, 22050, 8), Format(1, 22050, 16), {128, 255, 0},
                       Bytes16({0, 32512, -32768})},
        ConversionCase{"SixteenToEight", Format(1, 22050, 16), Format(1, 22050, 8), Bytes16({0, 32767, -32768, -1}),
                       {128, 255, 0, 127}},
        ConversionCase{"EightStereoToSixteenMono", Format(2, 22050, 8), Format(1, 22050, 16), {255, 1, 128, 130},
                       Bytes16({0, 256})},
        ConversionCase{"SixteenStereoToEightStereoAtHalfRate", Format(2, 44100, 16), Format(2, 22050, 8),
                       Bytes16({256, -256, 1, 1, -32768, 32767, 0, 0}), {129, 127, 0, 255}},
        ConversionCase{"SixteenStereoToEightMonoDoubled", Format(2, 11025, 16), Format(1, 22050, 8),
                       Bytes16({512, 1024}), {131, 131}}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// The groups start at 0, 12 and 24. In the first two, each source format takes three slots, in the
// order channels only, width to mono, width to stereo. 8-bit stereo is the second source format,
// so its width to mono at equal rates is 12 + 3 + 1 = 16.
TEST(PcmConversion, TableOrderIsResamplingThenEqualRatesThenSameFormat) {
  struct Case {
    WAVEFORMATEX source, output;
    // The two negative results differ in meaning: -1 needs no converter, while -2 has none to
    // offer.
    int index;
  };
  const Case cases[] = {
      {Format(1, 22050, 8), Format(1, 22050, 8), -1},     // equal: no converter
      {Format(1, 22050, 8), Format(2, 44100, 8), 0},      // A: 8-bit mono, channels only
      {Format(1, 22050, 8), Format(1, 11025, 16), 1},     // A: width to mono
      {Format(2, 22050, 16), Format(2, 44100, 8), 11},    // A: 16-bit stereo, width to stereo
      {Format(1, 22050, 8), Format(2, 22050, 8), 12},     // B
      {Format(2, 22050, 8), Format(1, 22050, 16), 16},    // B: 8-bit stereo to 16-bit mono
      {Format(2, 22050, 16), Format(2, 22050, 8), 23},    // B: last
      {Format(1, 22050, 8), Format(1, 44100, 8), 24},     // C: 8-bit mono
      {Format(2, 44100, 16), Format(2, 22050, 16), 27},   // C: 16-bit stereo
      {Format(1, 22050, 24), Format(1, 22050, 16), -2},   // no converter joins them
      {Format(3, 22050, 8), Format(1, 22050, 8), -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lib::PcmConverterIndex(c.source, c.output), c.index)
        << c.source.nChannels << "/" << c.source.wBitsPerSample << "/" << c.source.nSamplesPerSec << " -> "
        << c.output.nChannels << "/" << c.output.wBitsPerSample << "/" << c.output.nSamplesPerSec;
  }
}

TEST(PcmConversion, FactorsAreWholeRateRatios) {
  EXPECT_EQ(lib::PcmRateFactors(22050, 44100).up, 2u);
  EXPECT_EQ(lib::PcmRateFactors(22050, 44100).down, 1u);
  EXPECT_EQ(lib::PcmRateFactors(44100, 11025).down, 4u);
  // Neither 44100 nor 48000 is a whole multiple of the other, so both factors fall back to 1.
  EXPECT_EQ(lib::PcmRateFactors(44100, 48000).up, 1u);
  EXPECT_EQ(lib::PcmRateFactors(44100, 48000).down, 1u);
  // 105840 bytes are 1.2 seconds at this format's 88200 bytes a second.
  EXPECT_EQ(lib::PcmBufferBytes(Format(2, 22050, 16)), 105840u);
}

TEST(PcmConversion, RatesWithoutAWholeFactorPassFramesOneForOne) {
  // 44100 to 48000: both factors are 1; the read asks for the source bytes
  // of the output bytes (5 / 1.088, truncated), each frame passed as it is.
  MemoryFilter filter(Format(1, 44100, 8), {7, 8, 9, 10, 11, 12});
  const WAVEFORMATEX output = Format(1, 48000, 8);
  ASSERT_EQ(filter.SetOutputFormat(&output), 0u);
  EXPECT_EQ(filter.conversion.upFactor, 1u);
  EXPECT_EQ(filter.conversion.downFactor, 1u);
  std::uint8_t out[6] = {0, 0, 0, 0, 0, 0xEE};
  std::uint32_t count = 0;
  filter.ReadConverted(out, 5, &count);
  EXPECT_EQ(count, 4u);
  // The fifth byte was asked for but is still 0, because four source frames make only four output
  // bytes.
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 6), std::vector<std::uint8_t>({7, 8, 9, 10, 0, 0xEE}));
}

TEST(PcmConversion, EqualFormatsReadStraightThrough) {
  MemoryFilter filter(Format(1, 22050, 8), {1, 2, 3, 4});
  const WAVEFORMATEX same = Format(1, 22050, 8);
  ASSERT_EQ(filter.SetOutputFormat(&same), 0u);
  EXPECT_EQ(filter.conversion.active, 0);
  EXPECT_FLOAT_EQ(filter.conversion.ratio, 1.0f);
  // Without a conversion no intermediate buffer is made, and the single recorded read of 4 bytes
  // below shows that the request goes to the source unchanged.
  EXPECT_EQ(filter.conversion.buffer, nullptr);
  std::uint8_t out[4] = {};
  std::uint32_t count = 0;
  EXPECT_EQ(filter.ReadConverted(out, 4, &count), 0u);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(filter.reads, std::vector<std::uint32_t>({4}));
}

TEST(PcmConversion, RatesThatAreNoWholeMultipleNeverOverrunTheOutput) {
  // 48000 to 11025 takes every 4th frame where 4.35 would be exact: the
  // read is cut so that its output still fits the bytes asked for.
  std::vector<std::uint8_t> data(48000);
  // The values wrap at 256, which leaves the first ones equal to their index, so an output byte
  // tells which source frame it came from.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i);
  MemoryFilter filter(Format(1, 48000, 8), data);
  const WAVEFORMATEX output = Format(1, 11025, 8);
  ASSERT_EQ(filter.SetOutputFormat(&output), 0u);
  std::vector<std::uint8_t> out(1000 + 16, 0xEE);
  std::uint32_t count = 0;
  filter.ReadConverted(out.data(), 1000, &count);
  // The count is in source bytes, and one frame in four is kept, rounded up. The exact ratio would
  // read about 4353 bytes for 1000 and yield 1089 frames, 89 too many.
  EXPECT_LE((count + 3) / 4, 1000u);
  EXPECT_EQ(out[1000], 0xEE);
  EXPECT_EQ(out[1], 4);  // every 4th source frame
}

TEST(PcmConversion, UnconvertibleFormatsLeaveTheConversionOff) {
  MemoryFilter filter(Format(1, 22050, 24), {});
  const WAVEFORMATEX output = Format(1, 22050, 16);
  // The refusal is a nonzero result, yet the requested format is still recorded in outputFormat,
  // as the last check shows.
  EXPECT_EQ(filter.SetOutputFormat(&output), 2u);
  EXPECT_EQ(filter.conversion.active, 0);
  EXPECT_EQ(filter.outputFormat.wBitsPerSample, 16);
}

}  // namespace
