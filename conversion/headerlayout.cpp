#include "headerlayout.h"

#include <algorithm>

#include "headerfields.h"

namespace quillomat {

namespace {

constexpr std::int64_t BitFields = 3;
// A 40-byte header with bit-field compression is followed by three masks.
constexpr std::int64_t ColourMasksBytes = 12;

bool sizeIsDefined(std::int64_t size) {
  return size == CoreHeaderSize || (size >= ShortOs2HeaderSize && size <= Os2HeaderSize) || size == V4HeaderSize ||
         size == V5HeaderSize;
}

// A field at a file offset that the information header holds whole.
bool holds(std::int64_t infoHeaderSize, std::size_t at, std::size_t size) {
  return static_cast<std::int64_t>(at + size) <= FileHeaderSize + infoHeaderSize;
}

bool windowsHeaderWithMasks(const HeaderLayout& layout) {
  const std::int64_t size = layout.InfoHeaderSize;
  return layout.Compression == BitFields && (layout.BitCount == 16 || layout.BitCount == 32) &&
         (size == PlainHeaderSize || size == V2HeaderSize || size == V3HeaderSize || size == V4HeaderSize ||
          size == V5HeaderSize);
}

std::int64_t roundedUpDivision(std::int64_t value, std::int64_t divisor) { return (value + divisor - 1) / divisor; }

// The row sizes, from the width and the bit count; every row is stored
// rounded up to whole 4-byte words.
void workOutRowSizes(HeaderLayout& layout) {
  layout.BandCount = roundedUpDivision(layout.FileHeight, 8);
  if (layout.FileWidth <= 0) return;
  layout.BytesPerRow = roundedUpDivision(layout.FileWidth * layout.BitCount, 8);
  layout.RowStride = 4 * roundedUpDivision(layout.BytesPerRow, 4);
  // A row's bytes fit easily (a 31-bit width times an 8-bit bit count), but
  // a 31-bit height times them may not fit in 64 bits. No file holds more
  // than half of that, which leaves room to add where the rows start. A bit
  // count of 0 makes empty rows.
  constexpr std::int64_t Largest = INT64_MAX / 2;
  if (layout.RowStride == 0 || layout.FileHeight <= Largest / layout.RowStride) {
    layout.StoredRowsSize = layout.FileHeight * layout.RowStride;
  }
}

}  // namespace

std::int64_t HeaderLayout::RowsStart() const { return std::max(PixelDataOffset, PaletteEnd); }

std::optional<std::int64_t> HeaderLayout::RowsEnd() const {
  if (!StoredRowsSize) return std::nullopt;
  return RowsStart() + *StoredRowsSize;
}

bool HeaderLayout::RowsUncoded() const { return Compression == Uncompressed || windowsHeaderWithMasks(*this); }

bool IsBmp(std::string_view file) { return file.size() >= 2 && file[0] == 'B' && file[1] == 'M'; }

std::optional<HeaderLayout> ReadHeaderLayout(std::string_view file) {
  if (!IsBmp(file)) return std::nullopt;
  HeaderLayout layout;
  layout.InfoHeaderSize = static_cast<std::int64_t>(UnsignedFieldAt(file, FileHeaderSize, 4));
  if (!sizeIsDefined(layout.InfoHeaderSize)) return std::nullopt;

  const bool core = layout.InfoHeaderSize == CoreHeaderSize;
  std::int64_t height = 0;
  if (core) {
    layout.FileWidth = static_cast<std::int64_t>(UnsignedFieldAt(file, 18, 2));
    height = static_cast<std::int64_t>(UnsignedFieldAt(file, 20, 2));
    layout.BitCountAt = 24;
    layout.PaletteEntryBytes = 3;
  } else {
    layout.FileWidth = SignedFieldAt(file, 18, 4);
    height = SignedFieldAt(file, 22, 4);
    layout.BitCountAt = 28;
    layout.PaletteEntryBytes = 4;
    if (holds(layout.InfoHeaderSize, 30, 4)) layout.Compression = static_cast<std::int64_t>(UnsignedFieldAt(file, 30, 4));
    if (holds(layout.InfoHeaderSize, 46, 4)) layout.ColoursUsed = static_cast<std::int64_t>(UnsignedFieldAt(file, 46, 4));
  }
  layout.TopDown = height < 0;
  layout.FileHeight = layout.TopDown ? -height : height;
  layout.BitCount = static_cast<std::int64_t>(UnsignedFieldAt(file, layout.BitCountAt, 1));

  layout.Colours = layout.BitCount > 8 ? 0 : layout.ColoursUsed != 0 ? layout.ColoursUsed : std::int64_t{1} << layout.BitCount;
  layout.PaletteStart = FileHeaderSize + layout.InfoHeaderSize +
                        (layout.InfoHeaderSize == PlainHeaderSize && windowsHeaderWithMasks(layout) ? ColourMasksBytes : 0);
  layout.PaletteEnd = layout.PaletteStart + layout.Colours * layout.PaletteEntryBytes;
  layout.PixelDataOffset = static_cast<std::int64_t>(UnsignedFieldAt(file, 10, 4));
  workOutRowSizes(layout);
  return layout;
}

std::string WithRowsAfterPalette(std::string_view file, const HeaderLayout& layout, std::string_view rows) {
  std::string joined(file.substr(0, static_cast<std::size_t>(layout.PaletteEnd)));
  joined.resize(static_cast<std::size_t>(layout.PaletteEnd), '\0');
  PutFieldAt(joined, 10, 4, static_cast<std::uint64_t>(layout.PaletteEnd));
  joined.append(rows);
  return joined;
}

std::optional<std::string> InPlainLayout(std::string_view file, const HeaderLayout& layout) {
  // The rows start no earlier than the palette's end: a file that holds its
  // rows holds its palette.
  const std::optional<std::int64_t> rowsEnd = layout.RowsEnd();
  if (layout.Compression != Uncompressed || !rowsEnd || *rowsEnd > static_cast<std::int64_t>(file.size())) {
    return std::nullopt;
  }
  const auto colours = static_cast<std::size_t>(layout.Colours);
  const auto rowsSize = static_cast<std::size_t>(*layout.StoredRowsSize);
  constexpr std::size_t PlainPaletteStart = FileHeaderSize + PlainHeaderSize;
  const std::size_t pixelStart = PlainPaletteStart + 4 * colours;

  std::string plain(pixelStart, '\0');
  plain[0] = 'B';
  plain[1] = 'M';
  PutFieldAt(plain, 2, 4, pixelStart + rowsSize);
  PutFieldAt(plain, 10, 4, pixelStart);
  PutFieldAt(plain, 14, 4, PlainHeaderSize);
  PutFieldAt(plain, 18, 4, static_cast<std::uint64_t>(layout.FileWidth));
  PutFieldAt(plain, 22, 4, static_cast<std::uint64_t>(layout.TopDown ? -layout.FileHeight : layout.FileHeight));
  const std::size_t planesAt = layout.BitCountAt - 2;
  PutFieldAt(plain, 26, 2, UnsignedFieldAt(file, planesAt, 2));
  PutFieldAt(plain, 28, 2, UnsignedFieldAt(file, layout.BitCountAt, 2));
  PutFieldAt(plain, 34, 4, rowsSize);
  PutFieldAt(plain, 46, 4, static_cast<std::uint64_t>(layout.ColoursUsed));
  const auto entryBytes = static_cast<std::size_t>(layout.PaletteEntryBytes);
  for (std::size_t i = 0; i < colours; ++i) {
    // Blue, green, red; the fourth byte of a 4-byte entry stays 0.
    const std::size_t from = static_cast<std::size_t>(layout.PaletteStart) + i * entryBytes;
    plain.replace(PlainPaletteStart + 4 * i, 3, file.substr(from, 3));
  }
  plain.append(file.substr(static_cast<std::size_t>(layout.RowsStart()), rowsSize));
  return plain;
}

}  // namespace quillomat
