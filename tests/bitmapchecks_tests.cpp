// The checks of a held file, their order and what a failed check leaves.

#include <gtest/gtest.h>

#include <functional>

#include "bitmapreader.h"
#include "headerlayout.h"
#include "conversiontesting.h"

using quillomat::BitCountMessage;
using quillomat::DamagedMessage;
using quillomat::PictureSize;
using quillomat::TooLargeMessage;

namespace {

// A 9 x 3 picture: nine pixels need two bytes a row, padded to a four-byte stride. It lies well
// inside the size limits, so single header bytes can be changed while the pixels stay as they are.
const std::vector<std::string> smallPicture = {"X.......X", ".X.....X.", "..X...X.."};

// One row of the table: arrange fills a fresh ConversionState, and message is the single message
// DoShowGprint must show, or empty when the conversion must succeed.
struct CheckCase {
  std::string name;
  std::function<void(quillomat::ConversionState&)> arrange;
  std::string message;  // empty: the file converts
};

// gtest prints a failing parameter through PrintTo; printing the name keeps it from dumping the
// raw bytes of a struct that holds a std::function.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// The plain 1-bit file that most cases start from and then damage.
void holdSmallPicture(quillomat::ConversionState& state) { holdFile(state, smallPicture); }

// Overwrites one byte in place; at must lie inside the file, and the char cast keeps only the low
// eight bits of value.
void setByte(std::string& file, std::size_t at, unsigned value) { file[at] = static_cast<char>(value); }

// A 1-bit file whose header gives width x height over a picture of 1 x 1:
// what is held of a file too large for Qt, or too large to be read whole.
void holdHeaderOf(quillomat::ConversionState& state, std::int32_t width, std::int32_t height) {
  // The one pixel row stays, so only the header claims the larger size; resetting DecodedPicture
  // stands for a file that Qt did not decode.
  state.OutputSharp = makeMonochromeBmp({"X"}, {.headerWidth = width, .headerHeight = height});
  state.DecodedPicture.reset();
}

// The start of a 100 x 20 PNG, interlaced: its interlace byte lies at 28.
std::string interlacedPngStart() {
  // The explicit length of 29 keeps the zero bytes inside the literal, where the C-string
  // constructor would stop; the 40 zero bytes after them pad the file well past its header.
  return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x64\0\0\0\x14\x01\0\0\0\x01", 29) +
         std::string(40, '\0');
}

// A 1-bit file with an information header of that size.
void holdWithHeaderSize(quillomat::ConversionState& state, std::uint32_t size) {
  // The palette then starts at 14 + size, since the information header follows the 14-byte file
  // header.
  holdFile(state, smallPicture, {.infoHeaderSize = size});
}

// std::string copies of the messages, to compare with what RecordingView records.
const std::string BitCount(BitCountMessage);
const std::string TooLarge(TooLargeMessage);
const std::string Damaged(DamagedMessage);

// Built once, on the first call, and kept for the run; ValuesIn copies the cases from it when the
// suite is instantiated.
const std::vector<CheckCase>& checkCases() {
  static const std::vector<CheckCase> cases = {
      {"ValidFileConverts", holdSmallPicture, ""},
      {"TopDownFileConverts", [](auto& s) { holdFile(s, smallPicture, {.topDown = true}); }, ""},
      {"CoreHeaderFileConverts", [](auto& s) { holdFile(s, smallPicture, {.infoHeaderSize = 12}); }, ""},
      // In a core header the 32-bit width at 18 would take in the height.
      {"CoreHeader16x8WhosePaletteHoldsA1AtOffset28Converts",
       [](auto& s) {
         // The first palette entry is stored little-endian at 26, right after the 12-byte core
         // header, so it puts 0x01 in byte 28, where a 40-byte header keeps its bit count. The
         // file must still convert, so the core bit count has to be read from 24.
         holdFile(s, pixelGrid(16, 8, [](auto x, auto y) { return x == y; }),
                  {.infoHeaderSize = 12, .palette = {0x00010000, 0x00FFFFFF}});
       },
       ""},
      {"OnePaletteEntryConverts", [](auto& s) { holdFile(s, smallPicture, {.paletteEntries = 1}); }, ""},
      {"GapBeforePixelsConverts", [](auto& s) { holdFile(s, smallPicture, {.gapBeforePixels = 9}); }, ""},
      {"UpperBitCountByteIsNotRead",
       [](auto& s) {
         holdSmallPicture(s);
         // Byte 29 is the upper byte of the 16-bit bit count at 28; the file still converts with 7
         // there, so only byte 28 is taken.
         setByte(s.OutputSharp, 29, 7);
       },
       ""},

      {"Os2Header16Converts", [](auto& s) { holdWithHeaderSize(s, 16); }, ""},
      {"Os2Header19Converts", [](auto& s) { holdWithHeaderSize(s, 19); }, ""},
      {"Os2Header64Converts", [](auto& s) { holdWithHeaderSize(s, 64); }, ""},
      {"V2Header52Converts", [](auto& s) { holdWithHeaderSize(s, 52); }, ""},
      {"V3Header56Converts", [](auto& s) { holdWithHeaderSize(s, 56); }, ""},
      // The palette of a short header lies where a longer one has its
      // compression and colours used.
      {"Os2Header20WhosePixelsAreWhereColoursUsedWouldBe", [](auto& s) { holdWithHeaderSize(s, 20); }, ""},
      {"Os2Header16WhosePaletteIsWhereCompressionWouldBe",
       [](auto& s) { holdFile(s, smallPicture, {.infoHeaderSize = 16, .palette = {0x00000001, 0}}); },
       ""},

      // Byte 28 of a file that is not a BMP is no bit count.
      {"FileNotBeginningWithBM",
       [](auto& s) {
         holdSmallPicture(s);
         // The first two bytes no longer read BM while byte 28 still holds 1, yet the colour-depth
         // message is expected.
         s.OutputSharp[0] = '\xFF';
         s.OutputSharp[1] = '\xD8';
       },
       BitCount},
      {"InterlacedPngWhoseSizeFieldsReadAsTooLarge",
       [](auto& s) {
         s.OutputSharp = interlacedPngStart();
         // Byte 28 of this PNG is its interlace byte; with a decoded size given, the colour-depth
         // message must still win over any size read from these bytes.
         s.DecodedPicture = PictureSize{100, 20};
       },
       BitCount},
      {"NetpbmWhoseCommentLooksLikeA1BitHeader",
       [](auto& s) {
         // A comment in the Netpbm header imitates a 1-bit BMP header; the colour-depth message
         // shows that the imitation is not taken for one.
         s.OutputSharp = netpbmWithHeaderInComment();
         s.DecodedPicture = PictureSize{16, 8};
       },
       BitCount},
      {"JustBM",
       [](auto& s) {
         holdSmallPicture(s);
         // The BM signature alone gives the damaged message, while an empty file or one cut to 28
         // bytes gives the colour-depth one.
         s.OutputSharp.resize(2);
       },
       Damaged},

      // The colour-depth advice: no bit count of 1.
      {"EmptyFileHasNoBitCount",
       [](auto& s) {
         holdSmallPicture(s);
         s.OutputSharp.clear();
       },
       BitCount},
      {"FileEndingBeforeTheBitCount",
       [](auto& s) {
         holdSmallPicture(s);
         // Twenty-eight bytes end just before offset 28, so the bit count is missing.
         s.OutputSharp.resize(28);
       },
       BitCount},
      {"TwentyFourBitFile",
       [](auto& s) {
         holdSmallPicture(s);
         // 24 at offset 28 is a bit count other than 1.
         setByte(s.OutputSharp, 28, 24);
       },
       BitCount},
      {"CoreHeaderFourBitFileWhosePaletteHoldsA1AtOffset28",
       [](auto& s) {
         // The reverse of the case that converts: here the core bit count at 24 is 4, and the 1
         // that the palette puts at 28 must not be taken for it.
         holdFile(s, smallPicture, {.infoHeaderSize = 12, .palette = {0x00010000, 0}, .bitCount = 4});
       },
       BitCount},
      {"CoreHeaderFileEndingBeforeTheBitCount",
       [](auto& s) {
         holdFile(s, smallPicture, {.infoHeaderSize = 12});
         // Twenty-four bytes end just before offset 24, where the core header's bit count starts.
         s.OutputSharp.resize(24);
       },
       BitCount},
      {"BitCountIsCheckedBeforeTheDecodedSize",
       [](auto& s) {
         holdSmallPicture(s);
         setByte(s.OutputSharp, 28, 24);
         // A decoded size of 640 x 480 alone would give the too-large message; the colour-depth
         // message is expected, so the bit count is checked first.
         s.DecodedPicture = PictureSize{640, 480};
       },
       BitCount},
      {"BitCountIsCheckedBeforeTheHeaderSize",
       [](auto& s) {
         holdHeaderOf(s, 8000, 8000);
         // The same order against a header that claims 8000 x 8000 with nothing decoded.
         setByte(s.OutputSharp, 28, 24);
       },
       BitCount},

      // Too large, by the header or by the decoded picture.
      {"Width625", [](auto& s) { holdFile(s, pixelGrid(625, 1, [](auto, auto) { return false; })); }, TooLarge},
      {"Height129", [](auto& s) { holdFile(s, pixelGrid(1, 129, [](auto, auto) { return false; })); }, TooLarge},
      {"LargestPicturePasses", [](auto& s) { holdFile(s, pixelGrid(624, 128, [](auto, auto) { return true; })); }, ""},
      {"TopDownHeight129",
       [](auto& s) { holdFile(s, pixelGrid(1, 129, [](auto, auto) { return false; }), {.topDown = true}); },
       TooLarge},
      {"TopDownLargestPicturePasses",
       [](auto& s) { holdFile(s, pixelGrid(624, 128, [](auto x, auto y) { return x == y; }), {.topDown = true}); },
       ""},
      {"HeaderWidth625NoDecodedPicture", [](auto& s) { holdHeaderOf(s, 625, 1); }, TooLarge},
      {"HeaderHeight129NoDecodedPicture", [](auto& s) { holdHeaderOf(s, 1, 129); }, TooLarge},
      {"Header8000x8000NoDecodedPicture", [](auto& s) { holdHeaderOf(s, 8000, 8000); }, TooLarge},
      {"HeadersOnlyOfHugeFile",
       [](auto& s) {
         holdHeaderOf(s, 20000, 7000);
         // Sixty-two bytes are 14 of file header, 40 of information header and 8 of a two-entry
         // palette: no pixels are held, so the header's size alone must give the too-large
         // message.
         s.OutputSharp.resize(62);
       },
       TooLarge},
      {"HeaderTooWideThoughDecodedPictureFits",
       [](auto& s) {
         holdSmallPicture(s);
         // Byte 19 is the second byte of the little-endian width at 18, so the header gives 9 + 3
         // x 256 = 777, over the largest passing width of 624, while DecodedPicture still says 9 x
         // 3.
         setByte(s.OutputSharp, 19, 3);  // 9 + 768
       },
       TooLarge},
      {"CoreHeaderWidth625",
       [](auto& s) { holdFile(s, pixelGrid(625, 1, [](auto, auto) { return false; }), {.infoHeaderSize = 12}); },
       TooLarge},
      {"CoreHeaderHeight129NoDecodedPicture",
       [](auto& s) {
         holdFile(s, {"X"}, {.infoHeaderSize = 12, .headerHeight = 129});
         // Nothing is decoded, so the height of 129 can only come from the 16-bit core height
         // field.
         s.DecodedPicture.reset();
       },
       TooLarge},
      // Core sizes are unsigned: Qt, reading them signed, gives no picture.
      {"CoreHeader40000WideNoDecodedPicture",
       [](auto& s) {
         holdFile(s, {"X"}, {.infoHeaderSize = 12, .headerWidth = 40000});
         // 40000 fits the 16-bit core width only when read unsigned; read that way it is over 624,
         // so the message is too-large and not damaged.
         s.DecodedPicture.reset();
       },
       TooLarge},
      {"CoreHeaderHeightWithTheTopBitSet",
       [](auto& s) { holdFile(s, smallPicture, {.infoHeaderSize = 12, .topDown = true}); },
       TooLarge},
      {"Os2Header16Width625",
       [](auto& s) { holdFile(s, pixelGrid(625, 1, [](auto, auto) { return false; }), {.infoHeaderSize = 16}); },
       TooLarge},
      {"CoreHeaderLargestPicturePasses",
       [](auto& s) { holdFile(s, pixelGrid(624, 128, [](auto x, auto) { return x % 3 == 0; }), {.infoHeaderSize = 12}); },
       ""},
      {"DecodedPictureTooWideAndTooHighGivesOneMessage",
       [](auto& s) {
         holdSmallPicture(s);
         // 700 x 200 is over both the 624 width and the 128 height, yet exactly one message is
         // expected.
         s.DecodedPicture = PictureSize{700, 200};
       },
       TooLarge},

      // A 1-bit file that can't be read whole.
      {"HeaderSize0", [](auto& s) { holdWithHeaderSize(s, 0); }, Damaged},
      {"HeaderSize15", [](auto& s) { holdWithHeaderSize(s, 15); }, Damaged},
      {"HeaderSize65", [](auto& s) { holdWithHeaderSize(s, 65); }, Damaged},
      {"HeaderSize100", [](auto& s) { holdWithHeaderSize(s, 100); }, Damaged},
      {"HeaderSize125", [](auto& s) { holdWithHeaderSize(s, 125); }, Damaged},
      {"RunLengthCompression",
       [](auto& s) {
         holdSmallPicture(s);
         // Byte 30 starts the 32-bit compression field; 1 there marks run-length coding, which
         // this conversion refuses as damage.
         setByte(s.OutputSharp, 30, 1);
       },
       Damaged},
      {"Os2Header64HuffmanCompression",
       [](auto& s) {
         holdWithHeaderSize(s, 64);
         // 3 at byte 30 is refused for the 64-byte header, and, in the next case, for the 56-byte
         // header too.
         setByte(s.OutputSharp, 30, 3);
       },
       Damaged},
      {"V3Header56BitFieldCompression",
       [](auto& s) {
         holdWithHeaderSize(s, 56);
         setByte(s.OutputSharp, 30, 3);
       },
       Damaged},
      {"FileEndingAfterTheBitCount",
       [](auto& s) {
         holdSmallPicture(s);
         // Twenty-nine bytes hold the whole bit count byte at 28, so the colour-depth check passes
         // and the missing rest gives the damaged message.
         s.OutputSharp.resize(29);
       },
       Damaged},
      {"NoDecodedPictureWithValidSizes",
       [](auto& s) {
         holdSmallPicture(s);
         // Sizes within the limits and a bit count of 1, but nothing decoded: damaged, not
         // too-large.
         s.DecodedPicture.reset();
       },
       Damaged},
      {"HeaderSizeUnlikeDecodedSize",
       [](auto& s) {
         holdSmallPicture(s);
         // The header says 9 x 3 while the decoded picture is 9 x 2; the mismatch counts as
         // damage.
         s.DecodedPicture = PictureSize{9, 2};
       },
       Damaged},
      {"NegativeHeaderWidth", [](auto& s) { holdFile(s, smallPicture, {.headerWidth = -9}); }, Damaged},
      // Where the offset points into the headers, the rows start after the
      // palette and must all be there from that point.
      {"PixelDataOffsetInsideTheHeaderLastStoredRowOneByteShort",
       [](auto& s) {
         holdFile(s, smallPicture, {.pixelDataOffset = 20});
         // An offset of 20 lies inside the headers, so the rows are read from after the palette,
         // and dropping the last byte leaves the last stored row one byte short.
         s.OutputSharp.pop_back();
       },
       Damaged},
      {"CoreHeaderLastStoredRowOneByteShort",
       [](auto& s) {
         holdFile(s, smallPicture, {.infoHeaderSize = 12});
         // The same one-byte shortfall with a core header, whose palette and rows start 28 bytes
         // earlier than after a 40-byte header.
         s.OutputSharp.pop_back();
       },
       Damaged},
      {"PixelDataOffsetPastTheEnd",
       [](auto& s) {
         holdSmallPicture(s);
         // Byte 13 is the top byte of the 32-bit pixel data offset at 10; 0x80 there moves the
         // offset far beyond the end of this small file.
         setByte(s.OutputSharp, 13, 0x80);
       },
       Damaged},
      {"LastStoredRowOneByteShort",
       [](auto& s) {
         holdSmallPicture(s);
         // Bottom-up, the last stored row is the picture's top row; in the next case, top-down, it
         // is the bottom row, and both shortfalls must be found.
         s.OutputSharp.pop_back();
       },
       Damaged},
      {"TopDownLastStoredRowOneByteShort",
       [](auto& s) {
         holdFile(s, smallPicture, {.topDown = true});
         s.OutputSharp.pop_back();
       },
       Damaged},
  };
  return cases;
}

class FileChecks : public testing::TestWithParam<CheckCase> {};

// Each case arranges a fresh state and converts once. Success must leave no message and a filled,
// enabled listing; failure must show exactly its one message and leave the listing empty.
TEST_P(FileChecks, ShowOnlyTheFirstFailuresMessage) {
  const CheckCase& c = GetParam();
  quillomat::ConversionState state;
  c.arrange(state);
  RecordingView view;
  quillomat::DoShowGprint(state, view);
  if (c.message.empty()) {
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(view.listingEnabled);
    EXPECT_FALSE(view.listingText.empty());
  } else {
    EXPECT_EQ(view.messages, std::vector<std::string>{c.message});
    // The view is cleared before the message and cleared again after it.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"clear", "message", "clear"}));
    EXPECT_EQ(view.listingText, "");
  }
}

// Each instance is named after its case; gtest needs these names to be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FileChecks, testing::ValuesIn(checkCases()),
                         [](const auto& param) { return param.param.name; });

