/*
 * Tests the ring patterns that score how many of their points are set in an image, and the search
 * for a disc's centre that builds on them, up to the engine step that reports to a host. A pattern
 * must be bound to an image before it is scored, and it keeps its last radius, score and item
 * position, so later calls can depend on earlier ones. The centre tests run FindCentre and then
 * read both the current centre and the candidates. Uniform images make ties exact, while drawn
 * discs have a known centre.
 */
#include "engine/CentreSearch.h"
#include "engine/EngineState.h"
#include "engine/FullCirclePattern.h"
#include "engine/HeadlessHost.h"

#include "DrawnDisc.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The nominal point is passed twice, so the current centre starts out equal to it. The search
// writes into the caller's candidates, which the tests read after the call.
CentreSearchContext contextFor(const TMemImage& image, CentreCandidates& candidates, int pass, PixelPoint nominal) {
    return CentreSearchContext{image, pass, 300, nominal, nominal, candidates};
}

} // namespace

TEST(CirclePatternTest, RingsCoverTheWholeCircleWithMirroredPairs) {
    FullCirclePattern hole;
    makeFindCentrePattern(hole);
    EXPECT_EQ(hole.itemCount(), 240);
    CirclePattern thin;
    makeRefinePattern(thin);
    EXPECT_EQ(thin.itemCount(), 48);

    // Radius 90 around (91, 91) and radius 91 around the same centre: every point lies on its ring and
    // each pair is mirrored through the centre.
    hole.PlaceItems(90, 1);
    // The second argument shifts the ring so that both share a centre: 90 + 1 = 91 and 91 + 0 =
    // 91. The rings are appended in turn, so items 0 to 119 have radius 90 and items 120 to 239
    // have radius 91.
    hole.PlaceItems(91, 0);
    EXPECT_EQ(hole.nextItem(), 240);
    for (int i = 0; i < hole.itemCount(); ++i) {
        const ILine& line = hole.item(i);
        EXPECT_EQ(line.a().x() + line.b().x(), 182);
        EXPECT_EQ(line.a().y() + line.b().y(), 182);
        const double d = std::hypot(line.a().x() - 91, line.a().y() - 91);
        // Rounding both coordinates to the nearest pixel moves a point by at most the root of 0.5,
        // about 0.71, which the tolerance of 0.75 admits.
        EXPECT_NEAR(d, i < 120 ? 90.0 : 91.0, 0.75) << i;
    }
    // Spoke 0, sample 0 is dial position 0: 9 o'clock.
    EXPECT_EQ(hole.item(0).a().x(), 1);
    EXPECT_EQ(hole.item(0).a().y(), 91);
}

TEST(CirclePatternTest, ScoreIsTheShareOfSetPointsKeptInsideZeroAndOne) {
    FullCirclePattern pattern;
    makeFindCentrePattern(pattern);
    const TMemImage dark = uniformImage(400, 400, true);
    const TMemImage blank = uniformImage(400, 400, false);
    pattern.bindImage(dark);
    EXPECT_EQ(pattern.bestRadius(90, 200, 200), 1.0f);
    pattern.bindImage(blank);
    // A blank image scores a hair above 0, which keeps it distinct from the plain 0 that
    // firstAbove returns when no radius reaches the threshold.
    EXPECT_EQ(pattern.bestRadius(90, 200, 200), static_cast<float>(0.00000001));
    // A threshold not reached gives 0.
    EXPECT_EQ(pattern.firstAbove(90, 200, 0.55f, 200), 0.0f);
    EXPECT_EQ(pattern.lastRadius(), 91);

    // Only the left half set: half the points of every pair, so exactly one half.
    TMemImage half = uniformImage(400, 400, false);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 200; x += 8) {
            // A row of 400 pixels takes 50 bytes, and x / 8 runs from 0 to 24, which sets columns
            // 0 to 199. The stride is written out, so it must change with the width.
            half.data()[y * 50 + x / 8] = 0xFF;
        }
    }
    pattern.bindImage(half);
    const float s = pattern.bestRadius(90, 200, 200);
    EXPECT_GT(s, 0.45f);
    EXPECT_LT(s, 0.55f);
}

