#pragma once
// Programs the toolkit starts (the gear tables' text editor, through
// xdg-open): found on PATH and started without a shell, with each argument
// as one argument (a path with blanks or an ampersand among them), then
// watched, not waited for.

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace milvane::formkit {

class ProgramStarter {
 public:
  // `failed` shows a program's failure text.
  explicit ProgramStarter(std::function<void(const std::string& failure)> failed);
  // A program still running is stopped without a word; what it started
  // (the editor that xdg-open started) is a process of its own and runs on.
  ~ProgramStarter();
  ProgramStarter(const ProgramStarter&) = delete;
  ProgramStarter& operator=(const ProgramStarter&) = delete;

  // Starts the program and returns at once. Where it is not found, `failure`
  // is shown before this returns; where it cannot start, or ends with an
  // error (a status other than 0, or killed), it is shown when that happens,
  // as an event of its own. Nothing else shows.
  void start(std::string_view program, const std::vector<std::string>& arguments, std::string failure);

  // The programs started whose end has not been taken in yet: until then
  // each one's process object holds its descriptors.
  int watched() const;

 private:
  std::function<void(const std::string&)> failed_;
  // Parent of the processes of the programs started and not yet ended.
  std::unique_ptr<QObject> programs_ = std::make_unique<QObject>();
};

}  // namespace milvane::formkit
