/*
 * Checks read_listing_row on rows as cut_listing_rows leaves them, written here in UTF-8 and
 * turned into GBK before reading, comparing the day, the rise and fall markers and the change from
 * the first "tor bold " cell.
 */
#include "history/listing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "text/codepage.h"
#include "text/dates.h"

namespace tovmira {
namespace {

// The cases cover a fall, a rise, a colourless class still giving 0, a change that is no number, a
// cell without a closing "<", no such class at all, and a header cell giving no_day with its
// markers still read.
TEST(ReadListingRow, ReadsDayMarkersAndTheChangeCell) {
    struct Case {
        const char* row;  // as the paging cuts it, in UTF-8
        const char* date;
        bool rise, fall;
        double change;  // NaN: not read
    } cases[] = {
        {"2020-04-24</td><td class='tor bold'>3.7510</td><td class='tor bold'>3.7510</td>"
         "<td class='tor bold grn'>-1.16%</td><td>开放申购</td>",
         "2020-04-24", false, true, -1.16},
        {"2020-04-23</td><td class='tor bold red'>0.85%</td>", "2020-04-23", true, false, 0.85},
        {"2020-04-22</td><td class='tor bold bck'>0.00%</td>", "2020-04-22", false, false, 0},
        {"2020-04-21</td><td class=\"tor bold red\">--</td>", "2020-04-21", true, false, NAN},
        {"2020-04-20</td><td class='tor bold red'>1.5%", "2020-04-20", true, false, NAN},
        {"2020-04-20</td><td>1.5%</td>", "2020-04-20", false, false, NAN},
        {"净值日期</td><td class='tor bold red'>1%</td>", nullptr, true, false, 1},
    };
    for (const Case& c : cases) {
        DayRecord record = read_listing_row(utf8_to_gbk(c.row));
        EXPECT_EQ(record.day, c.date ? day_of_date(text_to_date(c.date)) : no_day) << c.row;
        EXPECT_EQ(record.rise, c.rise) << c.row;
        EXPECT_EQ(record.fall, c.fall) << c.row;
        // NaN never equals itself, so an unread change is checked with isnan.
        if (std::isnan(c.change))
            EXPECT_TRUE(std::isnan(record.change)) << c.row;
        else
            EXPECT_DOUBLE_EQ(record.change, c.change) << c.row;
    }
}

}  // namespace
}  // namespace tovmira
