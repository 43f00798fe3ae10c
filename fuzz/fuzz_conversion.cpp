// Arbitrary file bytes, an arbitrary decoded size or none, and any statement
// form, through the whole conversion. The conversion must never read outside
// the file or its arrays, and every listing it shows must keep the cut rules.
// A file that converts must convert alike when stored the other way up, in
// other header layouts, in the plain layout that the preview hands to Qt,
// with its rows moved up to the palette, as a large file's are held, and
// then with its pixel-data offset pointing anywhere into its headers or
// palette.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bmpfixture.h"
#include "conversion.h"
#include "conversiontesting.h"
#include "headerfields.h"
#include "headerlayout.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void require(bool holds, const char* what) {
  if (!holds) fail(what);
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint16_t word() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
  std::string rest() { return {reinterpret_cast<const char*>(data_ + pos_), size_ - (pos_ < size_ ? pos_ : size_)}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The information-header sizes of a 1-bit file built here (bmpfixture.h
// writes each one's fields): the OS/2 core header with unsigned 16-bit
// sizes; OS/2 2.x headers of 16 to 64 bytes, holding only the fields that
// fit; the Windows headers of 40, 52, 56, 108 and 124 bytes. All but the
// core one have signed 32-bit sizes.
struct Layout {
  std::uint32_t infoHeaderSize;
  bool core() const { return infoHeaderSize == 12; }
  std::size_t heightAt() const { return core() ? 20 : 22; }
  // The width or height field at 'at'.
  std::int64_t sizeField(const std::string& file, std::size_t at) const {
    return core() ? static_cast<std::int64_t>(quillomat::UnsignedFieldAt(file, at, 2))
                  : quillomat::SignedFieldAt(file, at, 4);
  }
};

constexpr std::array<Layout, 11> Layouts{{{12}, {16}, {19}, {20}, {36}, {40}, {52}, {56}, {64}, {108}, {124}}};
constexpr Layout Plain{40};

const Layout& layoutOf(std::uint8_t choice) { return Layouts[choice % Layouts.size()]; }

// Headers in front of the fuzzer's bytes, so that most inputs get past the
// checks into the conversion itself. A top-down file stores a negative
// height; a core header has none.
std::string withHeader(const Layout& layout, std::uint16_t width, std::uint16_t height, bool topDown,
                       const std::string& pixels) {
  return monochromeBmpOfStoredRows(width, height, pixels,
                                   {.infoHeaderSize = layout.infoHeaderSize, .topDown = topDown && !layout.core()});
}

// The picture's size as Qt would decode it from the header.
quillomat::PictureSize headerPicture(const std::string& file, const Layout& layout, std::int64_t widthChange = 0) {
  const std::int64_t height = layout.sizeField(file, layout.heightAt());
  return {layout.sizeField(file, 18) + widthChange, height < 0 ? -height : height};
}

// The same pixel bytes with the rows in the opposite order, as stored the
// other way up.
std::string turnedOver(const std::string& pixels, std::size_t width, std::size_t rows) {
  const std::size_t stride = monochromeRowStride(width);
  std::string turned = pixels;
  for (std::size_t r = 0; r < rows; ++r) turned.replace(r * stride, stride, pixels, (rows - 1 - r) * stride, stride);
  return turned;
}

// Converts a twin of a file that converted and requires the same statements.
void requireTwinConvertsAlike(const quillomat::ConversionState& state, std::string twinFile, const char* what) {
  quillomat::ConversionState twin = state;
  twin.OutputSharp = std::move(twinFile);
  RecordingView twinView;
  quillomat::DoShowGprint(twin, twinView);
  require(twinView.messages.empty() && twin.Zeile == state.Zeile, what);
}

void checkListing(const quillomat::ConversionState& state, const RecordingView& view) {
  require(state.AnzahlZeilen >= 2 && state.AnzahlZeilen <= 17, "statement count");
  require(state.DruckSeiten >= 0 && state.DruckSeiten <= 20, "page count");
  const std::string text = quillomat::ListingText(state);
  require(view.listingText == text, "text area shows the listing");
  require(text.find('\n') == std::string::npos, "no line feed");
  require(text.empty() || text.back() == '\r', "last line ended");

  const bool stringForm = state.Mode == quillomat::SyntaxGprint || state.Mode == quillomat::SyntaxCursorGprint;
  const std::size_t longest = state.Mode == quillomat::SyntaxCursorGprint ? 79 : stringForm ? 78 : 76;
  for (const std::string& line : linesOf(text)) require(line.size() <= longest, "line longer than the cut allows");
  for (std::int64_t i = state.DruckSeiten + 1; i <= 20; ++i) require(state.OutPutString(i).empty(), "unused page empty");

  quillomat::ConversionState again = state;
  quillomat::DoFormatGprint(again);
  require(again.OutPutString == state.OutPutString && again.DruckSeiten == state.DruckSeiten, "layout repeatable");
}

// Any file that converts converts alike as the preview hands it to Qt, as
// a large file's bytes are held, and so held with an offset short of the
// rows (offsetChoice picks it), for the rows still start after the palette.
void requireOtherHoldingsConvertAlike(const quillomat::ConversionState& state, std::uint8_t offsetChoice) {
  const std::optional<quillomat::HeaderLayout> layout = quillomat::ReadHeaderLayout(state.OutputSharp);
  require(layout.has_value(), "a file that converts has a layout");
  const std::optional<std::string> plain = quillomat::InPlainLayout(state.OutputSharp, *layout);
  require(plain.has_value(), "a file that converts has a plain copy");
  requireTwinConvertsAlike(state, *plain, "plain layout converts alike");
  const std::string rows = state.OutputSharp.substr(static_cast<std::size_t>(layout->RowsStart()),
                                                    static_cast<std::size_t>(*layout->StoredRowsSize));
  std::string joined = quillomat::WithRowsAfterPalette(state.OutputSharp, *layout, rows);
  requireTwinConvertsAlike(state, joined, "rows moved up to the palette convert alike");
  const auto offset = static_cast<std::uint32_t>(offsetChoice % (layout->PaletteEnd + 1));
  quillomat::PutFieldAt(joined, 10, 4, offset);
  requireTwinConvertsAlike(state, joined, "offset into the headers or the palette converts alike");
}

// Whatever the bytes, reading their layout and making a plain copy stay
// inside them.
void readLayoutOf(const std::string& file) {
  const std::optional<quillomat::HeaderLayout> layout = quillomat::ReadHeaderLayout(file);
  if (!layout) return;
  if (const std::optional<std::string> plain = quillomat::InPlainLayout(file, *layout)) {
    const std::optional<quillomat::HeaderLayout> plainLayout = quillomat::ReadHeaderLayout(*plain);
    require(plainLayout && plainLayout->InfoHeaderSize == 40 && plainLayout->FileWidth == layout->FileWidth &&
                plainLayout->FileHeight == layout->FileHeight && plainLayout->TopDown == layout->TopDown &&
                plainLayout->RowsEnd() == static_cast<std::int64_t>(plain->size()),
            "plain copy holds the same picture");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const std::uint8_t control = input.byte();
  quillomat::ConversionState state;
  state.Mode = static_cast<std::int64_t>(input.byte() % 6) - 1;  // the four forms and two outside them

  const bool built = (control & 4) != 0;
  const bool topDown = (control & 8) != 0;
  const std::uint8_t layoutChoice = input.byte();
  const Layout& layout = layoutOf(layoutChoice);
  const std::uint8_t offsetChoice = input.byte();
  std::string pixels;  // the stored rows, and whatever follows them, of a file built here
  if (built) {
    const std::uint16_t width = input.word() % 700;
    const std::uint16_t height = input.word() % 140;
    pixels = input.rest();
    state.OutputSharp = withHeader(layout, width, height, topDown, pixels);
  } else {
    state.OutputSharp = input.rest();
  }
  readLayoutOf(state.OutputSharp);

  switch (control & 3) {
    case 0:
      break;  // the picture could not be decoded
    case 1:
      state.DecodedPicture = headerPicture(state.OutputSharp, layout);
      break;
    case 2:
      state.DecodedPicture = quillomat::PictureSize{static_cast<std::int16_t>(input.word()), input.word()};
      break;
    default:
      state.DecodedPicture = headerPicture(state.OutputSharp, layout, (control >> 4) - 8);
      break;
  }

  RecordingView view;
  quillomat::DoShowGprint(state, view);
  if (!view.messages.empty()) {
    require(view.messages.size() == 1, "one message");
    const std::string& message = view.messages.front();
    require(message == quillomat::BitCountMessage || message == quillomat::TooLargeMessage ||
                message == quillomat::DamagedMessage,
            "known message");
    require(view.listingText.empty(), "failed check empties the text area");
    for (std::int64_t k = 1; k <= 20; ++k) require(state.Zeile(k).empty(), "failed check empties the statements");
    if (!quillomat::IsBmp(state.OutputSharp)) require(message == quillomat::BitCountMessage, "not a BMP");
    return 0;
  }
  checkListing(state, view);
  require(quillomat::IsBmp(state.OutputSharp), "only a BMP converts");
  requireOtherHoldingsConvertAlike(state, offsetChoice);

  if (built) {
    const auto width = static_cast<std::uint16_t>(state.DecodedPicture->width);
    const auto height = static_cast<std::uint16_t>(state.DecodedPicture->height);
    const std::string turned = turnedOver(pixels, width, height);
    const bool storedTopDown = topDown && !layout.core();
    if (!layout.core()) {
      requireTwinConvertsAlike(state, withHeader(layout, width, height, !topDown, turned),
                               "other way up converts alike");
    }
    const Layout& other = layoutOf(static_cast<std::uint8_t>(layoutChoice / Layouts.size() + 1));
    for (const Layout* twin : {&Plain, &other}) {
      // A core header stores no top-down rows.
      const bool turn = storedTopDown && twin->core();
      requireTwinConvertsAlike(state, withHeader(*twin, width, height, storedTopDown && !turn, turn ? turned : pixels),
                               "other header layout converts alike");
    }
  }
  return 0;
}
