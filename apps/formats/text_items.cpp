// INPUT # and LINE INPUT # over text in memory.
#include "formats/text_items.h"

#include "runtime/number.h"

namespace formats {
namespace {

constexpr char kCtrlZ = 0x1A;

bool Blank(char c) { return c == ' ' || c == '\t'; }
bool LineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// Without a Ctrl-Z, find() gives npos and substr() keeps everything. Only a view is held, so the
// caller's text must outlive this object.
TextItems::TextItems(std::string_view text) : text_(text.substr(0, text.find(kCtrlZ))) {}

void TextItems::NeedMore() const {
  if (AtEnd()) throw EndOfText();
}

void TextItems::SkipSeparator() {
  // Skipping just one comma is what makes an empty item: in "1,,2" the first call stops at the
  // second comma, the next call finds an empty item there and returns 0, the third returns 2.
  if (At(pos_) == ',' || At(pos_) == '\n') {
    ++pos_;
  } else if (At(pos_) == '\r') {
    pos_ += At(pos_ + 1) == '\n' ? 2 : 1;
  }
}

std::string TextItems::Line() {
  NeedMore();
  const size_t start = pos_;
  while (pos_ < text_.size() && !LineEnd(text_[pos_])) ++pos_;
  std::string line(text_.substr(start, pos_ - start));
  if (At(pos_) == '\r' && At(pos_ + 1) == '\n') pos_ += 2;
  else if (!AtEnd()) ++pos_;  // CR or LF alone
  return line;
}

double TextItems::Number() {
  while (Blank(At(pos_)) || LineEnd(At(pos_))) ++pos_;
  // Checked after the skipping, so a text with only blanks and line ends left counts as ended.
  NeedMore();
  const size_t start = pos_;
  while (pos_ < text_.size() && !Blank(text_[pos_]) && !LineEnd(text_[pos_]) && text_[pos_] != ',') ++pos_;
  const std::string_view item = text_.substr(start, pos_ - start);
  while (Blank(At(pos_))) ++pos_;
  SkipSeparator();
  // The position is already past the item here, so after a NotANumber the next call goes on with
  // the following item.
  if (runtime::numeral_length(item) != item.size()) throw NotANumber();
  return runtime::val(item);
}

// Unlike Number(), this does not skip line ends: an empty line gives an empty string.
std::string TextItems::String() {
  while (Blank(At(pos_))) ++pos_;
  NeedMore();
  std::string item;
  // Commas inside the quotes belong to the item; a missing closing quote ends it at the line end.
  if (At(pos_) == '"') {
    const size_t start = ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"' && !LineEnd(text_[pos_])) ++pos_;
    item = text_.substr(start, pos_ - start);
    if (At(pos_) == '"') ++pos_;
    while (Blank(At(pos_))) ++pos_;
  } else {
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !LineEnd(text_[pos_])) ++pos_;
    item = text_.substr(start, pos_ - start);
  }
  SkipSeparator();
  return item;
}

}  // namespace formats
