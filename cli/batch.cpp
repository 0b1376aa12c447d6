#include "cli/batch.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace milvane::cli {

void appendField(std::string& out, std::string_view text, char delimiter) {
  bool quote = !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                                 text.back() == '\t');
  for (char c : text) {
    if (c == delimiter || c == '"' || c == '\r' || c == '\n') {
      quote = true;
      break;
    }
  }
  if (!quote) {
    out.append(text);
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

namespace {

constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

// libcsv trims blanks around unquoted fields unless told that nothing is a
// blank; here a cell is taken exactly as written.
int noBlanks(unsigned char) { return 0; }

}  // namespace

// Output text written through a pointer: room for a whole row is made
// first, then its pieces are copied without a length check each.
class Output {
 public:
  // Room for n more bytes after the text; what was written is kept.
  char* reserve(std::size_t n) {
    if (capacity_ - size_ < n) {
      const std::size_t capacity = std::max(2 * capacity_, size_ + n);
      auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
      if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
      data_ = std::move(bigger);
      capacity_ = capacity;
    }
    return data_.get() + size_;
  }
  // Ends a write at end, a pointer into the room reserve made.
  void commit(char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
  std::string_view text() const { return {data_.get(), size_}; }
  std::size_t size() const { return size_; }
  void clear() { size_ = 0; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Copies a short text the way short texts are copied best: in two
// overlapping words instead of a call to memcpy.
inline char* put(char* to, std::string_view text) {
  const char* from = text.data();
  const std::size_t n = text.size();
  if (n >= 8 && n <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  } else {
    std::memcpy(to, from, n);
  }
  return to + n;
}

// The bytes that make a cell need quotes in the output (the delimiter, a
// quote, a line end): looked up one by one in a short text, eight (or
// four) bytes at a time in a long one, where a word holds one of them when
// the word XOR that byte repeated has a zero byte.
class Specials {
 public:
  explicit Specials(std::array<unsigned char, 4> bytes) : bytes_(bytes) {
    for (unsigned char b : bytes) table_[b] = true;
  }

  bool inShort(std::string_view text) const {
    bool found = false;
    for (char c : text) found |= table_[static_cast<unsigned char>(c)];
    return found;
  }

  bool in(std::string_view text) const {
    const char* p = text.data();
    std::size_t n = text.size();
    if (n >= 8) {
      for (; n > 8; n -= 8, p += 8)
        if (in64(load<std::uint64_t>(p))) return true;
      return in64(load<std::uint64_t>(p + n - 8));
    }
    if (n >= 4) return in32(load<std::uint32_t>(p)) || in32(load<std::uint32_t>(p + n - 4));
    for (std::size_t i = 0; i < n; ++i)
      for (unsigned char b : bytes_)
        if (static_cast<unsigned char>(p[i]) == b) return true;
    return false;
  }

 private:
  template <typename W>
  static W load(const char* p) {
    W w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  template <typename W>
  bool inWord(W w) const {
    constexpr W ones = static_cast<W>(~W{0}) / 0xFF;  // 0x0101...
    W found = 0;
    for (unsigned char b : bytes_) {
      const W x = w ^ static_cast<W>(ones * b);
      found |= (x - ones) & ~x & static_cast<W>(ones * 0x80);
    }
    return found != 0;
  }
  bool in64(std::uint64_t w) const { return inWord(w); }
  bool in32(std::uint32_t w) const { return inWord(w); }

  std::array<unsigned char, 4> bytes_;
  std::array<bool, 256> table_{};
};

// Records as split from the input, waiting to be calculated, and then the
// output they gave, waiting to be handed to the caller.
struct Batch {
  // The records: their cells' bytes one after the other, each followed by
  // one separator byte, and for each record where its first cell starts in
  // bounds and how many cells it had; cell k of a record (of those within
  // the header's width) is bytes[bounds[b + k], bounds[b + k + 1] - 1), a
  // zero byte after each cell. The reading thread also writes
  // the start of each output row, the tool's input columns, into prefixes:
  // the record's ends at prefixEnd, the one before it where the previous
  // record's ends.
  struct Record {
    std::size_t firstBound;
    std::size_t cells;
    std::size_t prefixEnd;
  };
  std::size_t firstRow = 0;  // the row number of records[0]
  Output bytes;
  std::vector<std::size_t> bounds;
  std::vector<Record> records;
  Output prefixes;

  // The output: the rows, and the rows with a message for the report.
  struct Report {
    std::size_t row;
    std::string_view column;
    std::string message;
  };
  Output out;
  std::vector<Report> reports;
  std::exception_ptr failure;  // of its calculation, handed on to the caller

  void clear() {
    bytes.clear();
    bounds.clear();
    records.clear();
    prefixes.clear();
    out.clear();
    reports.clear();
    failure = nullptr;
  }
};

// A batch is handed on when it holds this many records or bytes: large
// enough that the hand-off costs nothing per row, small enough that the
// batches in flight stay a few hundred KiB.
constexpr std::size_t kBatchRecords = 512;
constexpr std::size_t kBatchBytes = 64 * 1024;
// Batches in flight when pipelined: one being filled, the rest being
// calculated or waiting for either side.
constexpr std::size_t kBatchesInFlight = 4;

struct BatchReader::State {
  const Tool& tool;
  BatchOptions options;
  std::string& out;
  RowReport report;

  csv_parser parser{};
  bool parserReady = false;
  std::optional<CommandError> error;

  std::size_t records = 0;
  std::size_t rowsWithMessage = 0;

  // The header: for each tool column (0..inputs-1 an input, inputs the
  // option column) the header cell that holds it, or kNoColumn. Set on the
  // reading thread before the first batch is handed on, then only read.
  bool haveHeader = false;
  std::size_t headerCount = 0;
  std::vector<std::size_t> cellOfColumn;
  std::vector<std::string> startTexts;  // per input column, when it has one
  // Worked out once from the header: the input column of each field of the
  // required-field list, and the result column of each result box.
  std::array<std::size_t, 8> columnOfField{};
  std::array<std::size_t, 4> columnOfResult{};
  // Bytes that make a cell need quotes in the output.
  Specials special;

  // The record being read goes into batches[filling]. Pipelined, the
  // batches form a ring: [drained, dispatched) are handed on, in the order
  // they were read; of those, [claimed, dispatched) wait to be calculated,
  // and a batch is done once calculated. dispatched % size is being
  // filled. The counters only grow; the mutex guards claimed, dispatched,
  // done and stopping.
  std::array<Batch, kBatchesInFlight> batches;
  std::array<bool, kBatchesInFlight> done{};
  std::size_t cellCount = 0;    // cells of the record being read
  std::size_t recordBound = 0;  // where its first cell starts in bounds
  std::size_t drained = 0, claimed = 0, dispatched = 0;
  std::mutex mutex;
  std::condition_variable workToDo, workDone;
  bool stopping = false;
  std::thread worker;

  State(const Tool& t, const BatchOptions& o, std::string& sink, RowReport r)
      : tool(t),
        options(o),
        out(sink),
        report(std::move(r)),
        special({static_cast<unsigned char>(options.delimiter), '"', '\r', '\n'}) {}

  ~State() {
    if (worker.joinable()) {
      {
        std::lock_guard lock(mutex);
        stopping = true;
      }
      workToDo.notify_one();
      worker.join();
    }
  }

  Batch& filling() { return batches[dispatched % batches.size()]; }

  // ---- Splitting, by libcsv.

  void parse(std::string_view bytes) {
    if (error || bytes.empty()) return;
    const std::size_t parsed = csv_parse(&parser, bytes.data(), bytes.size(), onField, onRecord, this);
    if (parsed != bytes.size() && !error) throw std::bad_alloc();  // the only failure outside strict mode
  }

  // The input ends: a last line without its line end is a record.
  void parseEnd() {
    if (csv_fini(&parser, onField, onRecord, this) != 0) throw std::bad_alloc();
  }

  static void onField(void* data, std::size_t size, void* self) {
    static_cast<State*>(self)->field(static_cast<const char*>(data), data ? size : 0);
  }
  static void onRecord(int, void* self) { static_cast<State*>(self)->record(); }

  void field(const char* data, std::size_t size) {
    if (error) return;
    if (!haveHeader) {
      headerCell(std::string_view(data, size));
    } else {
      Batch& b = filling();
      if (cellCount == 0) startRecord(b);
      if (cellCount < headerCount) {
        char* to = put(b.bytes.reserve(size + 1), std::string_view(data, size));
        *to++ = '\0';
        b.bytes.commit(to);
        b.bounds.push_back(b.bytes.size());
      }
    }
    ++cellCount;
  }

  void record() {
    if (error) return;
    if (!haveHeader) {
      ++records;
      cellCount = 0;
      readHeader();
      return;
    }
    if (cellCount == 0) startRecord(filling());  // libcsv gives every record a field; this holds if not
    endRecord();
  }

  // The record read into the batch being filled is complete.
  void endRecord() {
    if (error) return;
    ++records;
    Batch& b = filling();
    if (b.records.empty()) b.firstRow = records;
    b.records.push_back({recordBound, cellCount, 0});
    writeInputs(b, b.records.back());
    cellCount = 0;
    if (b.records.size() >= kBatchRecords || b.bytes.size() >= kBatchBytes) dispatch();
  }

  void startRecord(Batch& b) {
    recordBound = b.bounds.size();
    b.bounds.push_back(b.bytes.size());
  }

  std::string_view columnName(std::size_t column) const {
    return column < tool.inputs.size() ? tool.inputs[column].name : tool.option->name;
  }

  // Each header cell is checked as it arrives, so a header that is no
  // header (a file of something else) fails at its first wrong cell instead
  // of being held in memory to its end.
  void headerCell(std::string_view name) {
    const std::size_t columns = tool.inputColumnCount();
    if (cellOfColumn.empty()) cellOfColumn.assign(columns, kNoColumn);
    const std::size_t i = headerCount++;
    // A spreadsheet's UTF-8 byte order mark is no part of the first name.
    if (i == 0 && name.starts_with("\xEF\xBB\xBF")) name.remove_prefix(3);
    std::size_t column = kNoColumn;
    for (std::size_t c = 0; c < columns; ++c)
      if (columnName(c) == name) column = c;
    if (column == kNoColumn) {
      fail("row 1, column " + std::to_string(i + 1) + ": \"" + std::string(name) + "\" is no input of " +
           std::string(tool.command));
    } else if (cellOfColumn[column] != kNoColumn) {
      fail("row 1, column " + std::to_string(i + 1) + ": \"" + std::string(name) + "\" appears twice");
    } else {
      cellOfColumn[column] = i;
    }
  }

  void readHeader() {
    startTexts.assign(tool.inputs.size(), std::string());
    for (std::size_t c = 0; c < tool.inputs.size(); ++c) {
      const std::optional<std::string> start = tool.startText(tool.inputs[c], options.locale);
      if (start) {
        startTexts[c] = *start;
      } else if (cellOfColumn[c] == kNoColumn) {
        fail("row 1: the header has no column \"" + std::string(tool.inputs[c].name) + "\"");
        return;
      }
    }
    const forms::ToolTexts& texts = *tool.texts;
    for (std::size_t i = 0; i < texts.inputs.size(); ++i)
      for (std::size_t c = 0; c < tool.inputs.size(); ++c)
        if (tool.inputs[c].box == texts.inputs[i]) columnOfField[i] = c;
    for (std::size_t k = 0; k < texts.results.size(); ++k)
      for (std::size_t r = 0; r < tool.results.size(); ++r)
        if (tool.results[r].box == texts.results[k]) columnOfResult[k] = r;
    haveHeader = true;
    writeHeader();
  }

  void fail(std::string message) { error.emplace(message); }

  void writeHeader() {
    const char d = options.delimiter;
    for (std::size_t c = 0; c < tool.inputColumnCount(); ++c) {
      appendField(out, columnName(c), d);
      out += d;
    }
    for (const ResultColumn& r : tool.results) {
      appendField(out, r.name, d);
      out += d;
    }
    out.append("message");
    out += '\n';
  }

  // ---- Handing batches on (reading thread).

  // The batch being filled is complete: calculate it now or hand it to the
  // worker, and make the next one ready to fill. Only between records: the
  // cells of a record are never split between two batches.
  void dispatch() {
    if (filling().records.empty() || cellCount != 0) return;
    if (!options.pipelined) {
      calculate(filling());
      drain(filling());
      return;
    }
    if (!worker.joinable()) worker = std::thread([this] { work(); });
    {
      std::lock_guard lock(mutex);
      ++dispatched;
    }
    workToDo.notify_one();
    // When the worker is behind by more than this batch, this thread takes
    // the oldest waiting one itself: the two share the calculation.
    for (;;) {
      std::size_t mine;
      {
        std::lock_guard lock(mutex);
        if (dispatched - claimed < 2) break;
        mine = claimed++;
      }
      calculateClaimed(mine);
    }
    // The next batch to fill must be drained first.
    if (dispatched - drained == batches.size()) waitAndDrainOne();
    drainReady();
  }

  // Hands the done batches to the caller, in order, without waiting.
  void drainReady() {
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (drained == dispatched || !done[drained % batches.size()]) return;
      }
      drainNext();
    }
  }

  void waitAndDrainOne() {
    {
      std::unique_lock lock(mutex);
      workDone.wait(lock, [this] { return done[drained % batches.size()]; });
    }
    drainNext();
  }

  void drainNext() {
    const std::size_t slot = drained % batches.size();
    Batch& b = batches[slot];
    ++drained;
    if (b.failure) std::rethrow_exception(b.failure);
    drain(b);
    std::lock_guard lock(mutex);
    done[slot] = false;
  }

  // Everything read is calculated and handed to the caller.
  void flush() {
    dispatch();
    if (!options.pipelined) return;
    while (drained < dispatched) waitAndDrainOne();
  }

  void drain(Batch& b) {
    out.append(b.out.text());
    for (const Batch::Report& r : b.reports) {
      ++rowsWithMessage;
      if (report) report(r.row, r.column, r.message);
    }
    b.clear();
  }

  // Calculates a batch this thread has claimed and marks it done; a failure
  // is kept with the batch, for the caller to meet when it gets there.
  void calculateClaimed(std::size_t index) {
    Batch& b = batches[index % batches.size()];
    try {
      calculate(b);
    } catch (...) {
      b.failure = std::current_exception();
    }
    {
      std::lock_guard lock(mutex);
      done[index % batches.size()] = true;
    }
    workDone.notify_one();
  }

  // The worker: claims and calculates the waiting batches, oldest first.
  void work() {
    for (;;) {
      std::size_t next;
      {
        std::unique_lock lock(mutex);
        workToDo.wait(lock, [this] { return stopping || claimed < dispatched; });
        if (stopping) return;
        next = claimed++;
      }
      calculateClaimed(next);
    }
  }

  // ---- Calculating (the worker, or the reading thread when not pipelined).
  // Reads only the header's settings and the batch itself.

  void calculate(Batch& b) {
    for (std::size_t i = 0; i < b.records.size(); ++i) row(b, i);
  }

  // The text of a tool column in a record: its cell, an empty field for a
  // cell the record lacks, or the start value of a column the header lacks.
  std::string_view textOf(const Batch& b, const Batch::Record& r, std::size_t column) const {
    const std::size_t cell = cellOfColumn[column];
    if (cell == kNoColumn) {
      if (column < tool.inputs.size()) return startTexts[column];
      return tool.option->first;
    }
    if (cell >= r.cells) return {};
    const std::size_t begin = b.bounds[r.firstBound + cell];
    return std::string_view(b.bytes.text().data() + begin, b.bounds[r.firstBound + cell + 1] - 1 - begin);
  }

  // The most a cell can take once written: every byte a doubled quote,
  // the two quotes around and the delimiter.
  static std::size_t room(std::string_view text) { return 2 * text.size() + 3; }

  // appendField, then the delimiter. plain: the text is known to hold no
  // special byte.
  char* cell(char* to, std::string_view text, bool plain = false) const {
    const bool quote = !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                                         text.back() == '\t' || (!plain && special.inShort(text)));
    if (quote) {
      *to++ = '"';
      for (char c : text) {
        if (c == '"') *to++ = '"';
        *to++ = c;
      }
      *to++ = '"';
    } else {
      to = put(to, text);
    }
    *to++ = options.delimiter;
    return to;
  }

  // The input columns of the record's output row, each with its delimiter.
  // On the reading thread, which has less to do than the calculating one.
  void writeInputs(Batch& b, Batch::Record& r) const {
    const std::size_t held = std::min(r.cells, headerCount);
    const std::size_t begin = b.bounds[r.firstBound];
    const std::string_view cells(b.bytes.text().data() + begin, b.bounds[r.firstBound + held] - begin);
    std::size_t bound = 0;
    for (std::size_t c = 0; c < tool.inputColumnCount(); ++c) bound += room(textOf(b, r, c));
    char* to = b.prefixes.reserve(bound);
    // The cells, one after the other with zero bytes between, are looked at
    // all at once for a byte that needs quotes.
    const bool cellsPlain = !special.in(cells);
    for (std::size_t c = 0; c < tool.inputColumnCount(); ++c)
      to = cell(to, textOf(b, r, c), cellsPlain && cellOfColumn[c] != kNoColumn);
    b.prefixes.commit(to);
    r.prefixEnd = b.prefixes.size();
  }

  // The window's calculation on the record's cells.
  forms::Outcome calculate(const Batch& b, const Batch::Record& r, bool firstOption) const {
    const forms::ToolTexts& texts = *tool.texts;
    std::array<std::string_view, 8> fields{};
    for (std::size_t i = 0; i < texts.inputs.size(); ++i) fields[i] = textOf(b, r, columnOfField[i]);
    return texts.calculate(std::span(fields.data(), texts.inputs.size()), firstOption, options.locale);
  }

  void row(Batch& b, std::size_t index) const {
    const Batch::Record& r = b.records[index];

    std::string ownMessage;  // a message of the command line's own
    std::string_view column;
    bool firstOption = true;
    if (r.cells > headerCount) {
      ownMessage = "the row has " + std::to_string(r.cells) + " cells, the header " + std::to_string(headerCount);
    } else if (tool.option) {
      // An empty cell leaves the option the window starts with.
      const std::string_view word = textOf(b, r, tool.inputs.size());
      if (word == tool.option->second) {
        firstOption = false;
      } else if (!word.empty() && word != tool.option->first) {
        column = tool.option->name;
        ownMessage = std::string(tool.option->name) + " must be " + std::string(tool.option->first) + " or " +
                     std::string(tool.option->second);
      }
    }
    const forms::Outcome outcome = ownMessage.empty() ? calculate(b, r, firstOption) : forms::Outcome{};
    if (outcome.field) column = tool.inputs[columnOfField[*outcome.field]].name;
    const std::string_view message = ownMessage.empty() ? outcome.messageText : std::string_view(ownMessage);

    std::array<std::string_view, 4> results{};
    for (const forms::Outcome::Write& w : outcome.written()) results[columnOfResult[w.result]] = w.text;
    const std::size_t prefixBegin = index == 0 ? 0 : b.records[index - 1].prefixEnd;
    const std::string_view prefix = b.prefixes.text().substr(prefixBegin, r.prefixEnd - prefixBegin);
    std::size_t bound = prefix.size() + room(message) + 1;
    for (std::size_t c = 0; c < tool.results.size(); ++c) bound += room(results[c]);
    char* to = b.out.reserve(bound);
    to = put(to, prefix);
    for (std::size_t c = 0; c < tool.results.size(); ++c) to = cell(to, results[c]);
    to = cell(to, message) - 1;  // the last cell has no delimiter after it
    // Rows end in a line feed, as Unix tools expect; readers of RFC 4180
    // take it as well as CRLF.
    *to++ = '\n';
    b.out.commit(to);

    if (!message.empty()) b.reports.push_back({b.firstRow + index, column, std::string(message)});
  }
};

BatchReader::BatchReader(const Tool& tool, const BatchOptions& options, std::string& out, RowReport report)
    : state_(std::make_unique<State>(tool, options, out, std::move(report))) {
  if (csv_init(&state_->parser, 0) != 0) throw std::bad_alloc();
  state_->parserReady = true;
  csv_set_delim(&state_->parser, static_cast<unsigned char>(options.delimiter));
  csv_set_space_func(&state_->parser, noBlanks);
}

BatchReader::~BatchReader() {
  if (state_->parserReady) csv_free(&state_->parser);
}

void BatchReader::feed(std::string_view bytes) {
  if (state_->error) throw *state_->error;
  state_->parse(bytes);
  if (state_->error) throw *state_->error;
  // A stream may pause here: what is read is calculated now or on its way.
  state_->dispatch();
}

void BatchReader::finish() {
  if (state_->error) throw *state_->error;
  state_->parseEnd();
  if (state_->error) throw *state_->error;
  if (!state_->haveHeader) throw CommandError("the input has no header row naming its columns");
  state_->flush();
}

std::size_t BatchReader::records() const { return state_->records; }
std::size_t BatchReader::rowsWithMessage() const { return state_->rowsWithMessage; }

}  // namespace milvane::cli
