/*
 * Tests the way from typed or chosen text to a stored chart assignment: the odometer check,
 * cutting text by character, the index keys and sorted lists behind the selection boxes, and the
 * panel itself. In the panel tests, choose() clicks a list entry, while type() changes the text
 * and then leaves the box; both look up a record and pass its position in the master data, as
 * text, to chart slot 1. Kilometres, places and the date are set on the panel and reach the chart
 * record through CommitAssignment. The checks read the panel, the chart record, the session values
 * in m_values and the call log of m_host. GoogleTest builds a new fixture for each TEST_F, so
 * nothing carries over between tests.
 */
#include "assignment/AssignmentFixture.h"

#include "exchange/OdometerCheck.h"
#include "workflow/assignment/FieldLimits.h"
#include "workflow/assignment/LookupKeys.h"
#include "workflow/assignment/LookupLists.h"

using Box = AssignmentPanelModel::Box;
using KmField = AssignmentPanelModel::KmField;

// --- odometer check ---

struct KmCase {
    // Readings stay as text because empty and non-numeric input belongs to the cases.
    const char* start;
    const char* end;
    KmCheck result;
    // End minus start with its sign, so 100 to 99 gives -1. It is ignored for NotANumber, where
    // there is no difference to compare.
    int distance;
};

class OdometerCheckTest : public ::testing::TestWithParam<KmCase> {};

TEST_P(OdometerCheckTest, ResultAndDistance) {
    const KmCase& c = GetParam();
    const OdometerReading reading = Odometer::VerifDistKmOk(QString::fromLatin1(c.start), QString::fromLatin1(c.end));
    EXPECT_EQ(reading.result, c.result);
    if (c.result != KmCheck::NotANumber) {
        EXPECT_EQ(reading.distance, c.distance);
    }
}

// The first two rows pin the limit: 2100 - 100 = 2000 still passes, 2101 - 100 = 2001 is too big.
// Equal readings are valid, with distance 0. An empty reading counts as not a number here; only
// the panel's exit handler turns it into "0".
INSTANTIATE_TEST_SUITE_P(Readings, OdometerCheckTest,
                         ::testing::Values(KmCase{"100", "2100", KmCheck::Valid, 2000},
                                           KmCase{"100", "2101", KmCheck::DifferenceTooBig, 2001},
                                           KmCase{"100", "99", KmCheck::EndBelowStart, -1},
                                           KmCase{"0", "0", KmCheck::Valid, 0},
                                           KmCase{"12a", "100", KmCheck::NotANumber, 0},
                                           KmCase{"100", "", KmCheck::NotANumber, 0},
                                           KmCase{"9999999", "0", KmCheck::EndBelowStart, -9999999}));

// Backspace and Enter reach the filter as characters, so they must pass along with the digits.
// Signs, separators, the exponent letter and Tab are refused.
TEST(OdometerKeys, OnlyDigitsBackspaceAndEnterPass) {
    for (QChar key : QStringLiteral("0123456789\b\r")) {
        EXPECT_TRUE(Odometer::AcceptKmKey(key)) << int(key.unicode());
    }
    for (QChar key : QStringLiteral("a-+ .,eE\t")) {
        EXPECT_FALSE(Odometer::AcceptKmKey(key)) << int(key.unicode());
    }
}

TEST_F(AssignmentFixture, OdometerFieldsThroughThePanel) {
    // The table's cases as the panel runs them: only a text that is not a number gets a message; no negative
    // distance is shown.
    struct {
        const char* start;
        const char* end;
        KmCheck result;
        const char* distance;
        int messages;
    } cases[] = {{"100", "2100", KmCheck::Valid, "2000", 0},
                 {"100", "2101", KmCheck::DifferenceTooBig, "2001", 0},
                 {"100", "99", KmCheck::EndBelowStart, "0", 0},
                 {"x", "99", KmCheck::NotANumber, "0", 1}};
    for (const auto& c : cases) {
        // Cleared for each case, so the message count belongs to this case alone, and after the
        // loop the log holds only the calls of the last one, the "x" reading.
        m_host.log.clear();
        // Starting from true means that a false afterwards comes from this check and not from the
        // case before.
        m_panel.valid = true;
        m_panel.kmStart = QString::fromLatin1(c.start);
        m_panel.kmEnd = QString::fromLatin1(c.end);
        EXPECT_EQ(m_panel.VerifDistKmOk(KmField::Start), c.result) << c.start << " " << c.end;
        EXPECT_EQ(m_panel.valid, c.result == KmCheck::Valid);
        EXPECT_EQ(m_panel.distance, QString::fromLatin1(c.distance));
        // The last case expects one message, and a mismatch ends the test here, so first() below
        // never runs on an empty list.
        ASSERT_EQ(m_host.messages().size(), c.messages);
    }
    // The caption goes in front of the message, and the focus to the other field.
    EXPECT_EQ(m_host.messages().first(), QStringLiteral("message PENNWAY01 Bad kilometer"));
    EXPECT_TRUE(m_host.log.contains(QStringLiteral("focus EndKm")));

    // Leaving an emptied field gives "0".
    m_panel.kmStart = QStringLiteral("5");
    m_panel.kmEnd = QString();
    m_panel.EditKmExit(KmField::End);
    EXPECT_EQ(m_panel.kmEnd, QStringLiteral("0"));
    EXPECT_FALSE(m_panel.valid); // 0 is below 5
}

