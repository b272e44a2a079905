// The text number format and VAL.
#include <gtest/gtest.h>

#include <cmath>

#include "dospc/machine.h"
#include "runtime/number.h"

namespace {

using runtime::number_text;

// Checks the conversions between numbers and text that the BASIC file formats depend on, and the
// rounding to integers. Output puts a blank where a minus sign would stand; input is judged both
// by its value and by how many characters the numeral used. Most checks need no machine, but the
// Overflow cases do, because that error is shown on the emulated screen before ProgramExit is
// thrown.
TEST(NumberText, IntegersAndSingles) {
  EXPECT_EQ(number_text(15), " 15");
  EXPECT_EQ(number_text(-3), "-3");
  EXPECT_EQ(number_text(0), " 0");
  EXPECT_EQ(number_text(int16_t(-32768)), "-32768");
  EXPECT_EQ(number_text(2147483647L), " 2147483647");
  EXPECT_EQ(runtime::printed_number(45), " 45 ");  // a .CUR line, a .pm2 size line
  EXPECT_EQ(runtime::printed_number(-1), "-1 ");

  // Singles show at most seven significant digits: 1234567 still fits, while 12345678 is rounded
  // to 1.234568E+07. The zero before a decimal point is dropped, and negative zero loses its sign.
  struct Case {
    float v;
    const char* text;
  } singles[] = {
      {0.0f, " 0"},           {255.0f, " 255"},           {15.0f, " 15"},
      {-3.0f, "-3"},          {0.5f, " .5"},              {-0.25f, "-.25"},
      {1.5f, " 1.5"},         {100.0f, " 100"},           {1234567.0f, " 1234567"},
      {12345678.0f, " 1.234568E+07"},                     {1e7f, " 1E+07"},
      {3.14159265f, " 3.141593"},                         {0.1f, " .1"},
      {0.001f, " .001"},      {1.5e-10f, " 1.5E-10"},     {-2.5e20f, "-2.5E+20"},
      {-0.0f, " 0"},
  };
  for (const auto& c : singles) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(number_text(c.v), c.text);
  }
  // A double is written as a single, as the programs' single-precision variables are.
  EXPECT_EQ(number_text(37.0), " 37");
}

TEST(Val, DecimalNumeralRules) {
  // `length` counts the characters used up, including skipped blanks: " 1 2 3" gives 123 from 6. A
  // second point ends the numeral, so "1.2.3" stops after 3. &HFFFF wraps to -1 as a 16-bit value,
  // whereas &H10000 needs more bits and stays 65536.
  struct Case {
    const char* text;
    double value;
    size_t length;
  } cases[] = {
      {"15", 15, 2},        {" 15", 15, 3},          {"-3", -3, 2},
      {"", 0, 0},           {"abc", 0, 0},           {"12abc", 12, 2},
      {" 1 2 3", 123, 6},   {"\t7\n", 7, 2},         {"+.5", 0.5, 3},
      {"1.5e2", 150, 5},    {"1.5D+2", 150, 6},      {"2E", 2, 2},
      {"1.2.3", 1.2, 3},    {"-", 0, 1},             {"100 ", 100, 3},
      {"&H1F", 31, 4},      {"&HFFFF", -1, 6},       {"&O17", 15, 4},
      {"&17", 15, 3},       {"&H10000", 65536, 7},
      // Palette-file fields: characters 1-3, 4-6 and 8-10 of an item.
      {"63 ", 63, 2},       {" 32", 32, 3},          {"05", 5, 2},
      {"5", 5, 1},          {"00 ", 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(runtime::val(c.text), c.value);
    EXPECT_EQ(runtime::numeral_length(c.text), c.length);
  }
  EXPECT_DOUBLE_EQ(runtime::val("12345678901234567890"), 12345678901234567890.0);
  // Too large an exponent gives infinity here, not a run-time error.
  EXPECT_TRUE(std::isinf(runtime::val("1E999")));
}

TEST(Val, RoundingToIntegers) {
  // Halves go to the even neighbour, so 2.5 becomes 2 but 3.5 becomes 4.
  EXPECT_EQ(runtime::cint(2.5), 2);
  EXPECT_EQ(runtime::cint(3.5), 4);
  EXPECT_EQ(runtime::cint(-2.5), -2);
  EXPECT_EQ(runtime::cint(10.49), 10);
  // The range is judged after rounding: 32767.4 still fits, while 32767.5 below rounds to 32768
  // and overflows.
  EXPECT_EQ(runtime::cint(32767.4), 32767);
  EXPECT_EQ(runtime::cint(-32768.4), -32768);
  EXPECT_EQ(runtime::clng(70000.5), 70000);

  dospc::Machine m{dospc::Settings{}};
  dospc::set_current_machine(&m);
  for (double v : {32767.5, -32769.0, 1e20, std::nan("")}) {
    SCOPED_TRACE(v);
    try {
      runtime::cint(v);
      ADD_FAILURE() << "no Overflow";
    } catch (const dospc::ProgramExit& e) {
      EXPECT_EQ(e.status, 1);
    }
  }
  EXPECT_NE(m.video_bios.text_screen_utf8().find("Overflow"), std::string::npos);
  // The pointer refers to the local `m`, so it is cleared before `m` is destroyed.
  dospc::set_current_machine(nullptr);
}

}  // namespace