TEST(FileChecks, MessagesOfTwoLinesAreJoinedByTheLineEnd) {
  const std::string lineEnd(quillomat::EndOfLine);
  EXPECT_EQ(std::string(BitCountMessage), "Incorrect image format !" + lineEnd + "Use color depth 1 Bit Monochrome");
  EXPECT_EQ(std::string(DamagedMessage), "Damaged image file !" + lineEnd + "Part of the file is missing or wrong");
}

// A failed check empties the statements but keeps the last listing, which
// nothing shows while the text area is empty.
TEST(FileChecks, FailureAfterSuccessKeepsTheOldListing) {
  quillomat::ConversionState state;
  // A 40 x 20 diagonal; the assertion below makes sure the first run produced a listing to keep.
  holdFile(state, pixelGrid(40, 20, [](auto x, auto y) { return x == y; }));
  RecordingView view;
  quillomat::DoShowGprint(state, view);
  const auto pages = state.OutPutString;
  const auto lastPage = state.DruckSeiten;
  ASSERT_EQ(state.AnzahlZeilen, 4);

  // 8 at byte 28 makes the second run fail the bit-count check.
  setByte(state.OutputSharp, 28, 8);
  RecordingView failed;
  quillomat::DoShowGprint(state, failed);
  EXPECT_EQ(failed.listingText, "");
  // Every statement line up to 20 reads empty after the failure.
  for (std::int64_t k = 1; k <= 20; ++k) EXPECT_EQ(state.Zeile(k), "") << k;
  // The line count, DruckSeiten and OutPutString stay as the successful run left them.
  EXPECT_EQ(state.AnzahlZeilen, 4);
  EXPECT_EQ(state.DruckSeiten, lastPage);
  EXPECT_EQ(state.OutPutString, pages);
}

