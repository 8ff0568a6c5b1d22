// The commands that add, remove and rearrange whole lines. Each reads what follows its letter.
#pragma once

#include "ed/editor.h"

namespace velmora::ed {

void append_text(Editor& editor);   // a
void change_lines(Editor& editor);  // c
void delete_lines(Editor& editor);  // d
void insert_text(Editor& editor);   // i
void join(Editor& editor);          // j
void mark_line(Editor& editor);     // k
void move_lines(Editor& editor);    // m
void copy_lines(Editor& editor);    // t
void undo(Editor& editor);          // u

}  // namespace velmora::ed