// --- lookup keys and lists ---

// Fields are cut by character: a cut never leaves part of an accented letter behind.
TEST(FieldLimits, CutsByCharacter) {
    // One character but two bytes in UTF-8. The string built from it below has 30 characters in 31
    // bytes, so a cut after 30 bytes would keep half of the accented letter.
    const std::string e = "\xC3\xA9"; // é
    const std::string thirty = std::string(29, 'A') + e;
    EXPECT_EQ(cutCharacters(thirty, FieldLimits::place), thirty);
    EXPECT_EQ(cutCharacters(thirty + "B", FieldLimits::place), thirty);
    // One character less drops both bytes of the accented letter together.
    EXPECT_EQ(cutCharacters(thirty, 29), std::string(29, 'A'));
    EXPECT_EQ(cutCharacters(e + e + e, 2), e + e);
    EXPECT_EQ(cutCharacters(std::string(), 3), std::string());
    // The QString overload must cut at the same place as the std::string one.
    EXPECT_EQ(cutCharacters(QString::fromStdString(thirty + "B"), 30), QString::fromStdString(thirty));
}

TEST(LookupKeys, PartsOfAKey) {
    using namespace LookupKeys;
    // The index is the number after the last "@", so "S10@PN21 WFD@3" gives 3. A missing separator
    // or a non-numeric tail gives 0, which is also the index of the first record, so the result
    // alone cannot tell the two apart.
    EXPECT_EQ(KeyIndex(QStringLiteral("PN21 WFD@12")), 12);
    EXPECT_EQ(KeyIndex(QStringLiteral("S10@PN21 WFD@3")), 3);
    EXPECT_EQ(KeyIndex(QStringLiteral("no separator")), 0);
    EXPECT_EQ(KeyIndex(QStringLiteral("A@x1")), 0);
    // The head needs one separator and the middle needs two; with fewer, the result is an empty
    // string.
    EXPECT_EQ(KeyHead(QStringLiteral("S10@PN21 WFD@3")), QStringLiteral("S10"));
    EXPECT_EQ(KeyHead(QStringLiteral("none")), QString());
    EXPECT_EQ(KeyMiddle(QStringLiteral("S10@PN21 WFD@3")), QStringLiteral("PN21 WFD"));
    EXPECT_EQ(KeyMiddle(QStringLiteral("PN21 WFD@3")), QString());
}

TEST(LookupLists, DuplicateDisplayNamesBothStayOrderedByTheirIndex) {
    QList<Tdriver_record> drivers(3);
    drivers[0].surname = QStringLiteral("SMITHERINGHAM");
    drivers[0].forename = QStringLiteral("Alexandra");
    drivers[1].surname = QStringLiteral("abbot"); // sorts first although lower case
    drivers[1].forename = QStringLiteral("Ann");
    drivers[2].surname = QStringLiteral("SMITHERINGHAM");
    drivers[2].forename = QStringLiteral("Alexander");
    MasterData data;
    data.setData({}, {}, drivers, {}, {});
    LookupLists lists;
    // Names are cut to 15 characters: both Smitheringhams become "SMITHERINGHAM,A".
    lists.BuildLookupLists(data, [](const QString& name) {
        // The width function counts characters, so the limit of 15 leaves 13 letters of the
        // surname, the comma and one letter of the forename.
        return FitNameWidth(
            name, [](const QString& t) { return static_cast<int>(t.size()); }, 15);
    });
    // The order of the two equal names comes from their index: by full forename Alexander, record
    // 2, would stand before Alexandra, record 0. The number after "@" still leads to the right
    // driver when the visible names are the same.
    EXPECT_EQ(lists.driverNames, QStringList({QStringLiteral("abbot,Ann@1"), QStringLiteral("SMITHERINGHAM,A@0"),
                                              QStringLiteral("SMITHERINGHAM,A@2")}));
    EXPECT_TRUE(lists.siteNames.isEmpty());
    EXPECT_TRUE(lists.vehicleCodes.isEmpty());
}

