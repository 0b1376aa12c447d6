/*
 * Converts between a log's bytes and UTF-8 text in four encodings: byte order marks are found and
 * written, bytes are cut into line pieces by the encoding's unit size, decode turns a piece into
 * UTF-8 and encode turns text back. Every byte decodes as Windows-1252, so that is the fallback
 * for bytes that are not UTF-8. A Decoding still undecided between UTF-8 and Windows-1252 stays so
 * while pieces are ASCII, and is settled for good by the first piece holding a non-ASCII byte.
 */
#include "runlog/text.h"

#include <utf8.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace milvane::runlog {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// Windows-1252's bytes 0x80 to 0x9F, as the WHATWG encoding standard maps
// them (its five unassigned bytes to the C1 controls of the same number, so
// every byte reads and writes back as itself); 0xA0 to 0xFF are Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// Bytes 0x80 to 0x9F go through the table; every other byte is the code point of the same number,
// so 0xE9 gives U+00E9.
char32_t fromWindows1252(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kWindows1252High[byte - 0x80];
  return byte;
}

void appendWindows1252(std::string& out, std::string_view bytes) {
  // Each byte becomes exactly one character, though its UTF-8 may take up to three bytes.
  for (char c : bytes) utf8::append(fromWindows1252(static_cast<unsigned char>(c)), std::back_inserter(out));
}

// UTF-8 as it is; a byte that is no part of a UTF-8 sequence as its
// Windows-1252 character.
void appendUtf8(std::string& out, std::string_view bytes) {
  auto at = bytes.begin();
  while (at != bytes.end()) {
    // find_invalid gives the first byte that starts no valid sequence, or the end; everything
    // before it is copied unchanged.
    const auto bad = utf8::find_invalid(at, bytes.end());
    out.append(at, bad);
    if (bad == bytes.end()) break;
    // Only that one byte is read as Windows-1252, and the scan resumes right after it, so the
    // later bytes of a broken sequence are tried again as UTF-8.
    appendWindows1252(out, std::string_view(&*bad, 1));
    at = bad + 1;
  }
}

// The caller keeps at + 1 inside bytes; bytes 0x41 0x00 read as 0x0041 little endian and 0x4100
// big endian.
char16_t unitAt(std::string_view bytes, std::size_t at, Encoding encoding) {
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<char16_t>(encoding == Encoding::Utf16LittleEndian ? first | second << 8 : first << 8 | second);
}

// UTF-16 units; one left alone of a surrogate pair, or an odd last byte, as
// the replacement character.
void appendUtf16(std::string& out, std::string_view bytes, Encoding encoding) {
  constexpr char32_t kReplacement = 0xFFFD;
  // An odd last byte is not part of any unit; it is replaced after the loop.
  const std::size_t units = bytes.size() / 2;
  for (std::size_t u = 0; u < units; ++u) {
    const char16_t unit = unitAt(bytes, 2 * u, encoding);
    char32_t character = unit;
    // A high surrogate that is the last unit skips this branch and is replaced by the one below.
    if (unit >= 0xD800 && unit < 0xDC00 && u + 1 < units) {
      const char16_t low = unitAt(bytes, 2 * (u + 1), encoding);
      if (low >= 0xDC00 && low < 0xE000) {
        // For D83D DE00: (0x3D << 10) + 0x200 + 0x10000 = 0x1F600, and ++u consumes the low unit.
        character = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
        ++u;
      } else {
        // Only the high unit is replaced; the unit after it is still read on its own in the next
        // pass.
        character = kReplacement;
      }
    } else if (unit >= 0xD800 && unit < 0xE000) {
      // A low surrogate with no high one before it.
      character = kReplacement;
    }
    utf8::append(character, std::back_inserter(out));
  }
  if (bytes.size() % 2 != 0) utf8::append(kReplacement, std::back_inserter(out));
}

}  // namespace

std::string_view nameOf(Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8:
      return "UTF-8";
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
      return "UTF-16";
    case Encoding::Windows1252:
      return "Windows-1252";
  }
  return {};
}

// The length returned is how many bytes the caller drops before the text, as LogReader's cut does.
std::optional<ByteOrderMark> byteOrderMarkOf(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return ByteOrderMark{Encoding::Utf8, kUtf8Mark.size()};
  if (bytes.starts_with(kUtf16LittleMark)) return ByteOrderMark{Encoding::Utf16LittleEndian, kUtf16LittleMark.size()};
  if (bytes.starts_with(kUtf16BigMark)) return ByteOrderMark{Encoding::Utf16BigEndian, kUtf16BigMark.size()};
  return std::nullopt;
}

