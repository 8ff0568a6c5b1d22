// What becomes of each character of tr's input.
#pragma once

#include "filters/tr/alphabet.h"

namespace velmora::tr {

struct Replacement {
  Code code = 0;          // 0 if the character is dropped
  bool squeezed = false;  // dropped if it is also the last one written
};

struct Translation {
  Ranges s1;
  Ranges s2;
  bool dflag = false;  // delete the characters of s1
  bool sflag = false;  // squeeze those of s2

  Replacement replace(Code code) const;
};

}  // namespace velmora::tr
