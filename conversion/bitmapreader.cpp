#include "bitmapreader.h"

#include <cstring>

namespace quillomat {

namespace {

bool tooLarge(std::int64_t width, std::int64_t height) {
  return width > MaxPictureWidth || height > MaxPictureHeight;
}

// A file whose header disagrees with what the conversion can read would
// otherwise be converted from bytes that aren't its pixels, or past its end.
bool fileCanBeReadWhole(std::string_view file, const HeaderLayout& layout, const PictureSize& decoded) {
  if (layout.Compression != Uncompressed) return false;  // coded rows are no rows
  if (layout.FileWidth <= 0) return false;
  if (layout.FileWidth != decoded.width || layout.FileHeight != decoded.height) return false;
  const std::optional<std::int64_t> rowsEnd = layout.RowsEnd();
  return rowsEnd && *rowsEnd <= static_cast<std::int64_t>(file.size());
}

}  // namespace

std::optional<std::string_view> FirstFailedCheck(const ConversionState& state) {
  const std::string_view file = state.OutputSharp;
  // Byte 28 of another kind of file is no bit count, whatever it holds.
  if (!IsBmp(file)) return BitCountMessage;
  const std::optional<HeaderLayout> layout = ReadHeaderLayout(file);
  if (!layout) return DamagedMessage;  // a header size the format doesn't define
  if (file.size() <= layout->BitCountAt || layout->BitCount != 1) return BitCountMessage;
  // The header is the only size there is when Qt refused a picture too
  // large for it, or when only the headers of a huge file are held.
  if (tooLarge(layout->FileWidth, layout->FileHeight)) return TooLargeMessage;
  const std::optional<PictureSize>& decoded = state.DecodedPicture;
  if (decoded && tooLarge(decoded->width, decoded->height)) return TooLargeMessage;
  if (!decoded || !fileCanBeReadWhole(file, *layout, *decoded)) return DamagedMessage;
  return std::nullopt;
}

void ReadRows(std::string_view file, const HeaderLayout& layout, WorkArray& packedRows, WorkArray& topDownRows) {
  const auto bytesPerRow = static_cast<std::size_t>(layout.BytesPerRow);
  const auto height = static_cast<std::size_t>(layout.FileHeight);
  const auto stride = static_cast<std::size_t>(layout.RowStride);
  const auto start = static_cast<std::size_t>(layout.RowsStart());

  // Pass 1: stored rows in file order, the padding of each row left out.
  for (std::size_t r = 0; r < height; ++r) {
    std::memcpy(&packedRows[1 + r * bytesPerRow], file.data() + start + r * stride, bytesPerRow);
  }
  // Pass 2: most files store the bottom row first; a top-down one is in
  // picture order already.
  for (std::size_t r = 0; r < height; ++r) {
    const std::size_t pictureRow = layout.TopDown ? r : height - 1 - r;
    std::memcpy(&topDownRows[1 + pictureRow * bytesPerRow], &packedRows[1 + r * bytesPerRow], bytesPerRow);
  }
}

}  // namespace quillomat