TEST(CirclePatternTest, RadiusSearchScoresAsTheLaidLinesDo) {
    DrawnDisc disc;
    const TMemImage image = disc.workingImage();
    CirclePattern pattern;
    makeRefinePattern(pattern);
    pattern.bindImage(image);
    // The last point lies so near the corner that rings of radius 260 reach past the image, so
    // reads outside it must agree too.
    for (const auto& [x, y] : {std::pair{722, 730}, std::pair{723, 729}, std::pair{700, 760}, std::pair{10, 5}}) {
        float best = -1.0f;
        int bestRadius = 0;
        // The slow reference: a fresh pattern is laid for each of the six radii that
        // bestRadius(260, ...) covers. Starting from -1 lets the first radius win whatever its
        // score, and >= lets the larger radius win a tie.
        for (int r = 260; r <= 265; ++r) {
            CirclePattern laid;
            makeRefinePattern(laid);
            laid.bindImage(image);
            laid.PlaceItems(r, 0);
            // PlaceItems(r, 0) centres the ring on (r, r), so the offset to add is the wanted
            // centre less r: for x = 722 and r = 260 it is 462.
            const float s = laid.score(x - r, y - r);
            if (s >= best) {
                best = s;
                bestRadius = r;
            }
        }
        EXPECT_EQ(pattern.bestRadius(260, x, y), best) << x << "," << y;
        EXPECT_EQ(pattern.bestRadiusFound(), bestRadius);
    }
}

TEST(CirclePatternTest, TiesKeepTheFirstCandidateAndTheLastWindowPosition) {
    const TMemImage dark = uniformImage(1472, 1461, true);
    FullCirclePattern pattern;
    makeFindCentrePattern(pattern);
    pattern.bindImage(dark);
    CentreCandidates candidates;

    // With each point set, all positions score 1.0, so the returned point shows which of several
    // equal ones the search keeps. The candidate number must be set before each call, as it
    // selects what CandidateSearch looks for.
    candidates.number = 1;
    EXPECT_EQ(CandidateSearch(pattern, candidates, 0.55f), (PixelPoint{709, 709}));
    EXPECT_EQ(candidates.lastScore, 1.0f);
    candidates.number = 2;
    EXPECT_EQ(CandidateSearch(pattern, candidates, 1.0f), (PixelPoint{725, 725}));
    EXPECT_EQ(candidates.lastScore, 1.0f);

    // The rectangle lists x0, x1, y0, y1, so the expected answer is its last column and last row.
    const CentreMatch match = pattern.BestCentre(93, SearchRect{700, 710, 690, 695});
    EXPECT_EQ(match.x, 710);
    EXPECT_EQ(match.y, 695);
    EXPECT_EQ(match.score, 1.0f);

    // A snapshot-sized image is searched around its middle only.
    const TMemImage snapshot = uniformImage(1024, 1024, true);
    pattern.bindImage(snapshot);
    candidates.number = 1;
    EXPECT_EQ(CandidateSearch(pattern, candidates, 0.55f), (PixelPoint{508, 508}));
    candidates.number = 2;
    EXPECT_EQ(CandidateSearch(pattern, candidates, 1.0f), (PixelPoint{512, 512}));
}

TEST(CirclePatternTest, WindowIsClampedByTheLastRadiusUsed) {
    const TMemImage dark = uniformImage(400, 300, true);
    CirclePattern pattern;
    makeRefinePattern(pattern);
    pattern.bindImage(dark);
    SearchRect fresh{-50, 500, -50, 500};
    // No radius has been used yet, so the window is cut only to the image itself.
    pattern.SearchWindow(fresh);
    EXPECT_EQ(fresh.x0, 0);
    EXPECT_EQ(fresh.x1, 400);
    EXPECT_EQ(fresh.y1, 300);

    pattern.bestRadius(40, 200, 150); // radii 40 to 45
    // The last radius tried was 45, so the window now keeps that far from each edge: 400 - 45 =
    // 355 and 300 - 45 = 255. Without the bestRadius call before it, the result would be as above.
    SearchRect used{-50, 500, -50, 500};
    pattern.SearchWindow(used);
    EXPECT_EQ(used.x0, 45);
    EXPECT_EQ(used.y0, 45);
    EXPECT_EQ(used.x1, 355);
    EXPECT_EQ(used.y1, 255);
}

struct CentreCase {
    double cx;
    double cy;
    int rotation;
    bool whiteLid;
};

class FindCentreOnDrawnScan : public ::testing::TestWithParam<CentreCase> {};