TEST(LookupLists, FitNameWidthKeepsShortNamesAndCutsLongOnes) {
    // At 8 units for each character, 144 units hold exactly 18. The short name has 13 characters
    // (104 units) and stays whole; the long one is cut to its first 18, so a width equal to the
    // limit still fits.
    const auto width = [](const QString& t) { return static_cast<int>(t.size()) * 8; };
    EXPECT_EQ(FitNameWidth(QStringLiteral("HAWKSBY,Jonah"), width, 144), QStringLiteral("HAWKSBY,Jonah"));
    EXPECT_EQ(FitNameWidth(QStringLiteral("VANDERBILT-ASHWORTH,Maximilian"), width, 144),
              QStringLiteral("VANDERBILT-ASHWORT"));
}

// --- the CentreField tab ---

TEST_F(AssignmentFixture, FillShowsEveryRecordAfterAnEmptyEntry) {
    EXPECT_EQ(m_panel.siteDriver.entries,
              QStringList({QStringLiteral("<all>"), QStringLiteral("GOOLE PORT"), QStringLiteral("WAKEFIELD DEPOT")}));
    // Twins run parallel to the entries and hold each record's position in the master data as
    // text. GOOLE PORT sorts first but is record 1. The leading entry stands for no record, so its
    // twin is empty.
    EXPECT_EQ(m_panel.siteDriver.twins, QStringList({QString(), QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(m_panel.driverName.entries,
              QStringList({QString(), QStringLiteral("ELLERBY,Priya"), QStringLiteral("HAWKSBY,Jonah"),
                           QStringLiteral("ROSEDALE,Kira"), QStringLiteral("THWAITE,Samuel")}));
    EXPECT_EQ(m_panel.driverName.twins, QStringList({QString(), QStringLiteral("1"), QStringLiteral("0"),
                                                     QStringLiteral("3"), QStringLiteral("2")}));
    // Three vehicles and the empty entry.
    EXPECT_EQ(m_panel.vehicleName.entries.size(), 4);
    EXPECT_EQ(m_panel.date, QDate(2026, 12, 16));
}

TEST_F(AssignmentFixture, ASiteLeavesOnlyItsDriversAndAllRestoresThem) {
    choose(Box::SiteDriver, QStringLiteral("GOOLE PORT"));
    EXPECT_EQ(m_panel.driverName.entries,
              QStringList({QString(), QStringLiteral("ROSEDALE,Kira"), QStringLiteral("THWAITE,Samuel")}));
    // Codes are sorted on their own: PW013 is record 2 and PW014 record 3, while the names list
    // record 3 first. A row number therefore means nothing across the two boxes; they are matched
    // by twin.
    EXPECT_EQ(m_panel.driverCode.entries, QStringList({QString(), QStringLiteral("PW013"), QStringLiteral("PW014")}));
    EXPECT_EQ(m_panel.driverCode.twins, QStringList({QString(), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(m_panel.vehicleName.entries.size(), 4); // the vehicle boxes have their own site

    choose(Box::SiteVehicle, QStringLiteral("WAKEFIELD DEPOT"));
    EXPECT_EQ(m_panel.vehicleName.entries,
              QStringList({QString(), QStringLiteral("PN21 WFD"), QStringLiteral("PN68 WKF")}));

    // A typed site that is not in the list falls back to "<all>" without a message.
    type(Box::SiteDriver, QStringLiteral("HULL"));
    EXPECT_EQ(m_panel.siteDriver.text, QStringLiteral("<all>"));
    // All four drivers are back, plus the empty entry.
    EXPECT_EQ(m_panel.driverName.entries.size(), 5);
    EXPECT_TRUE(m_host.messages().isEmpty());

    // A typed site name is found without regard to case.
    type(Box::SiteDriver, QStringLiteral("goole port"));
    EXPECT_EQ(m_panel.driverName.entries.size(), 3);
}

TEST_F(AssignmentFixture, ChoosingADriverShowsTheCodeAndStoresTheSelection) {
    m_panel.setToPlace(QStringLiteral("wakefield depot"));
    EXPECT_FALSE(m_panel.homeDestination); // no driver, no home site
    choose(Box::DriverName, QStringLiteral("HAWKSBY,Jonah"));
    EXPECT_EQ(m_panel.driverCode.text, QStringLiteral("PW011"));
    EXPECT_EQ(m_panel.driverCode.twinText(), QStringLiteral("0"));
    EXPECT_EQ(m_panel.homeSite, QStringLiteral("WAKEFIELD DEPOT"));
    EXPECT_TRUE(m_panel.homeDestination); // lower-case To equals the upper-case home site
    // The key is the position in the driver list, not the "3" in the first field of HAWKSBY's
    // record. The chart record and the session values must hold the same key.
    EXPECT_EQ(m_engine.chart(1).driverKey, "0");
    EXPECT_EQ(m_engine.chart(1).driverName, "HAWKSBY,Jonah");
    EXPECT_EQ(m_values.driverKey, QStringLiteral("0"));
    EXPECT_TRUE(m_host.log.contains(QStringLiteral("stored")));

    m_panel.setToPlace(QStringLiteral("LEEDS"));
    EXPECT_FALSE(m_panel.homeDestination);

    // Emptying the name clears the code and the home site; the chart record loses the driver when the
    // assignment is committed (the boxes were last filled without a driver, so the exit stores nothing).
    type(Box::DriverName, QString());
    EXPECT_EQ(m_panel.driverCode.text, QString());
    EXPECT_EQ(m_panel.homeSite, QString());
    EXPECT_EQ(m_engine.chart(1).driverKey, "0");
    // An empty driver box is a valid assignment, unlike an unknown name, which makes the commit
    // fail.
    EXPECT_TRUE(m_panel.CommitAssignment(false));
    EXPECT_EQ(m_engine.chart(1).driverKey, "");
}

TEST_F(AssignmentFixture, AnUnknownTypedNameIsEmptiedWithoutAMessage) {
    type(Box::DriverName, QStringLiteral("NOBODY,Known"));
    EXPECT_EQ(m_panel.driverName.text, QString());
    EXPECT_FALSE(m_panel.valid);
    EXPECT_FALSE(m_panel.changed);
    EXPECT_TRUE(m_host.messages().isEmpty());
    // The exact log shows that the rejected name stored nothing: there is no "stored" entry, only
    // the window coming forward and the focus returning to the box.
    EXPECT_EQ(m_host.log, QStringList({QStringLiteral("front"), QStringLiteral("focus DriverName")}));

    m_host.log.clear();
    m_host.centreActive = false; // the focus only moves while the tab is shown
    type(Box::VehicleName, QStringLiteral("XX99 XXX"));
    EXPECT_EQ(m_panel.vehicleName.text, QString());
    EXPECT_EQ(m_host.log, QStringList({QStringLiteral("front")}));

    // A known name typed in another case is taken.
    type(Box::VehicleName, QStringLiteral("pn72 gle"));
    // The box takes the spelling of the list, and the code box follows through the shared record
    // index. The two rejected entries before do not stop the key from reaching the chart.
    EXPECT_EQ(m_panel.vehicleName.text, QStringLiteral("PN72 GLE"));
    EXPECT_EQ(m_panel.vehicleCode.text, QStringLiteral("PF23"));
    EXPECT_EQ(m_engine.chart(1).vehicleKey, "2");
}

TEST_F(AssignmentFixture, ChoosingAVehicleGivesTheChartItsRoute) {
    // Without a route beforehand, the one found below must come from choosing the vehicle.
    ASSERT_TRUE(m_engine.chart(1).routes.empty());
    choose(Box::VehicleName, QStringLiteral("PN68 WKF"));
    ASSERT_EQ(m_engine.chart(1).routes.size(), 1u);
    const TTournee& route = *m_engine.chart(1).routes.front();
    EXPECT_EQ(route.vehicleKey, "1");
    EXPECT_EQ(route.firstRow, 1);
    EXPECT_EQ(route.lastRow, 2);
}

TEST_F(AssignmentFixture, CommitWritesTheChartRecordAndTheSessionValues) {
    choose(Box::DriverName, QStringLiteral("THWAITE,Samuel"));
    choose(Box::VehicleName, QStringLiteral("PN72 GLE"));
    m_panel.kmStart = QStringLiteral("120500");
    m_panel.kmEnd = QStringLiteral("120780");
    m_panel.fromPlace = QStringLiteral("GOOLE");
    m_panel.setToPlace(QStringLiteral("Goole Port"));
    m_panel.comment = QStringLiteral("ferry delayed");
    m_panel.doubleManned = true;
    // This day lies before the clock's 16 December 2026, so it is taken as picked and stored day
    // first, as "10/11/2026".
    m_panel.MskPickerDateChange(QDate(2026, 11, 10));

    EXPECT_TRUE(m_panel.CommitAssignment(false));
    const TDisque& chart = m_engine.chart(1);
    EXPECT_EQ(chart.date, "10/11/2026");
    EXPECT_EQ(chart.driverKey, "2");
    EXPECT_EQ(chart.vehicleKey, "2");
    EXPECT_EQ(chart.startOdometer, 120500);
    EXPECT_EQ(chart.endOdometer, 120780);
    // The place keeps its typed case, although the comparison with the driver's home site GOOLE
    // PORT ignores case and sets homeDestination.
    EXPECT_EQ(chart.toPlace, "Goole Port");
    EXPECT_TRUE(chart.doubleManned);
    EXPECT_EQ(m_panel.distance, QStringLiteral("280"));
    EXPECT_EQ(m_values.date, QDate(2026, 11, 10));
    EXPECT_TRUE(m_values.homeDestination);
    EXPECT_EQ(m_values.comment, QStringLiteral("ferry delayed"));
    ASSERT_EQ(chart.routes.size(), 1u);
    // The vehicle was chosen before the readings were typed, so the route can only have this value
    // from the commit.
    EXPECT_EQ(chart.routes.front()->endOdometer, 120780);

    // A later date than today cannot be picked.
    m_panel.MskPickerDateChange(QDate(2027, 1, 5));
    // The date becomes the clock's today; it does not stay at the 10 November picked before.
    EXPECT_EQ(m_panel.date, QDate(2026, 12, 16));

    // A typed name that was never taken by its exit handler fails the commit and is emptied.
    m_panel.CBChange(Box::DriverName, -1, QStringLiteral("THWAITE,Sam"));
    EXPECT_FALSE(m_panel.CommitAssignment(false));
    EXPECT_EQ(m_panel.driverName.text, QString());
    EXPECT_EQ(chart.driverKey, "2"); // nothing stored from an invalid assignment

    // Dropping the routes (a newly read chart) empties the route list.
    m_panel.CBClick(Box::DriverName, m_panel.driverName.find(QStringLiteral("THWAITE,Samuel")));
    EXPECT_TRUE(m_panel.CommitAssignment(true));
    EXPECT_TRUE(chart.routes.empty());
}

// What printing reads: the values the tab shows now, equal to what a commit records, before any commit.
TEST_F(AssignmentFixture, ShownValuesAreWhatACommitWouldRecord) {
    choose(Box::DriverName, QStringLiteral("ELLERBY,Priya"));
    choose(Box::VehicleName, QStringLiteral("PN68 WKF"));
    m_panel.kmStart = QStringLiteral("182400");
    m_panel.kmEnd = QStringLiteral("182655");
    m_panel.fromPlace = QStringLiteral("WAKEFIELD");
    m_panel.setToPlace(QStringLiteral("HULL"));
    // Taken before the commit, so the comparison below sets it against what the commit then
    // records.
    const AssignmentValues shown = m_panel.shownValues();
    EXPECT_EQ(m_values.endKm, 0); // typed, not yet recorded
    EXPECT_EQ(shown.driverName, QStringLiteral("ELLERBY,Priya"));
    EXPECT_EQ(shown.vehicleKey, QStringLiteral("1"));
    EXPECT_EQ(shown.startKm, 182400);
    EXPECT_EQ(shown.endKm, 182655);
    EXPECT_EQ(shown.toPlace, QStringLiteral("HULL"));

    ASSERT_TRUE(m_panel.CommitAssignment(false));
    // The cast gives both pointers the same const type, which the braced list needs to deduce its
    // element type. The distance is 182655 - 182400 = 255 in both.
    for (const AssignmentValues* v : {&shown, static_cast<const AssignmentValues*>(&m_values)}) {
        EXPECT_EQ(v->driverKey, m_values.driverKey);
        EXPECT_EQ(v->fromPlace, QStringLiteral("WAKEFIELD"));
        EXPECT_EQ(v->endKm - v->startKm, 255);
        EXPECT_EQ(v->date, m_values.date);
    }
}

TEST_F(AssignmentFixture, PrepareAssignmentCarriesTheShownValuesIntoTheNewChart) {
    choose(Box::DriverName, QStringLiteral("ELLERBY,Priya"));
    choose(Box::VehicleName, QStringLiteral("PN21 WFD"));
    m_panel.kmStart = QStringLiteral("5000");
    m_panel.kmEnd = QStringLiteral("5100");
    m_panel.fromPlace = QStringLiteral("WAKEFIELD");
    ASSERT_TRUE(m_panel.CommitAssignment(false));

    // Another chart is read into the slot: its record is whatever the engine left there.
    TDisque& chart = m_engine.chart(1);
    // Stands for a newly read chart without routes, so the single route found later was made by
    // PrepareAssignment.
    chart.routes.clear();
    m_host.log.clear();
    m_panel.PrepareAssignment();
    // The tab is shown before anything else is reported, and the window hears about the routes
    // last, once they exist.
    EXPECT_EQ(m_host.log.first(), QStringLiteral("centre"));
    EXPECT_EQ(m_host.log.last(), QStringLiteral("routes"));
    // ELLERBY is record 1 of the drivers and PN21 WFD record 0 of the vehicles.
    EXPECT_EQ(chart.driverKey, "1");
    EXPECT_EQ(chart.vehicleKey, "0");
    EXPECT_EQ(chart.fromPlace, "WAKEFIELD");
    ASSERT_EQ(chart.routes.size(), 1u);
    EXPECT_EQ(chart.routes.front()->startOdometer, 5000);
    EXPECT_EQ(chart.routes.front()->endOdometer, 5100);
    EXPECT_EQ(m_panel.driverName.text, QStringLiteral("ELLERBY,Priya"));
    EXPECT_EQ(m_panel.vehicleCode.text, QStringLiteral("PF21"));
    EXPECT_FALSE(m_panel.changed);
    EXPECT_EQ(m_engine.previousChart().driverKey, "1");
}

TEST_F(AssignmentFixture, ShowAssignmentShowsTheChartRecord) {
    m_panel.kmStart = QStringLiteral("10");
    m_panel.kmEnd = QStringLiteral("90");
    m_panel.fromPlace = QStringLiteral("A");
    m_panel.setToPlace(QStringLiteral("GOOLE PORT"));
    // Puts the readings and the destination into the chart record, from which ShowAssignment reads
    // them back.
    ASSERT_TRUE(m_panel.CommitAssignment(false));
    TDisque& chart = m_engine.chart(1);
    // Written straight into the record, behind the panel's back, so the boxes can only change
    // through ShowAssignment. The text is day first: 9 November, not 11 September.
    chart.date = "09/11/2026";
    chart.driverKey = "3";
    m_panel.ShowAssignment();
    EXPECT_EQ(m_panel.date, QDate(2026, 11, 9));
    EXPECT_EQ(m_panel.driverName.text, QStringLiteral("ROSEDALE,Kira"));
    EXPECT_EQ(m_panel.driverCode.text, QStringLiteral("PW014"));
    EXPECT_EQ(m_panel.kmStart, QStringLiteral("10"));
    EXPECT_EQ(m_panel.kmEnd, QStringLiteral("90"));
    // Driver 3 has GOOLE PORT as home site, which equals the committed destination.
    EXPECT_TRUE(m_panel.homeDestination);

    // A key that names no record of the lists leaves its box without selection.
    m_panel.FillSelectionLists(QStringLiteral("Chauf"));
    chart.driverKey.clear();
    // The vehicle list has only positions 0 to 2, so "7" matches no twin, while the cleared driver
    // key stands for no driver at all. Both must end as an empty box.
    chart.vehicleKey = "7";
    m_panel.ShowAssignment();
    EXPECT_EQ(m_panel.vehicleName.selected, -1);
    EXPECT_EQ(m_panel.vehicleName.text, QString());
    EXPECT_EQ(m_panel.driverName.text, QString());
}
