// Turns the pieces of a script into records. Blocks, labels and the last expression carry over
// from piece to piece. A mistake is reported and ends the command.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sed/outputs.h"
#include "sed/script.h"
#include "sed/script_line.h"
#include "sed/source.h"

namespace velmora::sed {

class Compiler {
 public:
  // The files of w commands are opened in `outputs` as they are met.
  explicit Compiler(Outputs& outputs) : outputs_(outputs) {}

  void set_nflag() { script_.nflag = true; }
  void set_gflag() { gflag_ = true; }  // for the pieces still to come

  void compile_script(Source source);

  // After the last piece.
  Script finish();

 private:
  struct Label {
    std::string name;
    std::optional<std::size_t> record = {};
    std::vector<std::size_t> branches = {};
  };

  void compile_line(ScriptLine line);
  void compile_command(ScriptLine& line);
  void compile_addresses(ScriptLine& line, Record& record);
  Address compile_address(ScriptLine& line);
  Regex* compile_re(ScriptLine& line, std::string_view delimiter);
  void compile_operands(ScriptLine& line, Record& record);
  void compile_substitution(ScriptLine& line, Record& record);
  Writer* compile_output(ScriptLine& line, std::string_view cannot_open);
  void add(const ScriptLine& line, Record record, std::string_view too_many);
  void open_block(const ScriptLine& line, Record record);
  void close_block(ScriptLine& line);
  void define_label(ScriptLine& line);
  Label& find_label(ScriptLine& line);
  void resolve_labels();

  Outputs& outputs_;
  Script script_;
  std::vector<Label> labels_ = std::vector<Label>(1);  // the first, nameless, is the script's end
  std::vector<std::size_t> open_blocks_;
  std::size_t line_numbers_ = 0;
  bool gflag_ = false;
};

}  // namespace velmora::sed
