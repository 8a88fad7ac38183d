#pragma once

#include "activities/TRecap.h"
#include "activities/TimeText.h"
#include "view/overlay/TCamembert.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

// Records what the ring draws. Drawing by exclusive-or means a figure drawn an even number of times is gone
// from the picture: shownCount() is what the picture shows on top of the paper.
class RecordingCanvas : public OverlayCanvas {
public:
    void paintSector(const SectorFigure& f) override {
        ++sectors;
        toggle(std::make_tuple(0, f.left, f.top, f.right, f.bottom, f.innerLeft, f.innerRight,
                               std::lround(f.from * 1e4), std::lround(f.span * 1e4), f.pen, f.fill, f.penWidth));
        lastSector = f;
    }
    void drawLine(int x1, int y1, int x2, int y2, std::uint32_t colour) override {
        ++lines;
        toggle(std::make_tuple(1, x1, y1, x2, y2, 0, 0, 0L, 0L, colour, 0u, 1));
    }
    std::size_t shownCount() const { return m_shown.size(); }

    int sectors = 0;
    int lines = 0;
    SectorFigure lastSector;

private:
    using Key = std::tuple<int, int, int, int, int, int, int, long, long, std::uint32_t, std::uint32_t, int>;
    void toggle(const Key& k) {
        if (m_shown.erase(k) == 0) {
            m_shown.insert(k);
        }
    }
    std::set<Key> m_shown;
};

// The chart window's side of the ring, as far as tests need it.
class FakeHost : public OverlayHost {
public:
    void showCurrent(const std::string& kind, const std::string& s, const std::string& e) override {
        name = kind;
        start = s;
        end = e;
    }
    void showDragTime(bool startLabel, const std::string& time) override { (startLabel ? start : end) = time; }
    void setEditDisplay(bool shown) override { editDisplay = shown; }
    void setMultiApply(bool available) override { multiApply = available; }
    void openPopup(int, int) override { ++popups; }
    OverlayCursor cursor() const override { return currentCursor; }
    void setCursor(OverlayCursor c) override { currentCursor = c; }
    void beep() override { ++beeps; }
    bool askOkCancel(int textNumber) override {
        asked.push_back(textNumber);
        return answer;
    }
    bool editActivity(TGActivite& a, int lower, int upper, int mode) override {
        dialogs.push_back({a.kind(), a.start(), a.duration(), lower, upper, mode});
        return edit ? edit(a) : false;
    }
    void setChartModified() override { ++modified; }
    std::string kindCaption(char kind) const override { return std::string(1, kind); }

    struct DialogCall {
        char kind;
        int start, duration, lower, upper, mode;
    };
    std::string name, start, end;
    bool editDisplay = false;
    bool multiApply = false;
    int popups = 0;
    OverlayCursor currentCursor = OverlayCursor::Default;
    int beeps = 0;
    std::vector<int> asked;
    bool answer = true;
    std::function<bool(TGActivite&)> edit;
    std::vector<DialogCall> dialogs;
    int modified = 0;
};

struct Act {
    char kind;
    int start;
    int duration;
    int km = 0;
    int conso = 0;
    std::int32_t further1 = 0;
    std::int32_t further2 = 0;
    std::int32_t further3 = 0;
};

// A ring on a 944-pixel chart at scale 1, drawn, with its host and canvas.
class RingTest {
public:
    explicit RingTest(const std::vector<Act>& acts, bool multiActivityChange = true, int timeOffset = 0) {
        m_geometry.cx = m_geometry.cy = 472;
        m_geometry.outerRadius = 472;
        m_geometry.innerRadius = 442;
        m_geometry.timeOffset = static_cast<std::uint16_t>(timeOffset);
        TRecap list;
        for (const Act& a : acts) {
            list.add(TActivite::create(a.kind, a.start, a.duration, a.km, a.conso, a.further1, a.further2, a.further3));
        }
        TCamembert::Options options;
        options.multiActivityChange = multiActivityChange;
        ring =
            std::make_unique<TCamembert>(m_geometry, list.isEmpty() ? 0 : list.first()->start(), host, canvas, options);
        ring->LoadFrom(list);
        list.ClearAndFree();
        ring->SetDrawn(true);
    }
    ~RingTest() { ring->freeAll(); }

    // A picture point whose dial time is t, far out so that every half-minute has its own point.
    void pointFor(int t, int& x, int& y) const {
        const double p = ring->PositionOfTime(t) + 0.5;
        const double theta = std::numbers::pi - 2 * std::numbers::pi * p / 2880;
        x = static_cast<int>(std::lround(472 + 3000 * std::cos(theta)));
        y = static_cast<int>(std::lround(472 - 3000 * std::sin(theta)));
    }
    void click(int t) { press(t), release(t); }
    void press(int t) {
        int x, y;
        pointFor(t, x, y);
        ring->OverlayMouseDown(true, x, y);
    }
    void move(int t) {
        int x, y;
        pointFor(t, x, y);
        ring->OverlayMouseMove(x, y);
    }
    void release(int t) {
        int x, y;
        pointFor(t, x, y);
        ring->OverlayMouseUp(true, x, y);
    }
    void rightClick(int t) {
        int x, y;
        pointFor(t, x, y);
        ring->OverlayMouseDown(false, x, y);
    }
    // "C0 T100 R300": kind and start of each activity in list order; km/conso when not 0 ("C0/40/3").
    std::string text() const {
        std::ostringstream out;
        for (int i = 0; i < ring->count(); ++i) {
            const TGActivite* a = ring->ring(i);
            out << (i ? " " : "") << a->kind() << a->start();
            if (a->km() != 0 || a->conso() != 0) {
                out << "/" << a->km() << "/" << a->conso();
            }
        }
        return out.str();
    }
    // Whether removing the ring from the picture leaves the paper as it was (every sector's colours match
    // what the picture shows), then puts the ring back.
    bool pictureConsistent() {
        ring->SetDrawn(false);
        const bool clean = canvas.shownCount() == 0;
        ring->SetDrawn(true);
        return clean;
    }

    OverlayGeometry m_geometry;
    FakeHost host;
    RecordingCanvas canvas;
    std::unique_ptr<TCamembert> ring;
};