TEST_P(FindCentreOnDrawnScan, Pass0EndsWithinAPixelOfTheHoleCentre) {
    const CentreCase c = GetParam();
    DrawnDisc disc;
    disc.cx = c.cx;
    disc.cy = c.cy;
    disc.rotation = c.rotation;
    disc.whiteLid = c.whiteLid;
    const TMemImage image = disc.workingImage();
    CentreCandidates candidates;
    // The nominal centre is the middle of the 1472 by 1461 image, rounded down; the discs lie up
    // to 24 pixels away from it in x.
    CentreSearchContext context = contextFor(image, candidates, 0, {736, 730});
    FindCentre(context);

    EXPECT_LE(std::abs(context.current.x - c.cx), 1.0);
    EXPECT_LE(std::abs(context.current.y - c.cy), 1.0);
    // The hole search chose candidate 2, copied into candidate 1; the printed circle confirmed it.
    EXPECT_EQ(context.current, candidates.points[0]);
    EXPECT_EQ(candidates.points[0], candidates.points[1]);
    EXPECT_GT(candidates.bestCentreScore, 0.4f);
    EXPECT_EQ(candidates.number, 5);
    // Candidates are numbered from 1 but stored from 0, so candidate 5 is points[4].
    EXPECT_LE(std::abs(candidates.points[4].x - c.cx), 1.0);
    EXPECT_LE(std::abs(candidates.points[4].y - c.cy), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Discs, FindCentreOnDrawnScan,
                         ::testing::Values(CentreCase{722, 730, 0, false}, CentreCase{712, 738, 700, false},
                                           CentreCase{735.5, 719.5, 2000, false}, CentreCase{722, 730, 300, true},
                                           CentreCase{729, 724, 1500, true}));

TEST(FindCentreTest, NoHoleInTheWindowFallsBackToTheNominalCentre) {
    const TMemImage blank = uniformImage(1472, 1461, false);
    CentreCandidates candidates;
    CentreSearchContext context = contextFor(blank, candidates, 0, {736, 730});
    FindCentre(context);
    // Every position scores the same hair above 0, so the last of each window wins; the printed circle
    // is not found either (score at most 0.4), so candidate 5 is given up.
    EXPECT_EQ(candidates.fallbackCentre, (PixelPoint{736 + 38, 730 + 38}));
    EXPECT_EQ(candidates.points[0], candidates.fallbackCentre);
    // Once candidate 5 is given up the number goes back to 1, and the x of 0 below marks its slot
    // as not found.
    EXPECT_EQ(candidates.number, 1);
    EXPECT_EQ(candidates.points[4].x, 0);
    EXPECT_EQ(context.current, candidates.fallbackCentre);
}

TEST(FindCentreTest, Pass1HoldsTheCentreNearTheSnapshotMiddle) {
    struct Case {
        double cx;
        double cy;
        PixelPoint expected;
    };
    // A centre 8 pixels off in x is not followed and the middle is kept, while centres 5 and 2
    // pixels off are taken as found.
    for (const Case c : {Case{520, 512, {512, 512}}, Case{517, 510, {517, 510}}, Case{511, 514, {511, 514}}}) {
        DrawnDisc disc;
        disc.cx = c.cx;
        disc.cy = c.cy;
        const TMemImage image = disc.workingImage(1024, 1024);
        CentreCandidates candidates;
        CentreSearchContext context = contextFor(image, candidates, 1, {512, 512});
        FindCentre(context);
        EXPECT_EQ(context.current, c.expected) << c.cx << "," << c.cy;
        EXPECT_EQ(candidates.number, 1); // pass 1 searches candidate 1 only
    }
}

TEST(FindCentreTest, EngineStepShowsThePass0CentreInTheMainWindow) {
    EngineState state;
    HeadlessHost host;
    DrawnDisc disc;
    disc.cx = 730;
    disc.cy = 725;
    state.workingImage = disc.workingImage();
    state.resolution = 300;
    state.calibrationPass = 0;
    state.nominalCentre(1) = {736, 730};
    FindCentre(state, host, 1);
    EXPECT_EQ(state.currentCentre(1), (PixelPoint{730, 725}));
    EXPECT_EQ(host.fields, (PixelPoint{730, 725}));
    EXPECT_EQ(host.fieldCandidate, 5);

    // The refinement alone leaves the current centre where the operator put it.
    state.currentCentre(1) = {740, 720};
    RefineCentre(state, 1);
    EXPECT_EQ(state.currentCentre(1), (PixelPoint{740, 720}));
    EXPECT_EQ(state.candidates.refinedCentre, (PixelPoint{730, 725}));
}

TEST(ManualCalibrationTest, MovesTheCentreByTheCrossOffset) {
    // The offset is the cross position less 472 on each axis: 480 - 472 = 8 gives 722 + 8 = 730,
    // and 465 - 472 = -7 gives 730 - 7 = 723.
    EXPECT_EQ(ManualCalibration({722, 730}, 480, 465, 472), (PixelPoint{730, 723}));
}

TEST(FindCentreTest, TinyOrEmptyImagesGiveNoCandidate) {
    const TMemImage empty;
    const TMemImage tiny = uniformImage(16, 16, true);
    for (const TMemImage* image : {&empty, &tiny}) {
        for (const int pass : {0, 2}) {
            CentreCandidates candidates;
            CentreSearchContext context = contextFor(*image, candidates, pass, {8, 8});
            FindCentre(context);
            // No fallback window fits: candidate 1 stays (-1, -1), which pass 0 takes as the centre (the crop
            // clamps it); later passes keep the current centre.
            EXPECT_EQ(candidates.points[0], (PixelPoint{-1, -1}));
            EXPECT_EQ(candidates.points[4].x, 0);
            EXPECT_EQ(context.current, pass == 0 ? (PixelPoint{-1, -1}) : (PixelPoint{8, 8}));
        }
    }
}

TEST(CirclePatternTest, WindowScoresAreThoseOfEachPositionInTurn) {
    // Speckles on a drawn disc, so that scores vary from position to position; windows inside the image, and
    // windows whose rings reach past its edges, where the reads of each position decide.
    TMemImage image = uniformImage(480, 400, false);
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same speckles on
    // every run, so a failure can be repeated. About one byte in five is filled and the others
    // stay blank.
    std::uint32_t seed = 7;
    for (auto& byte : image.bytes()) {
        seed = seed * 1103515245u + 12345u;
        byte = (seed >> 16) % 5 == 0 ? static_cast<std::uint8_t>(seed >> 8) : 0;
    }
    // Scores a whole window in one call on one pattern and position by position on the other, then
    // compares scores and final state. A failed ASSERT_EQ leaves only this lambda, so the
    // remaining windows are still checked.
    const auto check = [&](CirclePattern& pattern, CirclePattern& reference, int radius, SearchRect window) {
        SCOPED_TRACE(testing::Message() << "radius " << radius << " x " << window.x0 << ".." << window.x1);
        pattern.bindImage(image);
        reference.bindImage(image);
        const int rows = window.y1 - window.y0 + 1;
        std::vector<float> best;
        pattern.bestRadiusWindow(radius, window, best);
        std::vector<float> above;
        const float threshold = 0.3f;
        for (int y = window.y0; y <= window.y1; ++y) {
            for (int x = window.x0; x <= window.x1; ++x) {
                // The scores lie column after column: for x 150 to 220 and y 140 to 160 there are
                // 21 rows, so (151, 142) is at 1 * 21 + 2 = 23.
                ASSERT_EQ(best[static_cast<std::size_t>((x - window.x0) * rows + (y - window.y0))],
                          reference.bestRadius(radius, x, y))
                    << x << "," << y;
            }
        }
        // The reference walks row by row, but either way the last position is (x1, y1), so the
        // state left behind must match.
        EXPECT_EQ(pattern.bestRadiusFound(), reference.bestRadiusFound());
        EXPECT_EQ(pattern.lastScore(), reference.lastScore());
        EXPECT_EQ(pattern.nextItem(), reference.nextItem());
        // Here the threshold follows the window, whereas firstAbove takes it between x and y.
        pattern.firstAboveWindow(radius, window, threshold, above);
        for (int y = window.y0; y <= window.y1; ++y) {
            for (int x = window.x0; x <= window.x1; ++x) {
                ASSERT_EQ(above[static_cast<std::size_t>((x - window.x0) * rows + (y - window.y0))],
                          reference.firstAbove(radius, x, threshold, y))
                    << x << "," << y;
            }
        }
        EXPECT_EQ(pattern.bestRadiusFound(), reference.bestRadiusFound());
        EXPECT_EQ(pattern.lastScore(), reference.lastScore());
    };
    // The image is 480 by 400. With radius 90 the first window keeps its rings inside, the second
    // passes the left edge (80 - 90 = -10) and the third the right and bottom ones (420 + 90 =
    // 510, 330 + 90 = 420). Patterns are made anew for each window, so no state carries over.
    for (const SearchRect window :
         {SearchRect{150, 220, 140, 160}, SearchRect{80, 100, 90, 95}, SearchRect{380, 420, 300, 330}}) {
        FullCirclePattern hole;
        FullCirclePattern holeReference;
        makeFindCentrePattern(hole);
        makeFindCentrePattern(holeReference);
        check(hole, holeReference, 90, window);
        CirclePattern thin;
        CirclePattern thinReference;
        makeRefinePattern(thin);
        makeRefinePattern(thinReference);
        check(thin, thinReference, 60, window);
    }
}