struct Variant {
  std::string name;
  BmpOptions options;
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class FileLayoutVariants : public testing::TestWithParam<Variant> {};

// Holds file as given, without holdFile, together with the decoded size and mode, and returns the
// statements; any message fails the test.
std::vector<std::string> convertHeld(const std::string& file, PictureSize decoded, std::int64_t mode) {
  quillomat::ConversionState state;
  state.Mode = mode;
  state.OutputSharp = file;
  state.DecodedPicture = decoded;
  RecordingView view;
  quillomat::DoShowGprint(state, view);
  // front() is evaluated only when the expectation fails, that is only when messages is not empty.
  EXPECT_TRUE(view.messages.empty()) << view.messages.front();
  return statementsOf(state);
}

// Files that store the same pixels differently convert alike: extra bytes at
// the end, another palette or one of a single entry, a gap before the pixels,
// a longer, shorter or core information header (pixels read from the offset
// the header gives, or right after the palette where the offset points into
// the headers or the palette), rows stored top row first. So do the same
// picture in the plain layout, as the preview hands it to Qt, and the file
// with its rows moved up to the palette, as a large file's are held.
TEST_P(FileLayoutVariants, ConvertLikeThePlainFile) {
  // Twenty-one pixels need three bytes a row and a four-byte stride, so every stored row carries
  // padding.
  const auto rows = pixelGrid(21, 11, [](auto x, auto y) { return (x + 2 * y) % 3 == 0; });
  const std::string file = makeMonochromeBmp(rows, GetParam().options);
  const auto layout = quillomat::ReadHeaderLayout(file);
  ASSERT_TRUE(layout);
  const auto plain = quillomat::InPlainLayout(file, *layout);
  ASSERT_TRUE(plain);
  EXPECT_EQ(quillomat::ReadHeaderLayout(*plain)->InfoHeaderSize, 40);
  // The stored rows, cut from where the layout says they start and StoredRowsSize bytes long.
  const std::string storedRows = file.substr(static_cast<std::size_t>(layout->RowsStart()),
                                             static_cast<std::size_t>(*layout->StoredRowsSize));
  // The same file with those rows moved up to right after the palette.
  const std::string joined = quillomat::WithRowsAfterPalette(file, *layout, storedRows);
  const PictureSize decoded{21, 11};
  for (std::int64_t mode = 0; mode <= 3; ++mode) {
    SCOPED_TRACE(mode);
    // twin is the plain file's conversion; every layout below must match it in each mode from 0 to
    // 3.
    const auto twin = convert(rows, mode);
    EXPECT_EQ(convert(rows, mode, GetParam().options), twin);
    EXPECT_EQ(convertHeld(*plain, decoded, mode), twin);
    EXPECT_EQ(convertHeld(joined, decoded, mode), twin);
  }
  // Pins one mode-0 statement, so a change common to every layout, which the comparisons above
  // can't see, still fails.
  EXPECT_EQ(convert(rows, 0)[1], R"(GPRINT "020401020401020401020401020401020401020401")");
}

// Offsets 0 and 20, and those inside a header or palette, point before the pixels, so the rows are
// taken from after the palette: 54 is the palette start after a 40-byte header (14 + 40), 26 after
// a core one (14 + 12), and 56 lies inside a one-entry palette.
INSTANTIATE_TEST_SUITE_P(Cases, FileLayoutVariants,
                         testing::Values(Variant{"TwoExtraBytes", {.trailingBytes = 2}},
                                         Variant{"InvertedPalette", {.palette = {0, 0x00FFFFFF}}},
                                         Variant{"V4InfoHeader", {.infoHeaderSize = 108}},
                                         Variant{"V5InfoHeader", {.infoHeaderSize = 124}},
                                         Variant{"TopDown", {.topDown = true}},
                                         Variant{"CoreInfoHeader", {.infoHeaderSize = 12}},
                                         Variant{"Os2Header16", {.infoHeaderSize = 16}},
                                         Variant{"Os2Header36", {.infoHeaderSize = 36}},
                                         Variant{"Os2Header64", {.infoHeaderSize = 64}},
                                         Variant{"V2Header52", {.infoHeaderSize = 52}},
                                         Variant{"V3Header56", {.infoHeaderSize = 56}},
                                         Variant{"TopDownV3Header56", {.infoHeaderSize = 56, .topDown = true}},
                                         Variant{"V3Header56OnePaletteEntry", {.infoHeaderSize = 56, .paletteEntries = 1}},
                                         Variant{"TopDownOs2Header16", {.infoHeaderSize = 16, .topDown = true}},
                                         Variant{"OnePaletteEntry", {.paletteEntries = 1}},
                                         Variant{"GapBeforePixels", {.gapBeforePixels = 3}},
                                         Variant{"TopDownV5InfoHeader", {.infoHeaderSize = 124, .topDown = true}},
                                         Variant{"PixelDataOffset0", {.pixelDataOffset = 0}},
                                         Variant{"PixelDataOffset20", {.pixelDataOffset = 20}},
                                         Variant{"PixelDataOffsetAtThePalette", {.pixelDataOffset = 54}},
                                         Variant{"PixelDataOffsetInsideTheOneEntryPalette",
                                                 {.paletteEntries = 1, .pixelDataOffset = 56}},
                                         Variant{"CoreHeaderPixelDataOffset0", {.infoHeaderSize = 12, .pixelDataOffset = 0}},
                                         Variant{"CoreHeaderPixelDataOffsetAtThePalette",
                                                 {.infoHeaderSize = 12, .pixelDataOffset = 26}},
                                         Variant{"Os2Header16PixelDataOffset0", {.infoHeaderSize = 16, .pixelDataOffset = 0}},
                                         Variant{"PixelDataOffsetInsideAV5Header",
                                                 {.infoHeaderSize = 124, .pixelDataOffset = 100}}),
                         [](const auto& param) { return param.param.name; });

// Bytes a row is the width rounded up to whole bytes, and the stride is that rounded up to a
// multiple of four: width 33 needs 5 bytes and a stride of 8, and 624, the widest passing width,
// needs 78 and a stride of 80.
TEST(HeaderLayout, RowStrideRoundsBytesUpToWholeWords) {
  struct Row {
    int width;
    std::int64_t bytesPerRow;
    std::int64_t stride;
  };
  for (const Row row : {Row{1, 1, 4}, Row{8, 1, 4}, Row{9, 2, 4}, Row{32, 4, 4}, Row{33, 5, 8}, Row{64, 8, 8},
                        Row{609, 77, 80}, Row{624, 78, 80}}) {
    const auto file = makeMonochromeBmp(pixelGrid(static_cast<std::size_t>(row.width), 1, [](auto, auto) { return false; }));
    const auto layout = quillomat::ReadHeaderLayout(file);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->BytesPerRow, row.bytesPerRow) << row.width;
    EXPECT_EQ(layout->RowStride, row.stride) << row.width;
  }
}

