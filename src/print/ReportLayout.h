#pragma once

// The A4 report template: every position in millimetres from the top-left corner of its part, pictures in
// template pixels (96 per inch).
namespace reportlayout {

constexpr double kPageWidth = 210.0;
constexpr double kPageHeight = 297.0;
constexpr double kMargin = 10.0;
// The band printed once per chart above the first part; it prints nothing but takes its height.
constexpr double kItemBandHeight = 2.65;
constexpr double kTemplateDpi = 96.0;
constexpr double kLineHeight = 16 * 25.4 / kTemplateDpi; // one table row: 16 template pixels

constexpr double kTitleTop = 4.23;
constexpr double kDiscHeaderLeft = 31.75;
constexpr double kTableHeaderLeft = 29.10;
constexpr double kHeaderRight = 116.42;
constexpr double kHeaderLeftTops[6] = {17.46, 23.81, 30.16, 36.51, 42.86, 49.21};
constexpr double kHeaderRightTops[6] = {16.67, 23.02, 29.37, 35.72, 42.07, 48.42};

constexpr double kPictureLeft = 31.75;
constexpr double kDiscTop = 56.89;
constexpr double kGraphTop = 196.85;
constexpr int kDiscPixels = 500;
constexpr int kGraphWidthPixels = 500;
constexpr int kGraphHeightPixels = 263;

// The table on the table page; continuation pages put everything 39.69 higher.
constexpr double kBoxTop = 57.68;
constexpr double kHeadingTop = 59.00;
constexpr double kRuleTop = 63.24;
constexpr double kRowsTop = 64.82;
constexpr double kContinuationShift = 39.69;
constexpr double kRuleFrameHeight = 2.38;
constexpr double kRuleLeft = 29.10;
constexpr double kRuleLength = 111.12;
constexpr double kRuleLengthWithoutConso = 121.71 - 29.10;

// The five columns: start, duration, activity, km, consumption.
struct Column {
    double boxLeft, boxWidth;
    double headingLeft, headingWidth;
    double rowLeft, rowWidth;
    enum Align { Left, Centre, Right } headingAlign, rowAlign;
};
// The least space between a heading and the right edge of its column box.
constexpr double kHeadingPad = 0.5;

constexpr Column kColumns[5] = {
    {29.10, 21.17, 32.81, 15.35, 34.40, 9.26, Column::Centre, Column::Centre},
    {50.27, 21.17, 53.98, 15.35, 55.56, 9.26, Column::Centre, Column::Centre},
    {71.44, 31.75, 74.08, 13.49, 74.08, 11.38, Column::Left, Column::Left},
    {103.19, 18.52, 108.48, 10.85, 113.77, 5.56, Column::Right, Column::Right},
    {121.71, 18.52, 125.15, 12.70, 127.00, 10.05, Column::Left, Column::Right},
};

constexpr double pixelsToMm(double pixels) {
    return pixels * 25.4 / kTemplateDpi;
}

} // namespace reportlayout
