/*
 * Prompts for a key with typing hidden, loads it into the editor's key state, and uses that state
 * to cipher file bytes and the temporary file. The flags from set_key steer the later steps:
 * crflag decides which files are deciphered on reading, and xflag whether init enciphers the
 * temporary file.
 */
#include "ed/keys.h"

#include "ed/address.h"
#include "platform/hidden_typing.h"

namespace velmora::ed {
namespace {

void getkey(Editor& editor, CryptKey& keybuf) {
  const IgnoredSignal interrupt(SIGINT);
  const HiddenTyping hidden(STDIN_FILENO, HiddenTyping::TypedAhead::Kept);
  editor.display.write(text_of(Error::EnterKey));
  std::size_t length = 0;
  // Bytes beyond the key's size are read and dropped, so that they are not left over to be obeyed
  // as commands.
  for (int c = 0; (c = editor.input.next_byte()) != '\n' && c != kEndOfInput;) {
    if (length < keybuf.bytes.size()) keybuf.bytes[length++] = static_cast<char>(c);
  }
  editor.input.give_back();  // which wipes its copy
  editor.display.write("\n");
}

}  // namespace

bool set_key(Editor& editor, Decipher crflag) {
  CryptKey keybuf;
  getkey(editor, keybuf);
  Keys& keys = editor.keys;
  const KeyResult result = keys.perm.run_setkey(keybuf);
  keys.crflag = result == KeyResult::Set ? crflag : Decipher::Never;
  // An empty key is not a failure: crflag becomes Never, yet xflag becomes true, so init still
  // enciphers the temporary file.
  keys.xflag = result != KeyResult::Failed;
  return keys.xflag;
}

void change_key(Editor& editor) {
  setnoaddr(editor);
  newline(editor);
  const Decipher crflag = editor.current.cmd_c == 'C' ? Decipher::Always : Decipher::IfEnciphered;
  if (!set_key(editor, crflag)) error(Error::NoEncryption);
}

void init(Editor& editor) {
  editor.buffer.init();
  if (editor.keys.xflag && !editor.buffer.temp_file().encipher()) {
    editor.display.write(labelled_text_of(Error::TempFileNotEncrypted));
  }
}

void apply_key(Keys& keys, std::int64_t offset, std::span<char> bytes) {
  if (!keys.perm.run_crypt(static_cast<std::uint64_t>(offset), bytes)) {
    error(Error::EncryptionFailed);
  }
}

}  // namespace velmora::ed
