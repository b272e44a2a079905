// Text read the way the programs' INPUT # and LINE INPUT # read a file, from text in
// memory: the same rules as runtime::File (items separated by blanks, commas and line
// ends; a Ctrl-Z ends the text), for readers that have the whole file at hand.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace formats {

// Why a text is not what its reader expects; `what()` is the reason in words.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The text ends before the item that is read.
class EndOfText : public FormatError {
 public:
  EndOfText() : FormatError("ends early") {}
};
// An item read as a number is not one.
class NotANumber : public FormatError {
 public:
  NotANumber() : FormatError("holds text where a number belongs") {}
};

// What a format reader takes its items from: runtime::File in the programs, TextItems
// on the host. A source that cannot give an item throws (or ends the program).
class ItemSource {
 public:
  virtual ~ItemSource() = default;
  // LINE INPUT #: the next line without its end.
  virtual std::string Line() = 0;
  // INPUT # into a number.
  virtual double Number() = 0;
};

class TextItems : public ItemSource {
 public:
  explicit TextItems(std::string_view text);

  // LINE INPUT #; EndOfText at the end of the text.
  std::string Line() override;
  // INPUT # into a number: an empty item is 0. EndOfText at the end, NotANumber for an
  // item that val() does not read whole.
  double Number() override;
  // INPUT # into a string: leading blanks skipped; a quoted item ends at its quote,
  // others at a comma or the line end. EndOfText at the end.
  std::string String();
  // EOF.
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  void SkipSeparator();  // at most one comma or one line end (CR LF, CR or LF)
  void NeedMore() const;

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace formats
