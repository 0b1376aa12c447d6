#pragma once
// The characters of a log, whatever a spreadsheet saved it in. A log is
// UTF-8 (with or without a byte order mark), UTF-16 with its byte order
// mark (Excel's "Unicode text"), or Windows-1252 (Excel's "CSV" on a
// Western European Windows). Without a byte order mark the first character
// past ASCII decides: a UTF-8 sequence makes the log UTF-8, anything else
// Windows-1252. A byte of a UTF-8 log that is no UTF-8 is still the
// Windows-1252 character it would be, so nothing read turns into a
// replacement character.
//
// Text is cut only after a line end ('\r' or '\n', as one unit of the
// encoding): each piece then holds whole characters, and the bytes of a
// record are the bytes of its pieces.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace milvane::runlog {

enum class Encoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Windows1252 };

// The name a message gives an encoding: "UTF-8", "UTF-16", "Windows-1252".
std::string_view nameOf(Encoding encoding);

// The encoding told by a byte order mark at the start of bytes, and the
// mark's length; nothing when there is none (or too few bytes to tell:
// fewer than 3 that may still begin one).
struct ByteOrderMark {
  Encoding encoding;
  std::size_t length;
};
std::optional<ByteOrderMark> byteOrderMarkOf(std::string_view bytes);
// The mark written before a log in an encoding that had one.
std::string_view byteOrderMark(Encoding encoding);

// How long a line end (one unit of '\r' or '\n') is in the encoding.
std::size_t unitSize(Encoding encoding);

// The end of the first piece of bytes: just past its first line end, or
// npos when the bytes hold no whole line yet.
std::size_t pieceEnd(std::string_view bytes, Encoding encoding);

// A text of a log's whole characters in UTF-8. For a log not yet decided
// between UTF-8 and Windows-1252 (Utf8 with decided false), the first
// character past ASCII decides it, and the encoding comes back changed.
struct Decoding {
  Encoding encoding = Encoding::Utf8;
  bool decided = false;  // UTF-8 or Windows-1252 known (always for UTF-16)
};
std::string decode(std::string_view bytes, Decoding& decoding);

// A character the encoding has no bytes for: U+2713 in a Windows-1252 log.
class CannotEncode : public std::runtime_error {
 public:
  CannotEncode(char32_t character, std::string text);
  char32_t character;
  std::string text;  // the character in UTF-8
};

// UTF-8 text in the encoding. CannotEncode for a character it lacks.
std::string encode(std::string_view text, Encoding encoding);

}  // namespace milvane::runlog
