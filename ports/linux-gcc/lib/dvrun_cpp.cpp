// C++ side of the harness runtime: result lines of services, tests,
// durations, exceptions and checks.
#include "dvrun_cpp.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct DvRunCpp::Tables {
    std::vector<std::string> lines;  // dimension sizes and failed elements
    std::vector<int> rows;           // dimensions whose first row has ended
};

DvRunCpp::Tables &DvRunCpp::tables()
{
    if (tables_ == nullptr)
        tables_ = new Tables;
    return *tables_;
}

DvRunCpp dravo_run;
char dvu_nonil_marker;
int J1, J2, J3, J4, J5, J6, J7, J8, J9, J10, J11, J12, J13, J14, J15, J16;
int I1, I2, I3, I4, I5, I6, I7, I8, I9, I10, I11, I12, I13, I14, I15, I16;

namespace {

// Keeps the texts made by CONCAT_STR_CPP alive over the calls of one check.
std::string concat_ring[8];
unsigned concat_next;

std::string quoted(const char *text, char quote)
{
    if (text == nullptr)
        return "NIL";
    std::string out(dvu_rio_quote(nullptr, 0, text, quote) + 1, '\0');
    dvu_rio_quote(&out[0], out.size(), text, quote);
    out.pop_back();
    return out;
}

std::string char_text(char c)
{
    const char text[2] = {c, 0};
    return c == 0 ? std::string("'\\000'") : quoted(text, '\'');
}

template <typename T>
std::string number_text(const char *format, T value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// A pointer in the hexadecimal form the report reads: digits, then "H",
// with a leading 0 when the first digit is a letter.
std::string pointer_text(const void *p)
{
    if (p == nullptr)
        return "NIL";
    const std::string digits =
        number_text("%lX", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
    return (digits[0] > '9' ? "0" : "") + digits + "H";
}

}  // namespace

// One check line: V<item> <value> RA=<T|F>, with the bounds when they were
// computed at run time. In table mode the check is one element of the
// table: a failed one is kept as an X line (its rank in the table, its
// value and its bounds) for the end of the table. In constant mode the
// value is also a part of the learned constant.
void DvRunCpp::check_line(int item, const char *value, bool correct, int bounds_computed,
                          const char *min, const char *max)
{
    if (constant_ != 0)
        dvu_rio_line("J%d %s", constant_, value);
    if (table_ != 0) {
        ++table_rank_;
        if (!correct) {
            table_bad_ = true;
            tables().lines.push_back("X" + std::to_string(table_rank_) + " " + value + " RA=F MI=" +
                                    min + " MA=" + max);
        }
        return;
    }
    if (bounds_computed)
        dvu_rio_line("V%d %s RA=%c MI=%s MA=%s", item, value, correct ? 'T' : 'F', min, max);
    else
        dvu_rio_line("V%d %s RA=%c", item, value, correct ? 'T' : 'F');
}

void DvRunCpp::INIT_CPP()
{
    NUM_OPERATION = 0;
    NUM_TEST = 0;
    chrono_start_ = 0;
    table_ = 0;
    table_rank_ = 0;
    table_bad_ = false;
    tables().lines.clear();
    tables().rows.clear();
    constant_ = 0;
}

void DvRunCpp::OPF_CPP(const char *path)
{
    dvu_rio_open(path);
}

void DvRunCpp::CLF_CPP(const char *)
{
    dvu_rio_close();
}

void DvRunCpp::DCL_OP_CPP(int item, const char *)
{
    dvu_rio_line("O%d", item);
}

void DvRunCpp::DCL_TST_CPP(int item, const char *)
{
    dvu_rio_line("T%d", item);
}

void DvRunCpp::DCL_FAC_REP_CPP(int item, long count)
{
    dvu_rio_line("R%d %ld", item, count);
}

void DvRunCpp::START_CHRONO_CPP()
{
    chrono_start_ = dvu_rio_clock_ns();
}

void DvRunCpp::STOP_CHRONO_CPP()
{
    // Unit digit 0: milliseconds, here with nanosecond resolution.
    const unsigned long long elapsed = dvu_rio_clock_ns() - chrono_start_;
    dvu_rio_line("D0 %llu.%06llu", elapsed / 1000000ull, elapsed % 1000000ull);
}

void DvRunCpp::EXCEP_CPP(int code)
{
    dvu_rio_line("W%d", code);
}

void DvRunCpp::EXCEP_CPP(int code, const char *name)
{
    dvu_rio_line("W%d %s", code, name);
}

void DvRunCpp::EDV_INTEGER_CPP(int bounds_computed, int show_only, long value, int item, int,
                               long min, long max)
{
    check_line(item, number_text("%ld", value).c_str(), show_only || (min <= value && value <= max),
               bounds_computed, number_text("%ld", min).c_str(), number_text("%ld", max).c_str());
}

void DvRunCpp::EDV_UNSIGNED_CPP(int bounds_computed, int show_only, unsigned long value,
                                int item, int, unsigned long min, unsigned long max)
{
    check_line(item, number_text("%lu", value).c_str(), show_only || (min <= value && value <= max),
               bounds_computed, number_text("%lu", min).c_str(), number_text("%lu", max).c_str());
}

void DvRunCpp::EDV_CHAR_CPP(int bounds_computed, int show_only, char value, int item, char min,
                            char max)
{
    check_line(item, char_text(value).c_str(), show_only || (min <= value && value <= max),
               bounds_computed, char_text(min).c_str(), char_text(max).c_str());
}

void DvRunCpp::EDV_FLOAT_CPP(int bounds_computed, int show_only, float value, int item,
                             float min, float max)
{
    check_line(item, number_text("%.9g", value).c_str(), show_only || (min <= value && value <= max),
               bounds_computed, number_text("%.9g", min).c_str(), number_text("%.9g", max).c_str());
}

void DvRunCpp::EDV_DOUBLE_CPP(int bounds_computed, int show_only, double value, int item,
                              double min, double max)
{
    check_line(item, number_text("%.17g", value).c_str(), show_only || (min <= value && value <= max),
               bounds_computed, number_text("%.17g", min).c_str(), number_text("%.17g", max).c_str());
}

void DvRunCpp::EDV_LONG_DOUBLE_CPP(int bounds_computed, int show_only, long double value,
                                   int item, long double min, long double max)
{
    check_line(item, number_text("%.21Lg", value).c_str(), show_only || (min <= value && value <= max),
               bounds_computed, number_text("%.21Lg", min).c_str(), number_text("%.21Lg", max).c_str());
}

void DvRunCpp::EDV_STR_CPP(int bounds_computed, int show_only, const char *value, int item,
                           const char *min, const char *max)
{
    bool correct = show_only != 0;
    if (!correct && value != nullptr && min != nullptr && max != nullptr)
        correct = std::strcmp(min, value) <= 0 && std::strcmp(value, max) <= 0;
    check_line(item, quoted(value, '"').c_str(), correct, bounds_computed,
               quoted(min, '"').c_str(), quoted(max, '"').c_str());
}

void DvRunCpp::EDV_POINTER_CPP(int bounds_computed, int show_only, void *value, int item,
                               void *expected)
{
    const bool correct = show_only || (expected == NONIL ? value != nullptr : value == expected);
    const std::string want = expected == NONIL ? std::string("NONIL") : pointer_text(expected);
    check_line(item, pointer_text(value).c_str(), correct, bounds_computed, want.c_str(),
               want.c_str());
}

void DvRunCpp::PTU_INTEGER_CPP(long value, int item, int)
{
    dvu_rio_line("N%d %ld", item, value);
}

void DvRunCpp::PTU_UNSIGNED_CPP(unsigned long value, int item, int)
{
    dvu_rio_line("N%d %lu", item, value);
}

void DvRunCpp::PTU_BOOLEAN_CPP(long value, int item)
{
    dvu_rio_line("N%d %ld", item, value);
}

void DvRunCpp::PTU_CHAR_CPP(char value, int item)
{
    dvu_rio_line("N%d %s", item, char_text(value).c_str());
}

void DvRunCpp::PTU_FLOAT_CPP(float value, int item)
{
    dvu_rio_line("N%d %.9g", item, value);
}

void DvRunCpp::PTU_DOUBLE_CPP(double value, int item)
{
    dvu_rio_line("N%d %.17g", item, value);
}

void DvRunCpp::PTU_LONG_DOUBLE_CPP(long double value, int item)
{
    dvu_rio_line("N%d %.21Lg", item, value);
}

void DvRunCpp::SET_MODE_TAB_CPP(int item)
{
    table_ = item;
    table_rank_ = 0;
    table_bad_ = false;
    tables().lines.clear();
    tables().rows.clear();
}

void DvRunCpp::UNSET_MODE_TAB_CPP(int item)
{
    if (table_ != item)
        return;
    for (const std::string &line : tables().lines)
        dvu_rio_line("%s", line.c_str());
    dvu_rio_line("A%d %s RA=%c", item, table_bad_ ? "BAD" : "OK", table_bad_ ? 'F' : 'T');
    table_ = 0;
    tables().lines.clear();
    tables().rows.clear();
}

void DvRunCpp::RUPT_CPP(int depth)
{
    if (table_ == 0)
        return;
    for (int seen : tables().rows)
        if (seen == depth)
            return;
    // The first row of the enclosing dimension has ended: the elements
    // checked so far are those of one of its indices. The size goes before
    // the failed elements, so that the report can name them.
    tables().rows.push_back(depth);
    tables().lines.insert(tables().lines.begin(),
                        "Z" + std::to_string(depth) + " " + std::to_string(table_rank_));
}

void DvRunCpp::ERV_CPP(int item)
{
    if (table_ == item) {
        table_bad_ = true;
        UNSET_MODE_TAB_CPP(item);
    }
    if (constant_ == item)
        constant_ = 0;
    dvu_rio_line("W3");
}

void DvRunCpp::SET_MODE_CST_CPP(int item)
{
    constant_ = item;
}

void DvRunCpp::UNSET_MODE_CST_CPP(int item)
{
    if (constant_ == item)
        constant_ = 0;
}

void DvRunCpp::OPEN_BRA_CPP(int item)
{
    dvu_rio_line("J%d [", item);
}

void DvRunCpp::CLOSE_BRA_CPP(int item)
{
    dvu_rio_line("J%d ]", item);
}

// Items of a list: "?" an expected item that is missing, "#" an item that
// differs, "!" an item left over; in table mode numbered by their rank.
void DvRunCpp::list_item(const char *marker, bool correct, int item)
{
    if (table_ != item) {
        if (!correct)
            dvu_rio_line("Y%d %s RA=F", item, marker);
        return;
    }
    ++table_rank_;
    if (!correct) {
        table_bad_ = true;
        tables().lines.push_back("Y" + std::to_string(table_rank_) + " " + marker + " RA=F");
    }
}

void DvRunCpp::EDV_LST_ITEM_NOT_FOUND_CPP(const char *, int item)
{
    list_item("?", false, item);
}

void DvRunCpp::EDV_LST_TEST_ITEM_CPP(const char *, bool equal, int item)
{
    list_item("#", equal, item);
}

void DvRunCpp::EDV_LST_ITEM_NOT_EXPECTED_CPP(int item)
{
    list_item("!", false, item);
}

void DvRunCpp::INI_STR_CPP(char *target, int report, int item, const char *value)
{
    if (target == nullptr || value == nullptr)
        return;
    std::strcpy(target, value);
    if (report)
        dvu_rio_line("N%d %s", item, quoted(value, '"').c_str());
}

char *DvRunCpp::CONCAT_STR_CPP(const char *first, ...)
{
    std::string &text = concat_ring[concat_next++ % 8];
    text.clear();
    va_list args;
    va_start(args, first);
    for (const char *piece = first; piece != nullptr; piece = va_arg(args, const char *))
        text += piece;
    va_end(args);
    return &text[0];
}

void DvRunCpp::EDV_CHRONO_MUET_CPP(int stub, int incorrect, long call)
{
    dvu_rio_line("L%d %c %ld", stub, incorrect ? 'N' : 'O', call);
}

void DvRunCpp::STR_COPY_CPP(char *target, unsigned long size, const char *value)
{
    if (target == nullptr || size == 0)
        return;
    std::snprintf(target, size, "%s", value != nullptr ? value : "");
}