std::string_view byteOrderMark(Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8:
      return kUtf8Mark;
    case Encoding::Utf16LittleEndian:
      return kUtf16LittleMark;
    case Encoding::Utf16BigEndian:
      return kUtf16BigMark;
    case Encoding::Windows1252:
      return {};
  }
  return {};
}

// pieceEnd and the reader's check for NUL bytes both depend on this unit size.
std::size_t unitSize(Encoding encoding) {
  return encoding == Encoding::Utf16LittleEndian || encoding == Encoding::Utf16BigEndian ? 2 : 1;
}

// Returns the length of the first piece, up to and including its first CR or LF, or npos when no
// line end is complete yet; CRLF thus makes two pieces, CR then LF, which the reader joins.
std::size_t pieceEnd(std::string_view bytes, Encoding encoding) {
  if (unitSize(encoding) == 1) {
    const std::size_t end = bytes.find_first_of("\r\n");
    return end == std::string_view::npos ? end : end + 1;
  }
  // Only whole units at even offsets are examined, so a line feed byte inside another unit never
  // ends a piece, and an odd trailing byte waits for its partner.
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const char16_t unit = unitAt(bytes, at, encoding);
    if (unit == u'\r' || unit == u'\n') return at + 2;
  }
  return std::string_view::npos;
}

// decoding is changed in place once a piece settles whether the text is UTF-8 or Windows-1252.
std::string decode(std::string_view bytes, Decoding& decoding) {
  std::string out;
  out.reserve(bytes.size());
  switch (decoding.encoding) {
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
      appendUtf16(out, bytes, decoding.encoding);
      return out;
    case Encoding::Windows1252:
      appendWindows1252(out, bytes);
      return out;
    case Encoding::Utf8:
      break;
  }
  if (!decoding.decided) {
    const auto first = std::find_if_not(bytes.begin(), bytes.end(), isAscii);
    if (first == bytes.end()) return std::string(bytes);  // still ASCII, which reads alike in both
    // Judged by the first non-ASCII sequence alone: C3 A9 keeps UTF-8, a lone E9 picks
    // Windows-1252; later bad bytes fall back byte by byte in appendUtf8.
    const bool utf8 = utf8::find_invalid(first, bytes.end()) != first;
    decoding.encoding = utf8 ? Encoding::Utf8 : Encoding::Windows1252;
    decoding.decided = true;
    if (!utf8) {
      appendWindows1252(out, bytes);
      return out;
    }
  }
  appendUtf8(out, bytes);
  return out;
}

CannotEncode::CannotEncode(char32_t c, std::string t)
    : std::runtime_error("a character its encoding has no bytes for"), character(c), text(std::move(t)) {}

std::string encode(std::string_view text, Encoding encoding) {
  // UTF-8 text is returned as given, with no check.
  if (encoding == Encoding::Utf8) return std::string(text);
  std::string out;
  out.reserve(text.size() * unitSize(encoding));
  auto at = text.begin();
  while (at != text.end()) {
    const auto start = at;
    // utf8::next moves at past one character, so start to at are its own bytes, kept for
    // CannotEncode.
    const char32_t c = utf8::next(at, text.end());
    switch (encoding) {
      case Encoding::Windows1252: {
        // Code points 0x80 to 0x9F are written only when the table holds them, so U+0081 writes
        // 0x81 while U+0080 throws CannotEncode.
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
          out += static_cast<char>(c);
          break;
        }
        const auto high = std::find(kWindows1252High.begin(), kWindows1252High.end(), c);
        if (high == kWindows1252High.end()) throw CannotEncode(c, std::string(start, at));
        // The table index is the byte's offset from 0x80: U+20AC at index 0 writes 0x80.
        out += static_cast<char>(0x80 + (high - kWindows1252High.begin()));
        break;
      }
      case Encoding::Utf16LittleEndian:
      case Encoding::Utf16BigEndian: {
        std::u16string units;
        if (c < 0x10000) {
          units += static_cast<char16_t>(c);
        } else {
          // The inverse of appendUtf16: U+1F600 gives D83D then DE00.
          units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
          units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        for (char16_t u : units) {
          const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
          if (encoding == Encoding::Utf16LittleEndian) {
            out += low;
            out += high;
          } else {
            out += high;
            out += low;
          }
        }
        break;
      }
      // Never reached, since UTF-8 returns at the top.
      case Encoding::Utf8:
        break;
    }
  }
  return out;
}

}  // namespace milvane::runlog