TEST(HeaderLayout, RowsAreLaidOutTopRowFirst) {
  // 20 x 3: three bytes a row and one of padding.
  const std::vector<std::string> rows = {"XXXXXXXX........X...", "X.......X.......XX..", "........XXXXXXXXXXX."};
  // The three rows packed top row first, three bytes each, with X as a set bit and the leftmost
  // pixel in the highest bit: the first row's X at 16 gives 0x80 in its third byte.
  const std::vector<int> expectedTopDown = {0xFF, 0x00, 0x80, 0x80, 0x80, 0xC0, 0x00, 0xFF, 0xE0};
  struct Stored {
    bool topDown;
    std::vector<int> packed;  // file order
  };
  // Stored bottom-up, the picture's third row, 0x00 0xFF 0xE0, comes first in the file.
  for (const Stored& stored : {Stored{false, {0x00, 0xFF, 0xE0, 0x80, 0x80, 0xC0, 0xFF, 0x00, 0x80}},
                               Stored{true, expectedTopDown}}) {
    SCOPED_TRACE(stored.topDown ? "top-down" : "bottom-up");
    const auto file = makeMonochromeBmp(rows, {.topDown = stored.topDown});
    const auto layout = quillomat::ReadHeaderLayout(file);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->TopDown, stored.topDown);
    EXPECT_EQ(layout->FileWidth, 20);
    EXPECT_EQ(layout->FileHeight, 3);
    // Both arrays start zeroed; ReadRows fills packed in file order and topDown in picture order,
    // each from index 1.
    quillomat::WorkArray packed{}, topDown{};
    quillomat::ReadRows(file, *layout, packed, topDown);
    for (std::size_t i = 0; i < 9; ++i) {
      EXPECT_EQ(packed[i + 1], stored.packed[i]) << i;
      EXPECT_EQ(topDown[i + 1], expectedTopDown[i]) << i;
    }
    // Nine bytes are three rows of three, so each row's padding byte is left out and the bytes on
    // either side of the nine stay zero.
    EXPECT_EQ(topDown[0], 0);
    EXPECT_EQ(topDown[10], 0);
  }
}

}  // namespace
